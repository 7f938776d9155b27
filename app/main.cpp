// The main application Zelmor: one instance per user; a later start hands its
// links and files to the running one and leaves.

#include "app/shell/AppDelegate.h"
#include "app/shell/links/ApplicationScriptingService.h"
#include "app/shell/links/GetURLCommand.h"

#include "components/legacy/ZRHelper.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/SingleInstance.h"
#include "platform/windows/DisplaySession.h"

#include <QApplication>
#include <QDir>

namespace {

// Qt would try its default X11 platform even in a Wayland session without an
// X server; the session's own platform goes first, the other after it.
void startOnTheSessionsPlatform()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
    const QByteArray platforms = platform::windows::DisplaySession::qtPlatforms();
    if (!platforms.isEmpty()) qputenv("QT_QPA_PLATFORM", platforms);
}

// For trying the program in a sandboxed home (ZELMOR_HOME set): a stand-in takes
// the tracker's place, so that no real tracker starts recording from there.
void useStandInTrackerInSandbox()
{
    const QString standIn = qEnvironmentVariable("ZELMOR_TEST_HELPER_PROGRAM");
    if (standIn.isEmpty() || qEnvironmentVariableIsEmpty("ZELMOR_HOME")) return;
    ZelmorLegacy::ZRHelper::setHelperExecutablePath(standIn);
}

} // namespace

int main(int argc, char** argv)
{
    startOnTheSessionsPlatform();
    QApplication qtApplication(argc, argv);
    QCoreApplication::setOrganizationDomain(QStringLiteral("vantorex.info"));
    QCoreApplication::setApplicationName(QStringLiteral("Zelmor"));
    QGuiApplication::setDesktopFileName(QStringLiteral("info.vantorex.Zelmor2"));
    platform::UserDefaults::setStandardDomainName(QStringLiteral("info.vantorex.Zelmor2"));

    useStandInTrackerInSandbox();

    const QStringList arguments = QCoreApplication::arguments().mid(1);
    platform::ui::SingleInstance instance(QStringLiteral("Zelmor"));
    if (!instance.listen()) return instance.handOver(arguments, QDir::currentPath());

    platform::ui::Application application;
    ApplicationScriptingService scripting;
    AppDelegate::Seams seams = AppDelegate::Seams::system();
    seams.handleURLString = &GetURLCommand::handleURLString;
    seams.registerScriptingInterface = [&scripting] { scripting.registerOnSessionBus(); };
    AppDelegate delegate(std::move(seams));
    application.setDelegate(&delegate);
    delegate.setInstanceServer(&instance);
    delegate.setLaunchMessage(
        platform::ui::SingleInstance::messageFromArguments(arguments, QDir::currentPath()));
    delegate.awakeFromNib();
    return application.run();
}
