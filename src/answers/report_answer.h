// Answer generation as the report window starts it: F2 (only when the command line allows it,
// field 9) and the "生成答案" button. The window shows the status line and the closing message
// through the small interface below, so the action runs and is tested without a window.
#pragma once
#include "answers/create_answer.h"

#include <QString>

namespace nv {

// What the report window offers the action.
class AnswerWindow {
public:
    virtual ~AnswerWindow() = default;
    virtual void setStatus(const QString& text) = 0;  // the status line; empty clears it
    // An information message box with the title.
    virtual void showInformation(const QString& title, const QString& text) = 0;
};

enum class AnswerTrigger {
    F2Key,   // key F2: only with AllowCreateAnswer
    Button,  // cmdCreateAnswer: always
};

// Shows "评分系统正在生成答案……", runs CreateAnswer, shows the closing message titled "评分"
// and clears the status line. A run-time error of the generation is logged (createlog with its
// number, "错误来自CreateAnswer" and its description) and shown in place of the closing message.
// False when nothing ran (F2 without AllowCreateAnswer) or the generation failed.
bool CreateAnswer(AnswerTrigger trigger, bool allowCreateAnswer, const CreateAnswerInputs& inputs,
                  AnswerWindow& window, PackageHost& host);

} // namespace nv
