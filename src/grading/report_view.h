// What the grading pass does to the report window: buttons and labels shown or hidden, captions,
// the score bar, the window's own visibility and timers. The report window implements it; silent
// runs use the base class, which changes nothing on screen.
#pragma once
#include <QString>

namespace nv {

enum class ReportLabel { Grade1, Grade2, Score, Objective, Operation }; // LblGrade1 ... Label6
// cmdDemo, RetrunTest, SSCommand1, cmdCreateAnswer, cmdPing
enum class ReportButton { Demo, Return, Review, CreateAnswer, Regrade };

class ReportView {
public:
    virtual ~ReportView() = default;

    // The prefix kept in a label's tag, followed by the number when the pass sets it.
    virtual QString labelPrefix(ReportLabel label) const
    {
        switch (label) {
        case ReportLabel::Grade1:
            return "一级题分:";
        case ReportLabel::Grade2:
            return "二级题分:";
        case ReportLabel::Score:
            return "总分:";
        case ReportLabel::Objective:
            return "理论题：";
        case ReportLabel::Operation:
            return "操作题：";
        }
        return {};
    }
    virtual void setLabelCaption(ReportLabel, const QString&) {}
    virtual void setLabelVisible(ReportLabel, bool) {}
    virtual void setButtonVisible(ReportButton, bool) {}

    virtual void widenForScreen() {} // a start size that uses the screen
    virtual void centreOnScreen() {}
    virtual void setCaption(const QString&) {}
    virtual void showWindow() {} // without blocking
    virtual void hideWindow() {}
    virtual void showScoreBar(float fullScore, float obtainedScore) {}
    // Viewer back to its start: click mode, current cell column 0 row 2, first question shown.
    virtual void resetViewer() {}
    virtual void startAutoClose(int intervalMs) {} // tmrShow
    virtual void enableTimer1() {}
};

} // namespace nv
