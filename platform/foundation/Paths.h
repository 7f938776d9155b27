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

// The user's home folder (HOME), and the XDG configuration home (for
// autostart entries and other applications' settings).
QString homeDirectory();
QString xdgConfigHome();

} // namespace platform::paths
