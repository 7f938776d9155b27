#pragma once

#include <QString>

namespace platform::ax {

// Whether a document address is one of a browser's own user-interface
// documents (Firefox's window is itself a "chrome://" document, its panels
// "resource://" and "about:" ones): never the page the user reads.
bool isBrowserInterfaceDocument(const QString& address);

} // namespace platform::ax
