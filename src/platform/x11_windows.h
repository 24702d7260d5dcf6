// Top-level windows of other programs on the X11 display: finding them by title or WM_CLASS,
// their owner process, close requests, client messages and the always-on-top band.
// Every function is a safe no-op (false, 0 or an empty list) when no display can be opened.
#pragma once
#include <QList>
#include <QString>

namespace nv::x11 {

using WindowId = unsigned long;

// Windows anywhere in the tree under the root (client windows may sit inside window-manager
// frames) whose title (_NET_WM_NAME as UTF-8, else WM_NAME) is exactly `title`.
QList<WindowId> findWindowsByTitle(const QString& title);
// Windows whose WM_CLASS class or instance name equals `name`, letter case ignored.
QList<WindowId> findWindowsByClass(const QString& name);

// The owner's process id from _NET_WM_PID; 0 when the window does not say.
qint64 windowPid(WindowId window);
// Asks the window to close (WM_PROTOCOLS / WM_DELETE_WINDOW), as a user closing it would.
bool postClose(WindowId window);
// Ends the program that owns the window: its process when _NET_WM_PID names one on this machine,
// else its X connection.
bool terminateOwner(WindowId window);
// A ClientMessage of the named type atom, format 32, data.l[0] = number, sent to the window.
bool sendClientMessage(WindowId window, const QString& typeAtom, long number);
// Puts the window into the always-on-top band (_NET_WM_STATE_ABOVE) or takes it out.
bool setAbove(WindowId window, bool above);

} // namespace nv::x11
