// The dialogs start-up and the helpers put in front of a person: a plain message and the access
// password prompt. The run layer has no windows of its own; the program installs the windowed
// dialogs of the user-interface library, and without them messages go to standard error.
#pragma once
#include <QString>
#include <optional>

namespace nv {

class UserDialogs {
public:
    virtual ~UserDialogs() = default;
    // A message with an OK button.
    virtual void showMessage(const QString& text, const QString& title) = 0;
    // Asks for a password (the input is not shown); nullopt when cancelled or nobody can answer.
    virtual std::optional<QString> askPassword(const QString& prompt) = 0;
};

// The dialogs in use: the windowless ones unless replaced. setUserDialogs(nullptr) restores them.
UserDialogs& userDialogs();
void setUserDialogs(UserDialogs* dialogs);

} // namespace nv
