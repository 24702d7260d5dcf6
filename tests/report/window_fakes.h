// Answers for the windows' modal questions in tests: scripted Yes/No answers and chosen folders,
// and a record of every question asked.
#pragma once
#include "report/window_dialogs.h"

#include <QList>
#include <QString>

namespace nv::test {

struct AskedQuestion {
    QString kind; // "inform", "yesno" or "folder"
    QString title;
    QString text;
};

class ScriptedDialogs : public WindowDialogs {
public:
    bool yes = true;
    QString folder;
    QList<AskedQuestion> asked;

    void inform(QWidget*, const QString& title, const QString& text) override
    {
        asked << AskedQuestion{QStringLiteral("inform"), title, text};
    }
    bool askYesNo(QWidget*, const QString& title, const QString& text) override
    {
        asked << AskedQuestion{QStringLiteral("yesno"), title, text};
        return yes;
    }
    QString chooseFolder(QWidget*, const QString& prompt) override
    {
        asked << AskedQuestion{QStringLiteral("folder"), {}, prompt};
        return folder;
    }
};

} // namespace nv::test
