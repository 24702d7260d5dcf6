#include "online/service_dialogs.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace nv {

void QtServiceDialogs::inform(const QString& title, const QString& text)
{
    QMessageBox::information(owner_,
                             title.isEmpty() ? QGuiApplication::applicationDisplayName() : title,
                             text, QMessageBox::Ok);
}

bool QtServiceDialogs::retryOrCancel(const QString& title, const QString& text)
{
    return QMessageBox::critical(owner_, title, text, QMessageBox::Retry | QMessageBox::Cancel)
        == QMessageBox::Retry;
}

} // namespace nv
