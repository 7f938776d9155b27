// One sample of the tracker through AT-SPI: currentActivity followed by
// callInfoExtractorForActivity, with the frontmost application a real Qt
// window of a few hundred elements on a desktop of the benchmark's own (Xvfb,
// a private session bus, the accessibility bus of at-spi2-core's launcher).
// Run with --benchmark_repetitions to see the spread; the median and the
// coefficient of variation are reported. The floor it is measured against is
// one bus round trip to the same application in the same run (reading the
// application's name): "round_trip_ms", "ratio" (one sample over one round
// trip) and "calls" (bus calls per sample) are reported with it.
//
// The same program, started with --window, is that window.

#include "components/legacy/ZRHelper.h"
#include "platform/accessibility/AtspiBackend.h"
#include "platform/accessibility/AtspiConnection.h"
#include "platform/accessibility/Element.h"
#include "platform/accessibility/Names.h"
#include "platform/accessibility/Value.h"
#include "platform/windows/InMemoryWindowListBackend.h"
#include "platform/windows/WindowList.h"
#include "platform/workspace/InMemoryWorkspaceBackend.h"
#include "shared/ZRActivity.h"
#include "shared/ZRActivityDetails.h"
#include "tracker/ZRInfoExtractor.h"

#include "tests/support/XvfbServer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

const QString windowTitle = QStringLiteral("Zelmor Benchmark Window");
constexpr int rows = 70;

// A form of 70 rows, each a label, a text field, a check box and a button,
// with a text area below: 290 elements and their containers.
int runWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(windowTitle);
    auto* grid = new QGridLayout(&window);
    for (int row = 0; row < rows; ++row) {
        grid->addWidget(new QLabel(QStringLiteral("Field %1").arg(row)), row, 0);
        grid->addWidget(new QLineEdit(QStringLiteral("Value %1").arg(row)), row, 1);
        grid->addWidget(new QCheckBox(QStringLiteral("Done")), row, 2);
        grid->addWidget(new QPushButton(QStringLiteral("Apply")), row, 3);
    }
    auto* notes = new QTextEdit();
    notes->setPlainText(QStringLiteral("Notes"));
    grid->addWidget(notes, rows, 0, 1, 4);
    window.resize(900, 1000);
    window.show();
    window.activateWindow();
    return QApplication::exec();
}

// The desktop and the window, up for the whole run.
class Desktop {
public:
    Desktop()
    {
        if (!m_dir.isValid() || !startXvfb() || !startBuses()) return;
        m_window.setProcessEnvironment(applicationEnvironment());
        m_window.setProcessChannelMode(QProcess::ForwardedChannels);
        m_window.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--window")});
        if (!m_window.waitForStarted(5000)) {
            m_problem = "the window did not start";
            return;
        }
        if (!platform::ax::installDefaultBackend()) {
            m_problem = "no accessibility bus";
            return;
        }
        const pid_t pid = pid_t(m_window.processId());
        platform::workspace::RunningApplication application;
        application.processIdentifier = pid;
        application.bundleIdentifier = QStringLiteral("org.example.QtForm");
        application.localizedName = QStringLiteral("Form");
        application.executableURL = QUrl::fromLocalFile(QCoreApplication::applicationFilePath());
        m_workspace->setFrontmostApplication(m_workspace->addApplication(application));
        m_windowList->setScreenFrames({QRectF(0, 0, 1920, 1080)});
        platform::windows::WindowList::setBackend(m_windowList);
        ZelmorLegacy::ZRHelper::setAccessibilityAvailableOverride(true);

        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            const auto activity = ZRInfoExtractor::currentActivity();
            if (activity && activity->details()->windowTitle() == windowTitle) {
                m_ready = true;
                return;
            }
            QThread::msleep(100);
        }
        m_problem = "the window did not show on the accessibility bus";
    }

    ~Desktop()
    {
        platform::windows::WindowList::setBackend(nullptr);
        platform::ax::setBackend(nullptr);
        for (QProcess* process : {&m_window, &m_launcher, &m_bus}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished();
            }
        }
        m_xvfb.reset();
    }

    bool ready() const { return m_ready; }
    pid_t pid() const { return pid_t(m_window.processId()); }
    quint64 callCount() const
    {
        const auto connection = platform::ax::AtspiConnection::open(1000);
        return connection ? connection->callCount() : 0;
    }
    const char* problem() const { return m_problem; }

private:
    QProcessEnvironment applicationEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        return environment;
    }

    bool startXvfb()
    {
        m_xvfb = std::make_unique<zelmor::test::XvfbServer>(QStringLiteral("1920x1080x24"));
        m_display = m_xvfb->display();
        if (m_display.isEmpty()) m_problem = "Xvfb could not be started";
        return !m_display.isEmpty();
    }

    bool startBuses()
    {
        const QString runtime = m_dir.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) return false;
        file.write(QStringLiteral(
                       "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                       "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">"
                       "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                       "<auth>EXTERNAL</auth><policy context=\"default\">"
                       "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                       "<allow own=\"*\"/></policy></busconfig>\n")
                       .arg(m_dir.path())
                       .toUtf8());
        file.close();
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                     QStringLiteral("--print-address=1")});
        const QDeadlineTimer started(5000);
        while (m_bus.waitForStarted(100) && !m_bus.canReadLine() && !started.hasExpired())
            m_bus.waitForReadyRead(100);
        if (!m_bus.canReadLine()) {
            m_problem = "no session bus";
            return false;
        }
        m_busAddress = QString::fromUtf8(m_bus.readLine()).trimmed();

        m_launcher.setProcessEnvironment(applicationEnvironment());
        m_launcher.setStandardOutputFile(QProcess::nullDevice());
        m_launcher.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
                         {QStringLiteral("--launch-immediately")});
        if (!m_launcher.waitForStarted(5000)) {
            m_problem = "at-spi2-core's bus launcher did not start";
            return false;
        }
        QDBusConnection probe = QDBusConnection::connectToBus(m_busAddress, QStringLiteral("bench-probe"));
        const QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            const QDBusMessage reply =
                probe.call(QDBusMessage::createMethodCall(
                               QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                               QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
                           QDBus::Block, 1000);
            if (reply.type() == QDBusMessage::ReplyMessage &&
                !reply.arguments().value(0).toString().isEmpty()) {
                qputenv("DBUS_SESSION_BUS_ADDRESS", m_busAddress.toUtf8());
                qunsetenv("AT_SPI_BUS_ADDRESS");
                qunsetenv("DISPLAY");
                return true;
            }
            QThread::msleep(50);
        }
        m_problem = "the accessibility bus did not come up";
        return false;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<zelmor::test::XvfbServer> m_xvfb;
    QProcess m_bus;
    QProcess m_launcher;
    QProcess m_window;
    QString m_display;
    QString m_busAddress;
    std::shared_ptr<platform::workspace::InMemoryWorkspaceBackend> m_workspace =
        platform::workspace::InMemoryWorkspaceBackend::install();
    std::shared_ptr<platform::windows::InMemoryWindowListBackend> m_windowList =
        std::make_shared<platform::windows::InMemoryWindowListBackend>();
    const char* m_problem = "";
    bool m_ready = false;
};

Desktop* desktop = nullptr;

// The median of many single round trips to the window's application.
double roundTripMilliseconds(pid_t pid)
{
    const platform::ax::Element application = platform::ax::Element::application(pid);
    (void)application.attributeValue(platform::ax::kAXTitleAttribute); // finds the application once
    QList<double> times;
    for (int i = 0; i < 201; ++i) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(application.attributeValue(platform::ax::kAXTitleAttribute));
        times << double(timer.nsecsElapsed()) / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

void BM_SampleThroughAtspi(benchmark::State& state)
{
    if (!desktop->ready()) {
        state.SkipWithError(desktop->problem());
        return;
    }
    const double roundTrip = roundTripMilliseconds(desktop->pid());
    const quint64 callsBefore = desktop->callCount();
    QElapsedTimer elapsed;
    elapsed.start();
    for (auto _ : state) {
        auto activity = ZRInfoExtractor::currentActivity();
        if (!activity || activity->details()->windowTitle() != windowTitle) {
            state.SkipWithError("the sample did not read the window's title");
            return;
        }
        ZRInfoExtractor::callInfoExtractorForActivity(*activity);
        benchmark::DoNotOptimize(activity->details()->windowTitle());
    }
    const double perSample = double(elapsed.nsecsElapsed()) / 1e6 / double(state.iterations());
    state.counters["elements"] = rows * 4 + 1;
    state.counters["round_trip_ms"] = roundTrip;
    state.counters["ratio"] = perSample / roundTrip;
    state.counters["calls"] = double(desktop->callCount() - callsBefore) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SampleThroughAtspi)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0) return runWindow(argc, argv);
    }
    // The sampler reads the tracker's settings; keep them out of the user's folders.
    QTemporaryDir home;
    qputenv("ZELMOR_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    Desktop up;
    desktop = &up;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
