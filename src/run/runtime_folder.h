// The per-user runtime folder Qt's platform plug-ins want ($XDG_RUNTIME_DIR). Silent runs on
// machines without a login session have none, and Qt would say so on standard error at every run.
#pragma once

namespace nv {

// When XDG_RUNTIME_DIR is not set: makes (or reuses) "<temp>/nvscore-runtime-<uid>", a folder
// of this user only (mode 0700, not a link), and sets XDG_RUNTIME_DIR to it. A folder of that name
// that belongs to someone else or is open to others is not used; then Qt picks its own. Call
// before the Qt application is made.
void provideRuntimeFolder();

} // namespace nv
