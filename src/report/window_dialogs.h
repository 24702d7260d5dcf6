// The modal questions a window asks its user: a message with an OK button, a Yes/No question and
// the folder-browse dialog. Windows take this interface so tests answer without a modal loop;
// QtWindowDialogs is the desktop's answer (message boxes and QFileDialog).
#pragma once
#include <QString>

class QWidget;

namespace nv {

class WindowDialogs {
public:
    virtual ~WindowDialogs() = default;
    // A message box with an OK button.
    virtual void inform(QWidget* owner, const QString& title, const QString& text) = 0;
    // Yes and No buttons; true for Yes.
    virtual bool askYesNo(QWidget* owner, const QString& title, const QString& text) = 0;
    // The folder chosen, or an empty text when the user cancels.
    virtual QString chooseFolder(QWidget* owner, const QString& prompt) = 0;
};

class QtWindowDialogs : public WindowDialogs {
public:
    void inform(QWidget* owner, const QString& title, const QString& text) override;
    bool askYesNo(QWidget* owner, const QString& title, const QString& text) override;
    QString chooseFolder(QWidget* owner, const QString& prompt) override;
};

} // namespace nv
