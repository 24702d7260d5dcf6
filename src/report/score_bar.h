// The score bar of the report (FrameScore): "得分：", "试题总分：" and "得分率：" with the
// obtained share drawn as a red bar inside a frame with rounded corners.
#pragma once
#include <QWidget>

class QLabel;

namespace nv {

class ScoreBar : public QWidget {
    Q_OBJECT
public:
    explicit ScoreBar(QWidget* parent = nullptr);

    // Sets the three texts and the bar from the paper's full score and the obtained score.
    void setScores(float fullScore, float obtainedScore);

    QString text(int index) const; // LblDisplayScore(index)
    double rate() const { return rate_; }
    int barWidth() const; // 0 when the bar is hidden (ImgCompeleted)

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect barArea() const;

    QLabel* labels_[3];
    double rate_ = 0;
};

} // namespace nv
