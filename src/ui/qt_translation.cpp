/*
 * Loads Qt's qtbase translation for a locale from Qt's translations folder and installs it on the
 * application.
 */
#include "ui/qt_translation.h"
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace nv {

bool installQtTranslation(QCoreApplication& app, const QString& locale, QString* problem)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The application is the translator's parent and so owns it. On failure the translator is
    // deleted at once, so repeated failed attempts leave nothing behind.
    auto* translator = new QTranslator(&app);
    // QTranslator adds the .qm suffix itself. For example, "zh_CN" looks for qtbase_zh_CN.qm in
    // the folder.
    if (!translator->load(QStringLiteral("qtbase_") + locale, folder)) {
        delete translator;
        if (problem)
            *problem =
                QStringLiteral("Qt translation qtbase_%1.qm not found in %2").arg(locale, folder);
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace nv
