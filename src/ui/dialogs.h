// The windowed dialogs shared by start-up and the program's windows: message boxes, the password
// prompt (installed as the run layer's user dialogs) and the folder dialog.
#pragma once
#include "run/user_dialogs.h"

class QWidget;

namespace nv {

// Message boxes and the password prompt as Qt Widgets dialogs.
class WidgetDialogs : public UserDialogs {
public:
    void showMessage(const QString& text, const QString& title) override;
    std::optional<QString> askPassword(const QString& prompt) override;
};

// A folder chosen by the operator; empty when cancelled or without a display.
QString BrowseForFolder(QWidget* owner, const QString& prompt);

} // namespace nv
