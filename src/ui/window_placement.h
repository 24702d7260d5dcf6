// Placing the program's own windows: centred on their screen or in another window, and in or out
// of the always-on-top band.
#pragma once

class QWidget;

namespace nv {

void CentreOnScreen(QWidget* window);
void CentreInWindow(QWidget* control, QWidget* window);
void SetTopMost(QWidget* window, bool onTop);

} // namespace nv
