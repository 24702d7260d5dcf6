/*
 * Moves the program's own widgets. A window can be centred on its screen, a control can be centred
 * inside another window, and a window can be put in or out of the stay-on-top band. Null arguments
 * do nothing.
 */
#include "ui/window_placement.h"

#include <QScreen>
#include <QWidget>

namespace nv {

void CentreOnScreen(QWidget* window)
{
    if (!window)
        return;
    QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // For example, a 800×600 window on a 1920×1080 screen at the origin goes to (560, 240).
    window->move(area.x() + (area.width() - window->width()) / 2,
                 area.y() + (area.height() - window->height()) / 2);
}

void CentreInWindow(QWidget* control, QWidget* window)
{
    if (!control || !window)
        return;
    // These coordinates are in the window's space.
    QPoint topLeft((window->width() - control->width()) / 2,
                   (window->height() - control->height()) / 2);
    // move() works in the parent's coordinates, so a control inside a nested child widget gets the
    // point mapped from the window into its parent.
    if (control->parentWidget() && control->parentWidget() != window)
        topLeft = control->parentWidget()->mapFrom(window, topLeft);
    control->move(topLeft);
}

void SetTopMost(QWidget* window, bool onTop)
{
    if (!window)
        return;
    const bool visible = window->isVisible();
    const QRect geometry = window->geometry();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // Changing the flag can recreate the native window, so the saved geometry is put back.
    window->setGeometry(geometry);
    if (visible)
        window->show(); // changing the flags hides a shown window
}

} // namespace nv
