/*
 * Implements the look-up's screen with Qt: boxes parented to the owner widget, and play, which
 * opens a FrmPlayFlash on the stack and returns only when the player closes.
 */
#include "demos/demo_screen.h"

#include "demos/play_flash_window.h"

#include <QMessageBox>

namespace nv {

void WidgetDemoScreen::errorBox(const QString& text, const QString& title)
{
    QMessageBox::critical(owner_, title, text);
}

void WidgetDemoScreen::informationBox(const QString& text, const QString& title)
{
    QMessageBox::information(owner_, title, text);
}

void WidgetDemoScreen::play(const QString& moviePath, const QString& questionTitle)
{
    FrmPlayFlash player(ksPath_, owner_);
    player.setPalyFileName(moviePath);
    player.setQuestionTitle(questionTitle);
    player.PlayFlash();
}

} // namespace nv
