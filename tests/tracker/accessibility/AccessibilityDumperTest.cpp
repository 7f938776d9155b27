#include "tracker/accessibility/AccessibilityDumper.h"

#include "AccessibilityTestSupport.h"

#include "platform/workspace/InMemoryWorkspaceBackend.h"
#include "platform/workspace/Workspace.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

using namespace platform::ax;
using platform::workspace::InMemoryWorkspaceBackend;
using platform::workspace::RunningApplication;

namespace {

class AccessibilityDumperTest : public AccessibilityTest {
protected:
    void SetUp() override
    {
        AccessibilityTest::SetUp();
        workspace = InMemoryWorkspaceBackend::install();
        home = zelmor::test::testHome();
        qputenv("XDG_DATA_DIRS", QString(home + QStringLiteral("/no-system-data")).toUtf8());
        // Each test its own Documents folder, also when several run in one process.
        documents =
            QString(home + QStringLiteral("/Documents-") +
                    QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        AccessibilityDumper::setDocumentsDirectoryOverride(documents);
    }
    void TearDown() override
    {
        AccessibilityDumper::setDocumentsDirectoryOverride(std::nullopt);
        platform::workspace::Workspace::shared().setBackend(nullptr);
        AccessibilityTest::TearDown();
    }

    void run(const InMemoryFixture& fixture)
    {
        for (const auto& app : fixture.applications())
            workspace->addApplication(
                {app.processIdentifier, app.bundleIdentifier, std::nullopt, app.localizedName, {}});
    }

    QStringList dumpWindows(const QString& identifier)
    {
        QString text;
        QTextStream out(&text);
        EXPECT_EQ(AccessibilityDumper::dumpApplicationWindows(identifier, out), 0);
        out.flush();
        return text.split(QLatin1Char('\n'));
    }

    QString dumpIcon(const QString& argument, int expectedStatus = 0)
    {
        QString text;
        QTextStream out(&text);
        EXPECT_EQ(AccessibilityDumper::dumpApplicationIcon(argument, out), expectedStatus);
        out.flush();
        return text;
    }

    void write(const QString& path, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    void desktopEntry(const QString& id, const QByteArray& body)
    {
        write(QString(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications/") + id +
                      QStringLiteral(".desktop")),
              "[Desktop Entry]\nType=Application\n" + body);
    }
    QStringList filesUnder(const QString& dir)
    {
        QStringList files;
        QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(dir).relativeFilePath(it.next());
        files.sort();
        return files;
    }

    std::shared_ptr<InMemoryWorkspaceBackend> workspace;
    QString home, documents;
};

TEST_F(AccessibilityDumperTest, WindowDumpOfAnApplication)
{
    run(load("dump-application.json"));
    const QStringList expected{
        QString(),
        QString(),
        QStringLiteral("Main Window:"),
        QStringLiteral("role='AXWindow' subrole='AXStandardWindow' document='file:///tmp/start.html' "
                       "title='Start Page' identifier='main-window'"),
        QStringLiteral("|\t(0) role='AXScrollArea'"),
        QStringLiteral("|\t(0) |\t(0) role='AXWebArea' title='Welcome'"),
        QStringLiteral("|\t(0) |\t(0) |\t(0) role='AXStaticText' value='Hello'"),
        QStringLiteral("|\t(0) |\t(0) |\t(0) "),
        QStringLiteral("|\t(0) |\t(1) role='AXGroup'"),
        QStringLiteral("|\t(0) |\t(1) "),
        QString(),
        QString(),
        QStringLiteral("Main Window web area #0:"),
        QStringLiteral("role='AXWebArea' title='Welcome'"),
        QStringLiteral("|\t(0) role='AXStaticText' value='Hello'"),
        QStringLiteral("|\t(0) "),
        QString(),
        QString(),
        QStringLiteral("Focused Window: Same as Main Window"),
        QString(),
        QString(),
        QStringLiteral("Window 1:"),
        QStringLiteral("role='AXWindow' title='Downloads'"),
        QStringLiteral("|\t(0) role='AXGroup'"),
        QStringLiteral("|\t(0) |\t(0) role='AXWebArea' title='Downloads page'"),
        QStringLiteral("|\t(0) |\t(0) |\t(0) role='AXButton' title='Clear'"),
        QStringLiteral("|\t(0) |\t(0) |\t(0) "),
        QString(),
        QString(),
        QStringLiteral("Window 1 web area #0:"),
        QStringLiteral("role='AXWebArea' title='Downloads page'"),
        QStringLiteral("|\t(0) role='AXButton' title='Clear'"),
        QStringLiteral("|\t(0) "),
        QString(),
        QString(),
        QStringLiteral("Window 2:"),
        QStringLiteral("role='AXWindow' subrole='AXFloatingWindow' title='Tools' identifier='palette'"),
        QStringLiteral("|\t(0) role='AXButton' title='Pick' selected='true'"),
        QStringLiteral("|\t(0) "),
        QString(),
    };
    const QStringList lines = dumpWindows(QStringLiteral("org.example.Browser"));
    for (qsizetype i = 0; i < std::max(lines.size(), expected.size()); ++i)
        EXPECT_EQ(lines.value(i, QStringLiteral("<missing>")), expected.value(i, QStringLiteral("<missing>")))
            << "line " << i;
    EXPECT_TRUE(backend->writes().isEmpty()) << "advanced accessibility tracking is off";
}

TEST_F(AccessibilityDumperTest, ADifferentFocusedWindowGetsItsOwnBlock)
{
    const auto fixture = load("dump-application.json");
    run(fixture);
    fixture.node(QStringLiteral("app"))
        ->setReference(QStringLiteral("AXFocusedWindow"), fixture.node(QStringLiteral("palette")));
    // A main window without identifier is repeated among the numbered windows.
    fixture.node(QStringLiteral("main"))->remove(QStringLiteral("AXIdentifier"));
    const QStringList lines = dumpWindows(QStringLiteral("org.example.Browser"));
    QStringList headings;
    for (const QString& line : lines)
        if (line.endsWith(QLatin1Char(':')) && !line.contains(QLatin1Char('\''))) headings << line;
    EXPECT_EQ(headings,
              (QStringList{QStringLiteral("Main Window:"), QStringLiteral("Main Window web area #0:"),
                           QStringLiteral("Focused Window:"), QStringLiteral("Window 0:"),
                           QStringLiteral("Window 0 web area #0:"), QStringLiteral("Window 1:"),
                           QStringLiteral("Window 1 web area #0:")}));
}

TEST_F(AccessibilityDumperTest, OnlyTheFirstInstanceIsDumpedAndAMissingOneSaysSo)
{
    auto first = InMemoryNode::make(QStringLiteral("AXApplication"));
    first->setReference(QStringLiteral("AXMainWindow"),
                        first->addChild(QStringLiteral("AXWindow"), QStringLiteral("First")));
    auto second = InMemoryNode::make(QStringLiteral("AXApplication"));
    second->setReference(QStringLiteral("AXMainWindow"),
                         second->addChild(QStringLiteral("AXWindow"), QStringLiteral("Second")));
    backend->addApplication(301, first);
    backend->addApplication(302, second);
    workspace->addApplication(
        {301, QStringLiteral("org.example.Twice"), std::nullopt, QStringLiteral("Twice"), {}});
    workspace->addApplication(
        {302, QStringLiteral("org.example.Twice"), std::nullopt, QStringLiteral("Twice"), {}});

    const QString text = dumpWindows(QStringLiteral("org.example.Twice")).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("title='First'")));
    EXPECT_FALSE(text.contains(QStringLiteral("title='Second'")));

    EXPECT_EQ(dumpWindows(QStringLiteral("org.example.Absent")),
              (QStringList{QStringLiteral("Application 'org.example.Absent' not found."), QString()}));
}

TEST_F(AccessibilityDumperTest, IconDumpByIdentifierAndByName)
{
    write(QString(home + QStringLiteral("/icons/browser.png")), "PNG-DATA");
    desktopEntry(QStringLiteral("org.example.Browser"),
                 "Name=Browser\nIcon=" + (home + QStringLiteral("/icons/browser.png")).toUtf8() + "\n");
    const QString copy =
        QString(documents + QStringLiteral("/Zelmor/AppIcons/org.example.Browser Browser.png"));

    EXPECT_EQ(dumpIcon(QStringLiteral("org.example.Browser")), QString());
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("PNG-DATA"));
    file.close();

    // By name, and over the copy of an earlier run.
    write(QString(home + QStringLiteral("/icons/browser.png")), "NEWER");
    EXPECT_EQ(dumpIcon(QStringLiteral("Browser")), QString());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("NEWER"));
    EXPECT_EQ(filesUnder(documents),
              QStringList{QStringLiteral("Zelmor/AppIcons/org.example.Browser Browser.png")});
}

TEST_F(AccessibilityDumperTest, IconDumpMessages)
{
    desktopEntry(QStringLiteral("org.example.NoIcon"), "Name=No Icon\n");
    desktopEntry(QStringLiteral("org.example.Lost"),
                 "Name=Lost\nIcon=" + (home + QStringLiteral("/icons/lost.png")).toUtf8() + "\n");
    desktopEntry(QStringLiteral("org.example.Nameless"), "Icon=x\n");
    const struct {
        QString argument;
        QString output;
    } cases[] = {
        {QStringLiteral("org.example.Absent"),
         QStringLiteral("Application 'org.example.Absent' not found.\n")},
        {QStringLiteral("org.example.Nameless"),
         QStringLiteral("Application 'org.example.Nameless' not found.\n")},
        {QStringLiteral("org.example.NoIcon"),
         QStringLiteral("Application icon path for 'org.example.NoIcon' not found.\n")},
        {QStringLiteral("Lost"),
         QString(QStringLiteral("Application icon for 'org.example.Lost' not found at '") + home +
                 QStringLiteral("/icons/lost.png'.\n"))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dumpIcon(c.argument), c.output);
    EXPECT_FALSE(QFileInfo::exists(documents));
}

TEST_F(AccessibilityDumperTest, AHostileNameStaysInsideTheIconFolder)
{
    write(QString(home + QStringLiteral("/icons/evil.svg")), "SVG");
    desktopEntry(QStringLiteral("org.example.Evil"),
                 "Name=../../../escape/evil\nIcon=" + (home + QStringLiteral("/icons/evil.svg")).toUtf8() +
                     "\n");
    EXPECT_EQ(dumpIcon(QStringLiteral("org.example.Evil")), QString());
    EXPECT_EQ(filesUnder(documents),
              QStringList{QStringLiteral("Zelmor/AppIcons/org.example.Evil .._.._.._escape_evil.svg")});
    EXPECT_FALSE(QFileInfo::exists(QString(home + QStringLiteral("/escape"))));

    const struct {
        QString in;
        QString out;
    } names[] = {
        {QStringLiteral("a/b\\c"), QStringLiteral("a_b_c")},
        {QStringLiteral(".."), QStringLiteral("_..")},
        {QStringLiteral("."), QStringLiteral("_.")},
        {QString(), QStringLiteral("_")},
        {QStringLiteral("tab\there"), QStringLiteral("tab_here")},
    };
    for (const auto& n : names)
        EXPECT_EQ(AccessibilityDumper::safeFileName(n.in), n.out);
    EXPECT_LE(AccessibilityDumper::safeFileName(QString(300, QChar(0x00e9)) + QStringLiteral(".png"))
                  .toUtf8()
                  .size(),
              255);
    EXPECT_TRUE(AccessibilityDumper::safeFileName(QString(300, QLatin1Char('x')) + QStringLiteral(".png"))
                    .endsWith(QStringLiteral(".png")));
}

TEST_F(AccessibilityDumperTest, AnIconFolderThatCannotBeMadeEndsWithAnError)
{
    write(QString(home + QStringLiteral("/icons/browser.png")), "PNG");
    desktopEntry(QStringLiteral("org.example.Browser"),
                 "Name=Browser\nIcon=" + (home + QStringLiteral("/icons/browser.png")).toUtf8() + "\n");
    write(QString(documents + QStringLiteral("/Zelmor")), "a file where the folder should be");
    const QString output = dumpIcon(QStringLiteral("org.example.Browser"), 1);
    EXPECT_TRUE(output.startsWith(QStringLiteral("Cannot create the folder"))) << output.toStdString();
}

}  // namespace
