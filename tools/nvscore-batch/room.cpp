/*
 * Finds the students of an exam root and splits them into shares. findStudents keeps a non-link
 * folder only when it holds analysis.mdb and a real, non-link "<name>.bak" folder sits beside it.
 * parseShard reads an "I/N" argument, and shardOf places a ticket into one of N shares.
 */
#include "room.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>

namespace nv::batch {

QList<Student> findStudents(const QString& root)
{
    QList<Student> students;
    const QDir dir(root);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        // The ".bak" folders are the students' work folders, so they are never listed as students
        // themselves.
        if (name.endsWith(QLatin1String(".bak"), Qt::CaseInsensitive))
            continue;
        const QFileInfo database(dir.filePath(name + QLatin1String("/analysis.mdb")));
        const QFileInfo work(dir.filePath(name + QLatin1String(".bak")));
        if (!database.exists() || !work.isDir() || work.isSymLink())
            continue;
        students.append({name, entry.absoluteFilePath(), work.absoluteFilePath()});
    }
    return students;
}

int shardOf(const QString& ticket, int count)
{
    const QByteArray digest = QCryptographicHash::hash(ticket.toUtf8(), QCryptographicHash::Sha256);
    // Takes the first four digest bytes as a big-endian number modulo count; count must be
    // positive, as parseShard ensures. With count 1 every ticket lands in share 0.
    return int(qFromBigEndian<quint32>(digest.constData()) % quint32(count));
}

bool parseShard(const QString& text, int* index, int* count)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 2)
        return false;
    bool okIndex = false;
    bool okCount = false;
    *index = parts[0].toInt(&okIndex);
    *count = parts[1].toInt(&okCount);
    // "3/4" is accepted, while "4/4", "-1/4" and "0/0" are rejected. The outputs are written even
    // when the text is rejected.
    return okIndex && okCount && *count > 0 && *index >= 0 && *index < *count;
}

} // namespace nv::batch
