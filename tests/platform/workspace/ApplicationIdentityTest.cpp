// Which application a process is: its program (interpreters see through),
// its sandbox, and the desktop entry that claims it.

#include "platform/workspace/DesktopEntryIndex.h"
#include "platform/workspace/ProcWorkspaceBackend.h"
#include "platform/workspace/ProcessProgram.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace platform::workspace;
using platform::windows::WindowApplicationHints;

namespace {

void write(const QString& path, const QByteArray& content, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    if (executable) file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

QStringList words(const char* commandLine)
{
    return QString::fromUtf8(commandLine).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

TEST(ProcessProgram, InterpretersAreSeenThroughToTheProgramTheyRun)
{
    struct Case {
        const char* interpreter;
        QStringList arguments;
        std::optional<QString> program;
    };
    const Case cases[] = {
        {"python3.11", words("/usr/bin/python3 -u /opt/notes/notes.py --open x"),
         QStringLiteral("/opt/notes/notes.py")},
        {"python3", words("python3 -W ignore -X dev tool.py"), QStringLiteral("tool.py")},
        {"python3", words("python3 -m http.server 8000"), QStringLiteral("http.server")},
        {"python3", words("python3 -mvenv env"), QStringLiteral("venv")},
        {"python3", words("python3 -c print(1)"), std::nullopt},
        {"python3", words("python3"), std::nullopt},
        {"java", words("java -Xmx2g -cp lib/a.jar:lib/b.jar com.example.Main --x"),
         QStringLiteral("com.example.Main")},
        {"java", words("/usr/bin/java -Dsun.java2d.opengl=true -jar /opt/jd/jd-gui.jar"),
         QStringLiteral("/opt/jd/jd-gui.jar")},
        {"java", words("java --module-path mods -m org.app/org.app.Main"), QStringLiteral("org.app")},
        {"node", words("node --require ./env.js server.js"), QStringLiteral("server.js")},
        {"node", words("node -e 1+1"), std::nullopt},
        {"electron25", words("/usr/lib/electron25/electron /usr/lib/element/resources/app.asar"),
         QStringLiteral("/usr/lib/element/resources/app.asar")},
        {"mono", words("mono --debug /usr/lib/keepass2/KeePass.exe"),
         QStringLiteral("/usr/lib/keepass2/KeePass.exe")},
        // Wine's loader runs under the Windows program's name.
        {"wine64-preloader",
         {QStringLiteral("C:\\Program Files\\Notepad++\\notepad++.exe")},
         QStringLiteral("C:\\Program Files\\Notepad++\\notepad++.exe")},
        {"bash",
         {QStringLiteral("/bin/bash"), QStringLiteral("-c"), QStringLiteral("exec foo")},
         std::nullopt},
        {"perl", words("perl -w /usr/bin/exiftool-gui"), QStringLiteral("/usr/bin/exiftool-gui")},
        {"firefox-esr", words("/usr/lib/firefox-esr/firefox-esr"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(ProcessProgram::interpretedProgram(QString::fromUtf8(c.interpreter), c.arguments),
                  c.program);
    }
    EXPECT_FALSE(ProcessProgram::isInterpreter(QStringLiteral("firefox-esr")));
    EXPECT_FALSE(ProcessProgram::isInterpreter(QStringLiteral("pythonista")));
}

TEST(ProcessProgram, SandboxesAreKnownByFlatpakInfoOrCgroup)
{
    using Kind = SandboxApplication::Kind;
    struct Case {
        const char* what;
        QString flatpakInfo;
        QString cgroup;
        std::optional<SandboxApplication> expected;
    };
    const Case cases[] = {
        {"flatpak info",
         QStringLiteral("[Application]\nname=org.mozilla.firefox\nruntime=runtime/x\n"
                        "[Instance]\ninstance-id=1\n"),
         QString(), SandboxApplication{Kind::flatpak, QStringLiteral("org.mozilla.firefox")}},
        {"flatpak scope", QString(),
         QStringLiteral("0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
                        "app-flatpak-com.slack.Slack-48213.scope\n"),
         SandboxApplication{Kind::flatpak, QStringLiteral("com.slack.Slack")}},
        {"snap scope", QString(),
         QStringLiteral("0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
                        "snap.signal-desktop.signal-desktop-5d1c2e4a-8f3b-4e1f-9a7d-0c6b5e2f1a3d.scope\n"),
         SandboxApplication{Kind::snap, QStringLiteral("signal-desktop")}},
        {"an ordinary application's scope", QString(),
         QStringLiteral("0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
                        "app-gnome-org.gnome.Terminal-2211.scope\n"),
         std::nullopt},
        {"an [Instance] name is not the application's", QStringLiteral("[Instance]\nname=other\n"), QString(),
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ProcessProgram::sandboxOf(c.flatpakInfo, c.cgroup), c.expected);
    }
}

namespace {

class ApplicationIdentityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = zelmor::test::testHome();
        proc = QString(root + QStringLiteral("/proc"));
        programs = QString(root + QStringLiteral("/programs"));
        userData = qEnvironmentVariable("XDG_DATA_HOME");
        qputenv("XDG_DATA_DIRS", QString(root + QStringLiteral("/system-data")).toUtf8());
        write(QString(programs + QStringLiteral("/python3.11")),
              "\x7f"
              "ELF",
              true);
        write(QString(programs + QStringLiteral("/editor")),
              "\x7f"
              "ELF",
              true);
    }

    // A process of the fake /proc: its executable, command line and cgroup.
    void process(pid_t pid, const QString& executable, const QStringList& arguments,
                 const QByteArray& cgroup = "0::/user.slice/session-2.scope\n",
                 const QByteArray& flatpakInfo = {})
    {
        const QString dir = QStringLiteral("%1/%2").arg(proc).arg(pid);
        QDir().mkpath(dir);
        QFile::link(executable, QString(dir + QStringLiteral("/exe")));
        QFile::link(programs, QString(dir + QStringLiteral("/cwd")));
        write(QString(dir + QStringLiteral("/cmdline")), arguments.join(QChar(0)).toLocal8Bit() + '\0');
        write(QString(dir + QStringLiteral("/cgroup")), cgroup);
        if (!flatpakInfo.isEmpty()) write(QString(dir + QStringLiteral("/root/.flatpak-info")), flatpakInfo);
    }
    void entry(const QString& id, const QByteArray& body)
    {
        write(QString(userData + QStringLiteral("/applications/") + id + QStringLiteral(".desktop")),
              "[Desktop Entry]\nType=Application\nName=" + id.toUtf8() + "\n" + body);
    }

    QString root, proc, programs, userData;
};

} // namespace

TEST_F(ApplicationIdentityTest, IdentifiersFollowTheirOrderAndNeverNameTheInterpreter)
{
    const QString python = QString(programs + QStringLiteral("/python3.11"));
    const QString editor = QString(programs + QStringLiteral("/editor"));
    write(QString(programs + QStringLiteral("/notes.py")), "#!/usr/bin/python3\n", true);
    write(QString(programs + QStringLiteral("/draw.py")), "#!/usr/bin/python3\n", true);
    entry(QStringLiteral("org.example.Notes"),
          "Exec=" + python.toUtf8() + " " + programs.toUtf8() + "/notes.py %F\n");
    entry(QStringLiteral("org.example.Editor"), "Exec=" + editor.toUtf8() + " %F\n");
    entry(QStringLiteral("org.example.Classy"), "Exec=nothing-here\nStartupWMClass=Classy\n");
    entry(QStringLiteral("org.mozilla.firefox"), "Exec=flatpak run org.mozilla.firefox\n");

    process(10, python, {QStringLiteral("python3"), QStringLiteral("notes.py")});
    process(11, python, {QStringLiteral("python3"), QString(programs + QStringLiteral("/draw.py"))});
    process(12, editor, {QStringLiteral("editor")});
    process(13, QString(programs + QStringLiteral("/firefox")), {QStringLiteral("/app/lib/firefox/firefox")},
            "0::/user.slice/app.slice/app-flatpak-org.mozilla.firefox-99.scope\n",
            "[Application]\nname=org.mozilla.firefox\n");
    process(14, python, {QStringLiteral("python3"), QStringLiteral("-c"), QStringLiteral("pass")});
    process(16, QString(programs + QStringLiteral("/viewer")), {QStringLiteral("viewer")});
    process(15, QString(programs + QStringLiteral("/slack")), {QStringLiteral("slack")},
            "0::/user.slice/app.slice/snap.slack.slack-1f2e.scope\n");

    ProcWorkspaceBackend backend(proc);
    struct Case {
        const char* what;
        pid_t pid;
        WindowApplicationHints hints;
        QString identifier;
        QString executable;
    };
    const QString pythonUrl = python;
    const Case cases[] = {
        {"an interpreted program by its entry's Exec",
         10,
         {},
         QStringLiteral("org.example.Notes"),
         QString(programs + QStringLiteral("/notes.py"))},
        {"another program of the same interpreter",
         11,
         {},
         QStringLiteral("draw.py"),
         QString(programs + QStringLiteral("/draw.py"))},
        {"an ordinary program by its entry's Exec", 12, {}, QStringLiteral("org.example.Editor"), editor},
        {"the window's application id goes first",
         12,
         {QStringLiteral("org.example.Gtk"), {}, {}},
         QStringLiteral("org.example.Gtk"),
         editor},
        {"StartupWMClass before the Exec program",
         12,
         {{}, QStringLiteral("classy"), QStringLiteral("Classy")},
         QStringLiteral("org.example.Classy"),
         editor},
        {"an interpreted program's name before its toolkit's class",
         11,
         {{}, QStringLiteral("draw"), QStringLiteral("Tk")},
         QStringLiteral("draw.py"),
         QString(programs + QStringLiteral("/draw.py"))},
        {"WM_CLASS before an ordinary program's name",
         16,
         {{}, QStringLiteral("viewer"), QStringLiteral("Viewer")},
         QStringLiteral("Viewer"),
         QString(programs + QStringLiteral("/viewer"))},
        {"the sandbox before everything",
         13,
         {QStringLiteral("firefox"), {}, QStringLiteral("firefox")},
         QStringLiteral("org.mozilla.firefox"),
         QString(programs + QStringLiteral("/firefox"))},
        {"a Snap by its name", 15, {}, QStringLiteral("slack"), QString(programs + QStringLiteral("/slack"))},
        {"code on the interpreter's command line",
         14,
         {{}, {}, QStringLiteral("Tk")},
         QStringLiteral("Tk"),
         python},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto application = backend.runningApplication(c.pid, c.hints);
        ASSERT_TRUE(application);
        EXPECT_EQ(application->bundleIdentifier, c.identifier);
        EXPECT_EQ(application->executableURL, QUrl::fromLocalFile(c.executable));
    }
    EXPECT_EQ(backend.runningApplication(13)->localizedName, QStringLiteral("org.mozilla.firefox"))
        << "the Flatpak's own entry names it";
    EXPECT_FALSE(backend.runningApplication(99));

    // Listed are the processes an entry or a sandbox claims.
    QList<pid_t> listed;
    for (const auto& application : backend.runningApplications())
        listed << application->processIdentifier;
    EXPECT_EQ(listed, (QList<pid_t>{10, 12, 13, 15}));
}

TEST_F(ApplicationIdentityTest, WrapperScriptsAreFollowedToTheProgramTheyRun)
{
    const QString real = QString(root + QStringLiteral("/opt/browser/browser-bin"));
    write(real,
          "\x7f"
          "ELF",
          true);
    write(QString(root + QStringLiteral("/opt/browser/chrome")),
          "\x7f"
          "ELF",
          true);
    // Debian's style: variables, then exec.
    write(QString(programs + QStringLiteral("/browser")),
          "#!/bin/sh\n# launcher\nLIBDIR=" + root.toUtf8() +
              "/opt/browser\nAPPNAME=browser-bin\n"
              "if [ -n \"$X\" ]; then\n  echo warn >&2\nfi\nexec $LIBDIR/$APPNAME --flag \"$@\"\n",
          true);
    // Chrome's style: the script's own folder, exec -a.
    write(QString(root + QStringLiteral("/opt/browser/launch")),
          "#!/bin/bash\nHERE=\"$(dirname \"$(readlink -f \"${0}\")\")\"\n"
          "exec -a \"$0\" \"$HERE/chrome\" \\\n  --enable-x \"$@\"\n",
          true);
    // A wrapper of a wrapper, and one that only hands its arguments on.
    write(QString(programs + QStringLiteral("/outer")),
          "#!/bin/sh\n" + programs.toUtf8() + "/browser --outer \"$@\"\n", true);

    struct Case {
        const char* what;
        QString exec;
        QStringList expected;
    };
    const QString chrome = QString(root + QStringLiteral("/opt/browser/chrome"));
    const Case cases[] = {
        {"variables and exec",
         QString(programs + QStringLiteral("/browser")),
         {QString(programs + QStringLiteral("/browser")), real}},
        {"the script's folder",
         QString(root + QStringLiteral("/opt/browser/launch")),
         {QString(root + QStringLiteral("/opt/browser/launch")), chrome}},
        {"two levels",
         QString(programs + QStringLiteral("/outer")),
         {QString(programs + QStringLiteral("/outer")), QString(programs + QStringLiteral("/browser")),
          real}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        entry(QStringLiteral("org.example.Wrapped"), "Exec=" + c.exec.toUtf8() + " %U\n");
        const auto parsed = DesktopEntry::find(QStringLiteral("org.example.Wrapped"));
        ASSERT_TRUE(parsed);
        EXPECT_EQ(DesktopEntryIndex::programsOfEntry(*parsed), c.expected);
    }

    // The real program's process belongs to the launcher's entry; an
    // interpreter named by an entry claims nothing.
    entry(QStringLiteral("org.example.Browser"), "Exec=" + programs.toUtf8() + "/browser %U\n");
    entry(QStringLiteral("org.example.Repl"), "Exec=" + programs.toUtf8() + "/python3.11\n");
    QFile::remove(QString(userData + QStringLiteral("/applications/org.example.Wrapped.desktop")));
    process(20, real, {real});
    process(21, QString(programs + QStringLiteral("/python3.11")),
            {QStringLiteral("python3"), QStringLiteral("other.py")});
    // A Flatpak's entry claims no program of the host.
    write(QString(programs + QStringLiteral("/flatpak")),
          "\x7f"
          "ELF",
          true);
    entry(QStringLiteral("org.example.Sandboxed"),
          "Exec=" + programs.toUtf8() + "/flatpak run org.example.Sandboxed\n");
    process(22, QString(programs + QStringLiteral("/flatpak")),
            {QStringLiteral("flatpak"), QStringLiteral("list")});
    ProcWorkspaceBackend backend(proc);
    EXPECT_EQ(backend.runningApplication(20)->bundleIdentifier, QStringLiteral("org.example.Browser"));
    EXPECT_EQ(backend.runningApplication(22)->bundleIdentifier, QStringLiteral("flatpak"));
    EXPECT_EQ(backend.runningApplication(21)->bundleIdentifier, QStringLiteral("other.py"));
}
