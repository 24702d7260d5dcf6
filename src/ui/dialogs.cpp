/*
 * Qt Widgets versions of the run layer's dialogs: a message box and a masked password prompt, both
 * with no parent window, plus a folder chooser that returns empty text when there is no display.
 */
#include "ui/dialogs.h"
#include "run/display.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace nv {

void WidgetDialogs::showMessage(const QString& text, const QString& title)
{
    QMessageBox::information(nullptr, title, text, QMessageBox::Ok);
}

std::optional<QString> WidgetDialogs::askPassword(const QString& prompt)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(nullptr, QString(), prompt, QLineEdit::Password, QString(), &ok);
    // ok is false only when the prompt is cancelled. An accepted empty entry therefore returns an
    // empty string, not nullopt.
    if (!ok)
        return std::nullopt;
    return text;
}

QString BrowseForFolder(QWidget* owner, const QString& prompt)
{
    // This check runs before any widget is created.
    if (!hasDisplay())
        return {};
    return QFileDialog::getExistingDirectory(owner, prompt);
}

} // namespace nv
