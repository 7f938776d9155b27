#include "app/shell/FatalMethodNotImplemented.h"

#include <QtGlobal>

#include <cstdlib>

void fatalMethodNotImplemented(const QString& path, const QString& method)
{
    qFatal("Method %s:%s not implemented", qUtf8Printable(path), qUtf8Printable(method));
    std::abort(); // qFatal may return under a message handler that does not stop
}
