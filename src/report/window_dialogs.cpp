#include "report/window_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace nv {

namespace {

// The system's texts break lines with CR or CR LF; a Qt label breaks only at LF.
QString shownText(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

void QtWindowDialogs::inform(QWidget* owner, const QString& title, const QString& text)
{
    QMessageBox::information(owner, title, shownText(text), QMessageBox::Ok);
}

bool QtWindowDialogs::askYesNo(QWidget* owner, const QString& title, const QString& text)
{
    return QMessageBox::question(owner, title, shownText(text), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes)
        == QMessageBox::Yes;
}

QString QtWindowDialogs::chooseFolder(QWidget* owner, const QString& prompt)
{
    return QFileDialog::getExistingDirectory(owner, prompt);
}

} // namespace nv
