// The room's score sheet: one row per student with the three totals, every question's full mark
// and obtained score and the run's status. Kept as scores.json (read back by --resume and merge)
// and scores.csv (for spreadsheets); both are written to a temporary file and renamed, so an
// interrupted batch leaves the previous sheet or the new one, never half of one.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace nv::batch {

struct QuestionScore {
    int number = 0;
    QString typeName;
    double fullMark = 0;
    std::optional<double> obtained; // empty when the paper's score was unreadable
};

struct StudentScore {
    QString ticket;
    bool graded = false; // false: failed, reason says why
    QString reason;
    double level1 = 0;
    double level2 = 0;
    double total = 0;
    QList<QuestionScore> questions; // in number order
};

// Which share of the room a sheet holds: shard index of count (count 0: the whole room).
struct ShardInfo {
    int index = 0;
    int count = 0;
    QStringList tickets; // the tickets of this share, graded or not
};

struct ScoreSheet {
    QList<StudentScore> students; // in ticket order
    ShardInfo shard;

    const StudentScore* find(const QString& ticket) const;
    // Adds or replaces the row of the student, keeping ticket order.
    void put(const StudentScore& row);
};

// A score as the sheet keeps it: the program stores single-precision scores, so 2.6 arrives as
// 2.5999999; seven significant digits give back the stored value.
double sheetScore(double value);

QByteArray sheetJson(const ScoreSheet& sheet);
QByteArray sheetCsv(const ScoreSheet& sheet);
// Reads a sheet written by sheetJson; on a fault returns nothing and sets error (naming the file).
std::optional<ScoreSheet> readSheet(const QString& jsonPath, QString* error);
// Writes scores.json and scores.csv into the folder, each through a temporary file and a rename.
// False with error set when either could not be written.
bool writeSheet(const QString& folder, const ScoreSheet& sheet, QString* error);
// Writes one file through a temporary file and a rename.
bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error);

} // namespace nv::batch
