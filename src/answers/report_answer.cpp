/*
 * Wraps answer generation for the report window: it sets a status, lets events run so the status
 * paints, runs the generation, and then reports success or the caught run-time error before
 * clearing the status.
 */
#include "answers/report_answer.h"

#include "platform/run_error.h"

namespace nv {

bool CreateAnswer(AnswerTrigger trigger, bool allowCreateAnswer, const CreateAnswerInputs& inputs,
                  AnswerWindow& window, PackageHost& host)
{
    if (trigger == AnswerTrigger::F2Key && !allowCreateAnswer)
        return false;
    window.setStatus(QStringLiteral("评分系统正在生成答案……"));
    host.processEvents();
    bool done = true;
    try {
        CreateAnswer(inputs, host);
    } catch (const RunError& e) {
        done = false;
        const QString text = QStringLiteral("错误来自CreateAnswer") + QStringLiteral("  ") + e.description();
        host.createlog(static_cast<int16_t>(e.number()), text);
        window.showInformation(QStringLiteral("评分"), QStringLiteral("答案生成失败：") + e.description());
    }
    // Only a normal return keeps done true; the button's message adds that the answer is for
    // reference only.
    if (done)
        window.showInformation(QStringLiteral("评分"),
                               trigger == AnswerTrigger::F2Key
                                   ? QStringLiteral("答案生成完毕!答案已经生成到考生文件夹下.")
                                   : QStringLiteral("答案生成完毕!答案已经生成到考生文件夹下,此答案谨供参考!"));
    window.setStatus(QString());
    return done;
}

} // namespace nv
