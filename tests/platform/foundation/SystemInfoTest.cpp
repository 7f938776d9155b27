#include "platform/foundation/SystemInfo.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <sys/utsname.h>

#include <gtest/gtest.h>

using platform::SystemInfo;

namespace {

QString writeOsRelease(const QByteArray& contents)
{
    const QString path = QDir(zelmor::test::testHome()).filePath(QStringLiteral("os-release"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
    return path;
}

QString kernelSuffix()
{
    struct utsname names {};
    uname(&names);
    return QStringLiteral(" (Kernel ") + QString::fromLocal8Bit(names.release) + QLatin1Char(')');
}

} // namespace

TEST(SystemInfo, VersionTextAndNumberFromOsRelease)
{
    struct Case {
        QByteArray contents;
        QString text;
        std::optional<SystemInfo::Version> version;
    };
    const Case cases[] = {
        {"# comment\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
         "VERSION_ID=\"12\"\nVERSION=\"12 (bookworm)\"\n",
         QStringLiteral("Debian GNU/Linux 12 (bookworm)"), SystemInfo::Version{12, 0, 0}},
        {"NAME='Ubuntu'\nVERSION_ID=22.04\n", QStringLiteral("Ubuntu 22.04"), SystemInfo::Version{22, 4, 0}},
        {"NAME=\"Say \\\"hi\\\"\"\nVERSION_ID=\"1.2.3\"\n", QStringLiteral("Say \"hi\" 1.2.3"),
         SystemInfo::Version{1, 2, 3}},
        {"NAME=\"Arch Linux\"\nBUILD_ID=rolling\n", QStringLiteral("Arch Linux"), std::nullopt},
        {"", QStringLiteral("Linux"), std::nullopt},
    };
    for (const Case& c : cases) {
        SystemInfo::setOsReleasePath(writeOsRelease(c.contents));
        EXPECT_EQ(SystemInfo::operatingSystemVersionString(), c.text + kernelSuffix())
            << c.contents.constData();
        EXPECT_EQ(SystemInfo::operatingSystemVersion(), c.version) << c.contents.constData();
    }
    SystemInfo::setOsReleasePath(QStringLiteral("/nonexistent/os-release"));
    EXPECT_EQ(SystemInfo::operatingSystemVersionString(), QStringLiteral("Linux") + kernelSuffix());
    SystemInfo::setOsReleasePath({});
}

TEST(SystemInfo, VersionChecksTreatAnUnknownVersionAsNewest)
{
    SystemInfo::setOsReleasePath(writeOsRelease("NAME=Example\nVERSION_ID=11.2\n"));
    EXPECT_TRUE(SystemInfo::isOperatingSystemAtLeast({11, 0, 0}));
    EXPECT_TRUE(SystemInfo::isOperatingSystemAtLeast({11, 2, 0}));
    EXPECT_FALSE(SystemInfo::isOperatingSystemAtLeast({11, 3, 0}));
    EXPECT_FALSE(SystemInfo::isOperatingSystemAtLeast({12, 0, 0}));

    SystemInfo::setOperatingSystemVersionOverride(SystemInfo::Version{10, 15, 7});
    EXPECT_FALSE(SystemInfo::isOperatingSystemAtLeast({11, 0, 0}));
    SystemInfo::setOperatingSystemVersionOverride(std::nullopt);

    SystemInfo::setOsReleasePath(writeOsRelease("NAME=Rolling\nVERSION_ID=rolling\n"));
    EXPECT_TRUE(SystemInfo::isOperatingSystemAtLeast({99, 0, 0}));
    SystemInfo::setOsReleasePath({});
}
