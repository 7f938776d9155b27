#include "service/InfoExtractorServiceMain.h"

#include "service/CrashReporter.h"
#include "service/InfoExtractorService.h"
#include "service/ServiceDelegate.h"
#include "service/ZRAppleScriptInfoExtractorRegistry.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/xpc/DetailServiceNames.h"
#include "platform/xpc/Listener.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <chrono>

namespace names = platform::xpc::detailService;

int infoExtractorServiceMain(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ZelmorInfoExtractorService"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("vantorex.info"));
    platform::log::install(QStringLiteral("ZelmorInfoExtractorService"));

    QCommandLineParser parser;
    const QCommandLineOption allowedCaller(QStringLiteral("allowed-caller"),
                                           QStringLiteral("A program that may call the service."),
                                           QStringLiteral("path"));
    parser.addOption(allowedCaller);
    parser.process(application);

    const QString serviceName = QString::fromLatin1(names::serviceName);
    platform::UserDefaults::setStandardDomainName(serviceName);
    const auto defaults = platform::UserDefaults::standard();
    defaults->registerDefaults({{QStringLiteral("NSApplicationCrashOnExceptions"), true},
                                {QStringLiteral("InfoExtractorService_idleExitInterval"), qint64(60)}});
    if (const auto seconds = defaults->doubleValue(QStringLiteral("InfoExtractorService_requestTimeout"));
        seconds && *seconds > 0 && *seconds < 3600)
        InfoExtractorService::setRequestTimeout(std::chrono::milliseconds(qint64(*seconds * 1000)));

    CrashReporter::Options crashOptions;
    crashOptions.tags.insert(QStringLiteral("bundle_identifier"), serviceName);
    CrashReporter::startIfAllowed(crashOptions);

    ZRAppleScriptInfoExtractorRegistry::registerExtractors();

    ServiceDelegate delegate(parser.values(allowedCaller));
    platform::xpc::Listener listener(serviceName, QString::fromLatin1(names::objectPath));
    listener.setDelegate(&delegate);
    if (!listener.resume()) return 1;

    const double idleSeconds =
        defaults->doubleValue(QStringLiteral("InfoExtractorService_idleExitInterval")).value_or(60.0);
    listener.setIdleTimeout(std::chrono::milliseconds(qint64(qMax(1.0, idleSeconds) * 1000)));
    QTimer leaving;
    leaving.setInterval(200);
    QObject::connect(&leaving, &QTimer::timeout, &application, [&listener] {
        if (listener.unansweredCallCount() == 0) QCoreApplication::quit();
    });
    QObject::connect(&listener, &platform::xpc::Listener::idle, &application, [&listener, &leaving] {
        // Give the name up first, so the bus starts a new instance for the next
        // caller, then answer what is still queued before leaving.
        listener.invalidate();
        leaving.start();
    });
    return QCoreApplication::exec();
}
