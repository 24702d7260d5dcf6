/*
 * Shows a score, a full score and a rate as three labels in a row, and paints below them a frame
 * holding a bar filled in proportion to the rate. The widget starts hidden; setScores shows it,
 * sets the texts, stores rate_ and asks for a repaint. paintEvent reads barWidth, which scales the
 * bar area's width by rate_.
 */
#include "report/score_bar.h"
#include "run/convert.h"
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

namespace nv {

namespace {
const char* const kTags[3] = {"得分：", "试题总分：", "得分率："};
constexpr int kBarHeight = 8;
// In integer arithmetic 200 / 15 is 13 and 13 / 2 is 6, so the inset is 6 pixels on each side.
constexpr int kInset = 200 / 15 / 2; // the bar spans the frame less 200 twips
} // namespace

ScoreBar::ScoreBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrameScore"));
    auto* column = new QVBoxLayout(this);
    // The bottom margin of kBarHeight + 8 keeps the labels clear of the bar, which is painted 6
    // pixels above the bottom edge.
    column->setContentsMargins(kInset, 4, kInset, kBarHeight + 8);
    column->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    for (int i = 0; i < 3; ++i) {
        labels_[i] = new QLabel(QString::fromUtf8(kTags[i]), this);
        labels_[i]->setObjectName(QStringLiteral("LblDisplayScore%1").arg(i));
        labels_[i]->setFont(QFont(QStringLiteral("宋体"), 9));
        row->addWidget(labels_[i]);
    }
    row->addStretch();
    column->addLayout(row);
    setMinimumWidth(280);
    hide();
}

void ScoreBar::setScores(float fullScore, float obtainedScore)
{
    show();
    labels_[0]->setText(QString::fromUtf8(kTags[0]) + Str(obtainedScore));
    labels_[1]->setText(QString::fromUtf8(kTags[1]) + Str(fullScore));
    // A paper without marks has no share to show; the original stopped here on the division.
    rate_ = fullScore > 0 ? double(obtainedScore) / double(fullScore) : 0.0;
    // The percentage is rounded to the nearest whole number: a rate of 0.456 gives 45.6 and is
    // shown as "46%".
    labels_[2]->setText(QString::fromUtf8(kTags[2])
                        + QString::number(static_cast<long long>(std::nearbyint(rate_ * 100)))
                        + "%");
    update();
}

QString ScoreBar::text(int index) const { return labels_[index]->text(); }

QRect ScoreBar::barArea() const
{
    return QRect(kInset, height() - kBarHeight - 6, width() - 2 * kInset, kBarHeight);
}

int ScoreBar::barWidth() const
{
    // The width is truncated toward zero, and a negative share gives 0. Example: on a
    // 300-pixel-wide bar the area is 288 pixels, and a rate of 0.5 fills 144.
    const int w = static_cast<int>(barArea().width() * rate_);
    return w > 0 ? w : 0;
}

void ScoreBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.setPen(palette().color(QPalette::Mid));
    p.setBrush(palette().color(QPalette::Window).lighter(105));
    p.drawPath(frame);
    const QRect area = barArea();
    p.setPen(palette().color(QPalette::Mid));
    p.setBrush(Qt::white);
    p.drawRect(area);
    if (const int w = barWidth(); w > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 30, 30));
        // The fill is clipped to the area, so a rate above 1 fills the bar exactly and goes no
        // further.
        p.drawRect(QRect(area.left(), area.top(), std::min(w, area.width()), area.height()));
    }
}

} // namespace nv
