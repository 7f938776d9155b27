// Test main shared by every test program: a Qt application on the offscreen
// platform, and a fresh temporary home so no test touches the user's files: HOME,
// ZELMOR_HOME, every XDG folder and the runtime folder lie in one temporary root.

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMap>
#include <QTemporaryDir>

#include <memory>

namespace zelmor::test {
QMap<QString, ChildMain>& childModes();
}

namespace {

void pointFoldersAt(const QString& home)
{
    QDir(home).mkpath(QStringLiteral("xdg/config"));
    QDir(home).mkpath(QStringLiteral("xdg/data"));
    QDir(home).mkpath(QStringLiteral("xdg/state"));
    QDir(home).mkpath(QStringLiteral("xdg/cache"));
    QDir(home).mkpath(QStringLiteral("xdg/runtime"));
    QFile::setPermissions(home + QStringLiteral("/xdg/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir(home).mkpath(QStringLiteral("home"));
    qputenv("ZELMOR_TEST_ROOT", home.toUtf8());
    qputenv("HOME", (home + QStringLiteral("/home")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home + QStringLiteral("/xdg/runtime")).toUtf8());
    qputenv("ZELMOR_HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/xdg/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/xdg/data")).toUtf8());
    qputenv("XDG_STATE_HOME", (home + QStringLiteral("/xdg/state")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/xdg/cache")).toUtf8());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    QString childMode;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--zelmor-child=")) childMode = QString::fromUtf8(arg.mid(15));
    }

    // A child keeps the parent's folders; the parent gets a new one per process.
    std::unique_ptr<QTemporaryDir> home;
    if (childMode.isEmpty()) {
        home = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zelmor-test-XXXXXX"));
        if (!home->isValid()) return 3;
        pointFoldersAt(home->path());
    }

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationDomain(QStringLiteral("vantorex.info"));

    if (!childMode.isEmpty()) {
        const auto& modes = zelmor::test::childModes();
        auto it = modes.find(childMode);
        if (it == modes.end()) return 4;
        QStringList rest = QCoreApplication::arguments().mid(1);
        rest.removeIf([](const QString& a) { return a.startsWith(QStringLiteral("--zelmor-child=")); });
        return it.value()(rest);
    }

    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
