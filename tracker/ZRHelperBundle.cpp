#include "tracker/ZRHelperBundle.h"

#include <QCoreApplication>
#include <QFile>

QString ZRHelperBundle::mainBundlePath()
{
    return QCoreApplication::applicationDirPath();
}

std::optional<QString> ZRHelperBundle::readBuildVersion(const QString& bundlePath)
{
    QFile file(bundlePath + QLatin1Char('/') + versionFileName());
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // A build number is short; anything longer is not a version file of ours.
    const QString text = QString::fromUtf8(file.read(256));
    const QString firstLine = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (firstLine.isEmpty()) return std::nullopt;
    return firstLine;
}
