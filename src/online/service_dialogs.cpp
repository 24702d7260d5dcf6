/*
 * Shows the service's message boxes modally over the owner widget, with the button captions set in
 * Chinese.
 */
#include "online/service_dialogs.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>

namespace nv {

namespace {

// A box whose buttons say what they do in Chinese, whatever translations are installed.
int ask(QWidget* owner, QMessageBox::Icon icon, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, title, text, buttons, owner);
    const std::pair<QMessageBox::StandardButton, const char*> captions[] = {
        {QMessageBox::Ok, "确定"}, {QMessageBox::Retry, "重试(&R)"}, {QMessageBox::Cancel, "取消"}};
    // Only buttons present in the box are relabelled, so an OK-only box leaves the Retry and
    // Cancel captions unused.
    for (const auto& [button, caption] : captions)
        if (QAbstractButton* b = box.button(button))
            b->setText(QString::fromUtf8(caption));
    // exec returns the value of the pressed standard button, which retryOrCancel compares.
    return box.exec();
}

} // namespace

void QtServiceDialogs::inform(const QString& title, const QString& text)
{
    ask(owner_, QMessageBox::Information,
        title.isEmpty() ? QGuiApplication::applicationDisplayName() : title, text, QMessageBox::Ok);
}

bool QtServiceDialogs::retryOrCancel(const QString& title, const QString& text)
{
    // Any result other than Retry counts as Cancel.
    return ask(owner_, QMessageBox::Critical, title, text, QMessageBox::Retry | QMessageBox::Cancel)
        == QMessageBox::Retry;
}

} // namespace nv
