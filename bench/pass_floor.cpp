// The floors the silent grading pass is measured against: what any Qt program that opens the
// grading database must spend, and the pass's own writes done as plain SQL with nothing else.
//
//   pass_floor start  ANALYSIS           a QCoreApplication that opens the database and reads its
//                                        schema
//   pass_floor update ANALYSIS           the same, then one UPDATE of one paper row
//   pass_floor rows   ANALYSIS BANK      every row a pass over the paper writes (order copies with
//                                        their numbers and letters, each question's obtained score
//                                        and error text, the copy into tbl_account, the level
//                                        totals), as plain SQL in four transactions
//
// Exit code 0 on success; an SQLite error is printed with its statement and gives 1.
#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

namespace {

bool exec(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "pass_floor: %s: %s\n", message ? message : "?", sql);
    sqlite3_free(message);
    return false;
}

sqlite3* open(const char* path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        std::fprintf(stderr, "pass_floor: cannot open %s\n", path);
        return nullptr;
    }
    return exec(db, "select count(*) from sqlite_master") ? db : nullptr;
}

// Each question's obtained score and error text, one prepared UPDATE run per row.
bool gradeEveryQuestion(sqlite3* db)
{
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    bool ok = sqlite3_prepare_v2(db,
                                 "select rowid, S_Score, M_TopicAns = M_StudentAnswer "
                                 "from tbl_AnalysisPaper",
                                 -1, &read, nullptr)
            == SQLITE_OK
        && sqlite3_prepare_v2(db,
                              "update tbl_AnalysisPaper set S_GetScore=?, m_error=? where rowid=?",
                              -1, &write, nullptr)
            == SQLITE_OK;
    while (ok && sqlite3_step(read) == SQLITE_ROW) {
        const bool right = sqlite3_column_int(read, 2) != 0;
        sqlite3_bind_double(write, 1, right ? sqlite3_column_double(read, 1) : 0.0);
        sqlite3_bind_text(write, 2, right ? "" : "错误", -1, SQLITE_STATIC);
        sqlite3_bind_int64(write, 3, sqlite3_column_int64(read, 0));
        ok = sqlite3_step(write) == SQLITE_DONE;
        sqlite3_reset(write);
    }
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    return ok;
}

int rows(const char* analysisPath, const char* bankPath)
{
    sqlite3* bank = open(bankPath);
    sqlite3* analysis = open(analysisPath);
    if (!bank || !analysis)
        return 1;
    const bool ok =
        exec(bank,
             "begin immediate;"
             "create table ls_title as select * from tbl_Title order by I_QuestionNo;"
             "create table ls_choicevice as select * from tbl_ChoiceVice order by I_QuestionNo;"
             "alter table ls_title add column i_newno integer;"
             "alter table ls_choicevice add column c_newanswer text;"
             "update ls_title set i_newno=I_QuestionNo;"
             "update ls_choicevice set c_newanswer=substr(C_ChoiceAnswer,1,1);"
             "commit")
        && exec(analysis,
                "begin immediate;"
                "create table ls_analysispaper as select * from tbl_AnalysisPaper "
                "order by I_QuestionNo;"
                "alter table ls_analysispaper add column i_newno integer;"
                "update ls_analysispaper set i_newno=I_QuestionNo;"
                "commit")
        && exec(analysis, "begin immediate") && gradeEveryQuestion(analysis)
        && exec(analysis, "commit")
        && exec(analysis,
                "begin immediate;"
                "update tbl_Account set S_GetScore=p.S_GetScore, C_StudentID='0' "
                "from tbl_AnalysisPaper p where tbl_Account.I_QuestionNo=p.I_QuestionNo;"
                "select I_Distin, sum(S_GetScore) from tbl_Account group by I_Distin;"
                "commit");
    sqlite3_close_v2(analysis);
    sqlite3_close_v2(bank);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "start") == 0) {
        sqlite3* db = open(argv[2]);
        sqlite3_close_v2(db);
        return db ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "update") == 0) {
        sqlite3* db = open(argv[2]);
        const bool ok = db
            && exec(db,
                    "begin immediate;"
                    // A value that changes: the engine writes nothing for a row left as it was,
                    // and the commit would then reach the disk with nothing to sync.
                    "update tbl_AnalysisPaper set S_GetScore=coalesce(S_GetScore,0)+1 "
                    "where rowid=(select min(rowid) from tbl_AnalysisPaper);"
                    "commit");
        sqlite3_close_v2(db);
        return ok ? 0 : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "rows") == 0)
        return rows(argv[2], argv[3]);
    std::fputs("usage: pass_floor start ANALYSIS | update ANALYSIS | rows ANALYSIS BANK\n", stderr);
    return 2;
}
