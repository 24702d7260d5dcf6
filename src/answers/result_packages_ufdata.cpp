// The "ufdata.mdb" databases of nested packages: found anywhere under the scratch folder and
// merged into the database of the same place under the student folder.
#include "answers/result_packages.h"

#include "answers/path_checks.h"
#include "platform/database.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/run_error.h"
#include "run/text_helpers.h"

#include <QDir>
#include <QSet>

namespace nv {

void ResultPackages::searchUfdata(const QString& folder)
{
    const QString candidate = folder + QStringLiteral("\\ufdata.mdb");
    if (fileExists(candidate))
        createufdata(candidate,
                     ReplaceText(candidate, ksPath_ + QStringLiteral("qmzTemp\\"), ksPath_, 1));
    for (const QString& name :
         findEntries(folder + QStringLiteral("\\*"), SearchClass::FolderHidden)) {
        const QString sub = folder + QLatin1Char('\\') + name;
        if (name.startsWith(QLatin1Char('.')) || !isFolder(sub) || isLink(sub))
            continue;
        searchUfdata(sub);
    }
}

void ResultPackages::createufdata(const QString& source, const QString& target)
{
    try {
        // The target lies in the student folder: a link on its way (the database, or a folder
        // of the package's path) is refused, never merged into.
        student_.makePath(ParentFolder(target));
        student_.check(target);
        if (!fileExists(target)) {
            student_.copyFile(source, target);
            return;
        }
        const auto from = Database::open(source);
        const auto into = Database::open(target);
        QSet<QString> existing;
        for (const TableDef& table : into->tableDefs())
            existing.insert(table.name.toUpper());
        // The source path is spliced into the statement as the engine's "in '<file>'" needs it.
        const QString sourceFile = QString(source).replace(QLatin1Char('\''), QStringLiteral("''"));
        for (const TableDef& table : from->tableDefs()) {
            if (table.attributes != 0)
                continue;
            // Table names come from the package: bracketed, and one that would close the
            // brackets is not merged.
            if (table.name.contains(QLatin1Char(']'))) {
                host_.RunTraceLog(
                    QStringLiteral("表名\"%1\"无效，未合并 createufdata").arg(table.name));
                continue;
            }
            const QString name = QLatin1Char('[') + table.name + QLatin1Char(']');
            if (existing.contains(table.name.toUpper())) {
                into->execute(QStringLiteral("delete * from ") + name);
                host_.wait(200);
                into->execute(QStringLiteral("insert into ") + name
                              + QStringLiteral(" select * from ") + name + QStringLiteral(" in '")
                              + sourceFile + QLatin1Char('\''));
            } else {
                into->execute(QStringLiteral("select * into ") + name + QStringLiteral(" from ")
                              + name + QStringLiteral(" in '") + sourceFile + QLatin1Char('\''));
            }
        }
        from->close();
        into->close();
    } catch (const RunError& e) {
        host_.RunTraceLog(e.description() + QStringLiteral(" createufdata"));
    }
}

} // namespace nv
