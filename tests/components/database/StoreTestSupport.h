#pragma once

#include "components/database/AppActivity.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include "tests/support/TestSupport.h"

namespace storetest {

inline QString storePath(const QString& name = QStringLiteral("Zelmor.sqlite"))
{
    return zelmor::test::testHome() + QStringLiteral("/data/") + name;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

inline ZelmorDatabase::AppActivity activity(double start, double end,
                                            const QString& title = QStringLiteral("t"))
{
    ZelmorDatabase::AppActivity a;
    a.startDate = start;
    a.endDate = end;
    a.bundleIdentifier = QStringLiteral("org.kde.kate");
    a.applicationName = QStringLiteral("Kate");
    a.windowTitle = title;
    return a;
}

}  // namespace storetest
