#include "platform/workspace/Workspace.h"
#include "platform/workspace/DesktopEntry.h"
#include "platform/workspace/InMemoryWorkspaceBackend.h"
#include "platform/workspace/ProcWorkspaceBackend.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>
#include <utime.h>

using namespace platform::workspace;

namespace {

class WorkspaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = zelmor::test::testHome();
        userData = qEnvironmentVariable("XDG_DATA_HOME");
        systemData = QString(root + QStringLiteral("/system-data"));
        qputenv("XDG_DATA_DIRS", systemData.toUtf8());
    }
    void TearDown() override { Workspace::shared().setBackend(nullptr); }

    static void write(const QString& path, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    void entry(const QString& base, const QString& relative, const QByteArray& body)
    {
        write(QString(base + QStringLiteral("/applications/") + relative),
              "[Desktop Entry]\nType=Application\n" + body);
    }

    QString root, userData, systemData;
};

TEST_F(WorkspaceTest, EntriesAreFoundByIdWithTheFoldersPrecedence)
{
    entry(systemData, QStringLiteral("org.example.Editor.desktop"), "Name=System Editor\nExec=editor %F\n");
    entry(userData, QStringLiteral("org.example.Editor.desktop"), "Name=My Editor\nExec=editor\n");
    entry(systemData, QStringLiteral("kde/konsole.desktop"), "Name=Konsole\nExec=konsole\n");
    entry(systemData, QStringLiteral("org.example.Gone.desktop"), "Name=Gone\n");
    entry(userData, QStringLiteral("org.example.Gone.desktop"), "Name=Gone\nHidden=true\n");
    write(QString(systemData + QStringLiteral("/applications/link.desktop")),
          "[Desktop Entry]\nType=Link\nName=L\n");

    const auto editor = DesktopEntry::find(QStringLiteral("org.example.Editor"));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->name(), QStringLiteral("My Editor"));
    EXPECT_EQ(DesktopEntry::find(QStringLiteral("org.example.Editor.desktop"))->path(), editor->path());
    EXPECT_EQ(DesktopEntry::find(QStringLiteral("kde-konsole"))->identifier(), QStringLiteral("kde-konsole"));
    EXPECT_FALSE(DesktopEntry::find(QStringLiteral("org.example.Gone")));
    EXPECT_FALSE(DesktopEntry::find(QStringLiteral("link")));
    EXPECT_FALSE(DesktopEntry::find(QStringLiteral("../applications/org.example.Editor")));

    QStringList ids;
    for (const auto& e : DesktopEntry::all())
        ids << e.identifier();
    ids.sort();
    EXPECT_EQ(ids, (QStringList{QStringLiteral("kde-konsole"), QStringLiteral("org.example.Editor")}));

    const Workspace& workspace = Workspace::shared();
    EXPECT_EQ(workspace.urlForApplicationWithBundleIdentifier(QStringLiteral("org.example.Editor")),
              QUrl::fromLocalFile(editor->path()));
    EXPECT_FALSE(workspace.urlForApplicationWithBundleIdentifier(QStringLiteral("org.example.Missing")));
    EXPECT_EQ(workspace.fullPathForApplication(QStringLiteral("Konsole")),
              DesktopEntry::find(QStringLiteral("kde-konsole"))->path());
    EXPECT_EQ(workspace.fullPathForApplication(QStringLiteral("kde-konsole")),
              DesktopEntry::find(QStringLiteral("kde-konsole"))->path());
    EXPECT_FALSE(workspace.fullPathForApplication(QStringLiteral("Nothing")));
    const auto bundle = Workspace::bundleAtPath(DesktopEntry::find(QStringLiteral("kde-konsole"))->path());
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->identifier(), QStringLiteral("kde-konsole"));
}

TEST_F(WorkspaceTest, EntryValuesAreUnescapedAndLocalised)
{
    entry(userData, QStringLiteral("org.example.Tool.desktop"),
          "Name=Tool\nName[xx]=Werkzeug\nComment=two\\slines\\nhere\nExec=\"/opt/my tools/tool\" --open %u\n"
          "X-AppVersion=2.5\nX-ZLMRSupportsAppleEventsBasedTracking=true\n[Other Group]\nName=Not this\n");
    const auto tool = DesktopEntry::find(QStringLiteral("org.example.Tool"));
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->value(QStringLiteral("Comment")), QStringLiteral("two lines\nhere"));
    EXPECT_EQ(tool->executable(), QStringLiteral("/opt/my tools/tool"));
    EXPECT_EQ(tool->version(), QStringLiteral("2.5"));
    // As scripts/run writes the tracker's entry: quoted, escaped, % doubled.
    entry(userData, QStringLiteral("org.example.Odd.desktop"),
          "Name=Odd\nExec=\"/home/me/100%% \\\\\"done\\\\\"/ZelmorHelper\"\n");
    EXPECT_EQ(DesktopEntry::find(QStringLiteral("org.example.Odd"))->executable(),
              QStringLiteral("/home/me/100% \"done\"/ZelmorHelper"));
    EXPECT_EQ(tool->value(QStringLiteral("X-ZLMRSupportsAppleEventsBasedTracking")), QStringLiteral("true"));
    EXPECT_EQ(tool->localizedName(), QStringLiteral("Tool"));
    QLocale::setDefault(QLocale(QStringLiteral("xx")));
    // An unknown language falls back to C in Qt, so exercise an existing one.
    entry(userData, QStringLiteral("org.example.Tool2.desktop"), "Name=Tool\nName[de]=Werkzeug\n");
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    EXPECT_EQ(DesktopEntry::find(QStringLiteral("org.example.Tool2"))->localizedName(),
              QStringLiteral("Werkzeug"));
    QLocale::setDefault(QLocale::c());
}

TEST_F(WorkspaceTest, IconFilesComeFromThemesPixmapsOrAnAbsolutePath)
{
    write(QString(systemData + QStringLiteral("/icons/hicolor/48x48/apps/editor.png")), "png48");
    write(QString(systemData + QStringLiteral("/icons/hicolor/256x256/apps/editor.png")), "png256");
    write(QString(systemData + QStringLiteral("/icons/hicolor/scalable/apps/vector.svg")), "svg");
    write(QString(systemData + QStringLiteral("/icons/hicolor/32x32/apps/vector.png")), "png");
    write(QString(systemData + QStringLiteral("/pixmaps/old.xpm")), "xpm");
    write(QString(root + QStringLiteral("/elsewhere/abs.png")), "abs");
    struct Case {
        QByteArray icon;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"editor", QString(systemData + QStringLiteral("/icons/hicolor/256x256/apps/editor.png"))},
        {"vector", QString(systemData + QStringLiteral("/icons/hicolor/scalable/apps/vector.svg"))},
        {"old", QString(systemData + QStringLiteral("/pixmaps/old.xpm"))},
        {(root + QStringLiteral("/elsewhere/abs.png")).toUtf8(),
         QString(root + QStringLiteral("/elsewhere/abs.png"))},
        {(root + QStringLiteral("/elsewhere/none.png")).toUtf8(), std::nullopt},
        {"missing", std::nullopt},
        {"../pixmaps/old", std::nullopt},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString id = QStringLiteral("org.example.Icon%1").arg(n++);
        entry(userData, QString(id + QStringLiteral(".desktop")), "Name=I\nIcon=" + c.icon + "\n");
        EXPECT_EQ(DesktopEntry::find(id)->iconFilePath(), c.expected) << c.icon.constData();
    }
}

TEST_F(WorkspaceTest, InMemoryBackendAnswersByIdentifierPidAndFront)
{
    auto backend = InMemoryWorkspaceBackend::install();
    backend->addApplication(
        {101, QStringLiteral("org.example.Chat"), std::nullopt, QStringLiteral("Chat"), {}});
    backend->addApplication(
        {102, QStringLiteral("org.example.Mail"), std::nullopt, QStringLiteral("Mail"), {}});
    auto second = backend->addApplication(
        {103, QStringLiteral("org.example.Chat"), std::nullopt, QStringLiteral("Chat"), {}});
    backend->setFrontmostApplication(second);

    const auto& workspace = Workspace::shared();
    const auto chats = workspace.runningApplicationsWithBundleIdentifier(QStringLiteral("org.example.Chat"));
    ASSERT_EQ(chats.size(), 2);
    EXPECT_EQ(chats[0]->processIdentifier, 101);
    EXPECT_EQ(workspace.runningApplicationWithProcessIdentifier(102)->bundleIdentifier,
              QStringLiteral("org.example.Mail"));
    EXPECT_EQ(workspace.runningApplicationWithProcessIdentifier(999), nullptr);
    EXPECT_EQ(workspace.frontmostApplication()->processIdentifier, 103);
    EXPECT_TRUE(
        workspace.runningApplicationsWithBundleIdentifier(QStringLiteral("org.example.None")).isEmpty());
}

TEST_F(WorkspaceTest, ProcBackendFindsThisProcessThroughItsDesktopEntry)
{
    ProcWorkspaceBackend backend;
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const auto self = backend.runningApplication(::getpid());
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->bundleIdentifier, program) << "without an entry, the executable's name";
    EXPECT_EQ(self->executableURL, QUrl::fromLocalFile(QCoreApplication::applicationFilePath()));

    entry(userData, QStringLiteral("org.example.SelfTest.desktop"),
          "Name=Self Test\nExec=" + QCoreApplication::applicationFilePath().toUtf8() + " --flag\n");
    // The index follows the folder's modification time; make sure it moves.
    const struct utimbuf later {
        ::time(nullptr) + 5, ::time(nullptr) + 5
    };
    ASSERT_EQ(
        ::utime(QFile::encodeName(QString(userData + QStringLiteral("/applications"))).constData(), &later),
        0);
    const auto listed = backend.runningApplications();
    const auto it = std::find_if(listed.begin(), listed.end(),
                                 [](const auto& a) { return a->processIdentifier == ::getpid(); });
    ASSERT_NE(it, listed.end());
    EXPECT_EQ((*it)->bundleIdentifier, QStringLiteral("org.example.SelfTest"));
    EXPECT_EQ((*it)->localizedName, QStringLiteral("Self Test"));
    EXPECT_EQ(backend.runningApplication(-1), nullptr);
}

} // namespace
