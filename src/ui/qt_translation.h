// Qt's own texts (the OK/Cancel/Yes/No of message boxes, the password prompt, the folder dialog)
// in the program's language: Qt's translation "qtbase_<locale>.qm" from Qt's translations folder
// (Debian: qt6-translations-l10n), for the locale of the setting "Display/Locale" (zh_CN).
#pragma once
#include <QString>

class QCoreApplication;

namespace nv {

// Installs Qt's translation for the locale on the application. False, with the reason in
// *problem, when there is no such translation (Qt then keeps its English texts).
bool installQtTranslation(QCoreApplication& app, const QString& locale, QString* problem = nullptr);

} // namespace nv
