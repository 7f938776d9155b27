// The tracker ZelmorHelper: a tray agent that records what is in front.

#include "tracker/ZRHelperAppDelegate.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qtApplication(argc, argv);
    QCoreApplication::setOrganizationDomain(QStringLiteral("vantorex.info"));
    QCoreApplication::setApplicationName(QStringLiteral("ZelmorHelper"));
    platform::UserDefaults::setStandardDomainName(QStringLiteral("info.vantorex.ZelmorHelper"));

    platform::ui::Application application;
    ZRHelperAppDelegate delegate;
    application.setDelegate(&delegate);
    delegate.awakeFromNib(QCoreApplication::arguments());
    return application.run();
}
