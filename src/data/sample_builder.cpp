/*
 * Builds a sample folder tree from a source tree by copying plain files and turning each .sql
 * script into an .mdb database. For each script, readScript expands its include lines,
 * makeDatabase creates the target, adds the schema its kind calls for, runs the script and
 * enciphers analysis papers, all in one transaction, then reports table and row counts.
 * encipherPaper reads tbl_encrypt's modes to decide which score and answer columns to encipher in
 * place. Each produced file is announced through the caller's `say` callback.
 */
#include "data/sample_builder.h"

#include "data/exam_databases.h"
#include "data/schema.h"
#include "data/score_cipher.h"
#include "platform/run_error.h"
#include "run/logs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace nv {

namespace {

// Every failure here is a RunError whose text ends with the path in native separators, as in
// "cannot copy to: " followed by the path.
[[noreturn]] void fail(int number, const QString& what, const QString& path)
{
    throw RunError(number, what + QStringLiteral(": ") + QDir::toNativeSeparators(path));
}

// The stored number as the text the cipher reads ("2", "2.5").
QString plainNumber(const QVariant& v)
{
    // A double is written with up to 15 significant digits in 'g' form, so 2.0 gives "2" and 2.5
    // gives "2.5"; any other type gives its trimmed text.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString().trimmed();
}

// Each row is put in edit mode once, at its first changed column, and updated once after all of
// its columns. Missing, Null or empty columns are skipped. The count returned is of values
// enciphered, not rows.
int encipherColumns(Database& db, const QString& table, const QStringList& columns, int mode)
{
    int count = 0;
    auto rows = db.openRecordset(QStringLiteral("select * from ") + table);
    for (; !rows->eof(); rows->moveNext()) {
        bool changed = false;
        for (const QString& column : columns) {
            if (!rows->hasField(column) || rows->isNull(column))
                continue;
            const QString plain =
                mode == cipher::ScoreMode ? plainNumber(rows->value(column)) : rows->text(column);
            if (plain.isEmpty())
                continue;
            if (!changed)
                rows->edit();
            changed = true;
            const QString enciphered = EncipherText(plain, mode);
            // In score mode the enciphered text is stored as an integer; in text mode it is stored
            // as text.
            rows->setValue(column,
                           mode == cipher::ScoreMode ? QVariant(enciphered.toLongLong())
                                                     : QVariant(enciphered));
            ++count;
        }
        if (changed)
            rows->update();
    }
    return count;
}

// Sums count(*) over the tables whose attributes are 0; tables with any other attributes are left
// out of the total.
int countRows(Database& db)
{
    int rows = 0;
    for (const TableDef& t : db.tableDefs())
        if (t.attributes == 0)
            rows += db.openRecordset(QStringLiteral("select count(*) as n from ") + t.name)
                        ->value(QStringLiteral("n"))
                        .toInt();
    return rows;
}

// The text of a sample script with its "-- include: <file>" lines replaced by the named file
// (relative to the script's folder), so a paper variant states only how it differs.
QString readScript(const QString& script, int depth = 0)
{
    QFile in(script);
    if (!in.open(QIODevice::ReadOnly))
        fail(err::PathFileAccess, QStringLiteral("cannot read"), script);
    const QString includeMark = QStringLiteral("-- include: ");
    QStringList out;
    for (const QString& line : QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'))) {
        if (!line.startsWith(includeMark)) {
            out << line;
            continue;
        }
        // Depth starts at 0, so up to four levels of nested includes are followed; an include line
        // met at depth 4 fails. This also ends an include cycle instead of recursing without end.
        if (depth >= 4)
            fail(err::PathFileAccess, QStringLiteral("includes nest too deep"), script);
        // The named file is resolved against the folder of the script holding the include line,
        // not the top-level script.
        const QString included =
            QFileInfo(script).dir().filePath(line.mid(includeMark.size()).trimmed());
        out << readScript(included, depth + 1);
    }
    return out.join(QLatin1Char('\n'));
}

QString makeDatabase(const QString& script, const QString& target, const QString& relative,
                     const QString& relativeTarget)
{
    const QString sql = readScript(script);
    // The target is replaced: an existing file that cannot be removed stops the build.
    if (QFileInfo::exists(target) && !QFile::remove(target))
        fail(err::PathFileAccess, QStringLiteral("cannot replace"), target);

    auto db = Database::create(target);
    db->beginTransaction();
    // With no schema kind for the script, the script alone builds the database; only the Analysis
    // kind is enciphered.
    const auto kind = schemaKindForFile(script);
    if (kind)
        createSchema(*db, *kind);
    runSqlScript(*db, sql, relative);
    EncipheredCounts enciphered;
    if (kind == SchemaKind::Analysis)
        enciphered = encipherPaper(*db);
    db->commit();

    QString line = QStringLiteral("made %1: %2 tables, %3 rows")
                       .arg(relativeTarget)
                       .arg(db->tableDefs().size())
                       .arg(countRows(*db));
    if (enciphered.scores || enciphered.answers)
        line += QStringLiteral(", enciphered %1 scores and %2 answers")
                    .arg(enciphered.scores)
                    .arg(enciphered.answers);
    db->close();
    return line;
}

} // namespace

// Returns zero counts when tbl_encrypt is missing. Otherwise a non-zero mode for s_score enciphers
// S_Score and S_GetScore in tbl_AnalysisPaper and S_GetScore in tbl_Account. A non-zero mode for
// m_answer enciphers the two answer columns.
EncipheredCounts encipherPaper(Database& analysis)
{
    EncipheredCounts counts;
    // Building a sample is no run: a lookup error goes to the program folder's log.
    QString noStudentFolder;
    RunLogs logs(noStudentFolder);
    if (!analysis.tableExists(QStringLiteral("tbl_encrypt")))
        return counts;
    if (GetJiaMiMode(analysis, QStringLiteral("s_score"), logs) != 0) {
        counts.scores += encipherColumns(analysis, QStringLiteral("tbl_AnalysisPaper"),
                                         {QStringLiteral("S_Score"), QStringLiteral("S_GetScore")},
                                         cipher::ScoreMode);
        counts.scores += encipherColumns(analysis, QStringLiteral("tbl_Account"),
                                         {QStringLiteral("S_GetScore")}, cipher::ScoreMode);
    }
    if (GetJiaMiMode(analysis, QStringLiteral("m_answer"), logs) != 0)
        counts.answers += encipherColumns(
            analysis, QStringLiteral("tbl_AnalysisPaper"),
            {QStringLiteral("M_TopicAns"), QStringLiteral("M_StudentAnswer")}, cipher::TextMode);
    return counts;
}

void buildSample(const QString& sampleRoot, const QString& destRoot,
                 const std::function<void(const QString&)>& say)
{
    const QDir source(sampleRoot);
    if (!QFileInfo(sampleRoot).isDir())
        fail(err::PathFileAccess, QStringLiteral("sample root is not a folder"), sampleRoot);
    if (!QDir().mkpath(destRoot))
        fail(err::PathFileAccess, QStringLiteral("cannot create destination folder"), destRoot);
    const QDir dest(destRoot);
    // The trailing '/' means only a true subfolder is refused: with a source of "samples",
    // "samples2" is accepted. A destination inside the root would otherwise be listed by the walk
    // below.
    if (dest.absolutePath().startsWith(source.absolutePath() + QLatin1Char('/')))
        fail(err::PathFileAccess, QStringLiteral("destination lies inside the sample root"),
             destRoot);

    QStringList files;
    // Hidden files are included. Sorting the relative paths fixes the order of processing and of
    // the messages.
    QDirIterator it(source.absolutePath(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << source.relativeFilePath(it.next());
    files.sort();

    int copied = 0;
    for (const QString& relative : std::as_const(files)) {
        const QString from = source.filePath(relative);
        const QFileInfo rel(relative);
        if (!QDir().mkpath(dest.filePath(rel.path())))
            fail(err::PathFileAccess, QStringLiteral("cannot create folder"),
                 dest.filePath(rel.path()));
        // The suffix is matched ignoring case. "papers/a.v2.SQL" becomes "papers/a.v2.mdb", and a
        // top-level "a.sql" has rel.path() ".", which cleanPath turns from "./a.mdb" into "a.mdb".
        if (rel.suffix().compare(QLatin1String("sql"), Qt::CaseInsensitive) == 0) {
            const QString relativeTarget = QDir::cleanPath(
                rel.path() + QLatin1Char('/') + rel.completeBaseName() + QStringLiteral(".mdb"));
            say(makeDatabase(from, dest.filePath(relativeTarget), relative, relativeTarget));
            continue;
        }
        const QString to = dest.filePath(relative);
        if (QFileInfo::exists(to) && !QFile::remove(to))
            fail(err::PathFileAccess, QStringLiteral("cannot replace"), to);
        if (!QFile::copy(from, to))
            fail(err::PathFileAccess, QStringLiteral("cannot copy to"), to);
        // A copy keeps its source's permissions plus owner write, so a read-only sample file
        // arrives writable.
        QFile(to).setPermissions(QFile(from).permissions() | QFileDevice::WriteOwner);
        ++copied;
    }
    // The count covers plain copies only; each built database is reported by its own line from
    // makeDatabase.
    say(QStringLiteral("copied %1 files into %2")
            .arg(copied)
            .arg(QDir::toNativeSeparators(dest.absolutePath())));
}

} // namespace nv
