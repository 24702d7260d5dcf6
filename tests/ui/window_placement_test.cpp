// Placing the program's own windows on the (offscreen) screen.
#include "ui/window_placement.h"

#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace nv {
namespace {

// A 200×100 window is centred on the screen by halving the free width and height.
TEST(WindowPlacement, CentresAndSetsTheTopMostBand)
{
    QWidget window;
    window.resize(200, 100);
    CentreOnScreen(&window);
    const QRect screen = window.screen()->geometry();
    EXPECT_EQ(
        window.pos(),
        QPoint(screen.x() + (screen.width() - 200) / 2, screen.y() + (screen.height() - 100) / 2));

    QWidget control(&window);
    control.resize(50, 20);
    CentreInWindow(&control, &window);
    // A 50×20 control in the 200×100 window: (200 − 50) / 2 = 75, (100 − 20) / 2 = 40.
    EXPECT_EQ(control.pos(), QPoint(75, 40));

    // The top-most band is checked through WindowStaysOnTopHint, first set and then cleared.
    SetTopMost(&window, true);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    SetTopMost(&window, false);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
}

} // namespace
} // namespace nv
