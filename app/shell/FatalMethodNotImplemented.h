#pragma once

#include <QString>

// Stops the program for an initialiser or method that is not supported.
// path: the caller's source file as the build records it (__FILE__).
[[noreturn]] void fatalMethodNotImplemented(const QString& path, const QString& method);
