// Cost of grading one question type of 500 questions: the choice grader (with option counts from
// the question bank) and the fill-in grader, each writing every obtained score back in one
// transaction, on a plain and on an enciphered paper.
#include "data/schema.h"
#include "data/score_cipher.h"
#include "grading/graders.h"
#include "platform/database.h"
#include "run/run_context.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Questions per type; also the item count of each iteration.
constexpr int kQuestions = 500;

// dir is declared first, so it exists before the databases are created and is removed only after
// they are destroyed.
struct Paper {
    QTemporaryDir dir;
    std::unique_ptr<nv::Database> analysis, bank;
    nv::RunContext run;
    nv::GradingContext ctx;

    explicit Paper(bool enciphered)
    {
        nv::RunInputs in;
        in.KsPath = dir.path();
        run.setInputs(in);
        ctx.logs = &run.logs;
        ctx.KsPath = dir.path();
        analysis = nv::Database::create(dir.path() + QStringLiteral("/analysis.mdb"));
        nv::createSchema(*analysis, nv::SchemaKind::Analysis);
        bank = nv::Database::create(dir.path() + QStringLiteral("/pbase.mdb"));
        nv::createSchema(*bank, nv::SchemaKind::Bank);
        bank->execute(QStringLiteral("insert into tbl_paper values (2)"));
        // Lists m_answer and s_score in tbl_encrypt, matching the columns the text and score
        // helpers encipher below.
        if (enciphered) {
            analysis->execute(
                QStringLiteral("insert into tbl_encrypt values ('m_answer', 1), ('s_score', 1)"));
        }
        // On a plain paper both helpers return the text unchanged.
        auto text = [&](const QString& t) {
            return enciphered ? nv::EncipherText(t, nv::cipher::TextMode) : t;
        };
        auto score = [&](const QString& t) {
            return enciphered ? nv::EncipherText(t, nv::cipher::ScoreMode) : t;
        };
        // One transaction per database, so the 1000 paper rows and 2000 option rows commit at
        // once.
        analysis->beginTransaction();
        bank->beginTransaction();
        for (int q = 1; q <= kQuestions; ++q) {
            // Choice questions 1 to 500 with key "7" and answer q % 8. For example, q = 7 or 15
            // gives "7" and matches, while q = 8 gives "0". So one in eight matches.
            analysis->execute(
                QStringLiteral("insert into tbl_AnalysisPaper (I_QuestionNo, I_TypeID, "
                               "S_Score, M_TopicAns, M_StudentAnswer) values (?,?,?,?,?)"),
                {q, 1, score("2"), text("7"), text(QString::number(q % 8))});
            // Fill-in questions are numbered 501 to 1000, clear of the choice numbers. Odd q gives
            // "北平@上海@x" and even q gives "北京@南京@x".
            analysis->execute(
                QStringLiteral("insert into tbl_AnalysisPaper (I_QuestionNo, I_TypeID, "
                               "S_Score, M_TopicAns, M_StudentAnswer) values (?,?,?,?,?)"),
                {kQuestions + q, 26, score("3"), text("北京#北平@上海@[x]"),
                 text(q % 2 ? "北平@上海@x" : "北京@南京@x")});
            // Four tbl_ChoiceVice rows per choice question give each one four options in the bank.
            for (int option = 0; option < 4; ++option)
                bank->execute(
                    QStringLiteral("insert into tbl_ChoiceVice (I_QuestionNo) values (?)"), {q});
        }
        analysis->commit();
        bank->commit();
        // The graders reach the databases through these pointers; the Paper keeps ownership.
        ctx.analysisDb = analysis.get();
        ctx.bankDb = bank.get();
    }
};

void ChoiceType(benchmark::State& state)
{
    // Arg 0 builds a plain paper, Arg 1 an enciphered one.
    Paper paper(state.range(0) != 0);
    for (auto _ : state)
        nv::NVChoosePing(paper.ctx, 1);
    // Per-question rate: each iteration grades all 500 questions of the type.
    state.SetItemsProcessed(state.iterations() * kQuestions);
}
// Two runs, plain and enciphered, reported in milliseconds.
BENCHMARK(ChoiceType)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void FillInType(benchmark::State& state)
{
    Paper paper(state.range(0) != 0);
    for (auto _ : state)
        nv::SubjectivePing(paper.ctx, 26);
    state.SetItemsProcessed(state.iterations() * kQuestions);
}
BENCHMARK(FillInType)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

// Supplies main(), which runs every registered benchmark.
BENCHMARK_MAIN();
