#pragma once

#include <QString>

namespace platform::paths {

// Where the system keeps its files. ZELMOR_HOME, when set, holds everything
// (config/, data/, state/); otherwise the XDG base folders with a "zelmor" child.
// Each function creates its folder (mode 0700) on first use and returns its
// absolute path.
QString configDirectory();
QString dataDirectory();
QString stateDirectory();
QString cacheDirectory();

// Sockets and locks that live as long as the user's session: "zelmor" in
// XDG_RUNTIME_DIR (per user and per machine); the state folder when ZELMOR_HOME
// is set (tests and their children share it) or there is no usable runtime folder.
QString runtimeDirectory();

// The user's home folder (HOME), and the XDG configuration home (for
// autostart entries and other applications' settings).
QString homeDirectory();
QString xdgConfigHome();

} // namespace platform::paths
