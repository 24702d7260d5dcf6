// The students of an exam-system root: every folder whose name is a ticket, holding the grading
// database analysis.mdb, beside the student folder of the same name followed by ".bak" (as the
// manual start proposes them).
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace nv::batch {

struct Student {
    QString ticket;
    QString paperFolder;   // ROOT/<ticket>: analysis.mdb, pbase.mdb
    QString studentFolder; // ROOT/<ticket>.bak: the student's work
};

// In ticket order. Links are not followed: a linked folder is not a student of this room.
QList<Student> findStudents(const QString& root);

// The share (0 .. count-1) a ticket belongs to: from a hash of the ticket, so the same ticket
// lands in the same share on every machine and in every run.
int shardOf(const QString& ticket, int count);

// "I/N" with 0 <= I < N; false when the text is not of that form.
bool parseShard(const QString& text, int* index, int* count);

} // namespace nv::batch
