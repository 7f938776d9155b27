#include "service/ZRAppleScriptInfoExtractorRegistry.h"

#include "service/ApplicationBundle.h"
#include "service/ServiceWorkspace.h"
#include "service/ZRZelmorCustomInfoExtractor.h"
#include "service/extractors/ZRAirmailInfoExtractor.h"
#include "service/extractors/ZRBBEditInfoExtractor.h"
#include "service/extractors/ZRChromeInfoExtractor.h"
#include "service/extractors/ZRCodaInfoExtractor.h"
#include "service/extractors/ZRDevonThinkInfoExtractor.h"
#include "service/extractors/ZRFinderInfoExtractor.h"
#include "service/extractors/ZRLegacySafariInfoExtractor.h"
#include "service/extractors/ZRMailInfoExtractor.h"
#include "service/extractors/ZRMarsEditInfoExtractor.h"
#include "service/extractors/ZROfficeInfoExtractor.h"
#include "service/extractors/ZROrionInfoExtractor.h"
#include "service/extractors/ZROutlookInfoExtractor.h"
#include "service/extractors/ZRPostboxInfoExtractor.h"
#include "service/extractors/ZRSigmaOSInfoExtractor.h"
#include "service/extractors/ZRSparkInfoExtractor.h"
#include "service/extractors/ZRWindowTitleInfoExtractor.h"
#include "shared/ZRActivity.h"

#include "platform/appleevents/AppleEvent.h"
#include "platform/appleevents/TargetDescriptor.h"
#include "platform/foundation/DispatchOnce.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/DispatchSemaphore.h"
#include "platform/foundation/Log.h"

#include <QHash>
#include <QMutex>
#include <QSet>

#include <atomic>
#include <exception>

namespace ae = platform::appleevents;

namespace {

// The class that records consent itself, so the registry leaves it alone.
const QString chromeExtractorClassName = QStringLiteral("ZRChromeInfoExtractor");

QHash<QString, const ZRAppleScriptInfoExtractor*>* extractorClassesByBundleIdentifier = nullptr;
QSet<QString>* probedBundleIdentifiers = nullptr;

QMutex registryLock;
bool consentQueryInFlight = false;

QSet<QString>& probed()
{
    if (!probedBundleIdentifiers) probedBundleIdentifiers = new QSet<QString>();
    return *probedBundleIdentifiers;
}

void runExtractor(const ZRAppleScriptInfoExtractor& extractor, ZRActivity& activity)
{
    extractor.writeDetailsForActivity(activity);
    if (extractor.className != chromeExtractorClassName)
        ZRAppleScriptInfoExtractorRegistry::recordAutomationConsentForActivity(activity);
}

bool isOptInValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::LongLong:
    case QMetaType::Int:
        return value.toLongLong() == 1;
    case QMetaType::Double:
        return value.toDouble() == 1.0;
    default:
        return false;
    }
}

ZRAutomationConsentState consentStateFor(int status)
{
    switch (status) {
    case ae::errors::noError:
        return ZRAutomationConsentState::granted;
    case ae::errors::wouldRequireConsent:
        return ZRAutomationConsentState::requiresConsent;
    case ae::errors::notPermitted:
        return ZRAutomationConsentState::denied;
    default:
        return ZRAutomationConsentState::failed;
    }
}

// The identifiers an extractor class serves, as its class-load registration would.
template <typename Extractor> void registerExtractorClass()
{
    for (const QString& bundleIdentifier : Extractor::bundleIdentifiers())
        ZRAppleScriptInfoExtractorRegistry::addApplicationInfoExtractor(&Extractor::extractorClass(),
                                                                        bundleIdentifier);
}

} // namespace

void ZRAppleScriptInfoExtractorRegistry::registerExtractors()
{
    static platform::DispatchOnce once;
    once([] {
        ZRZelmorCustomInfoExtractor::load();
        registerExtractorClass<ZRChromeInfoExtractor>();
        registerExtractorClass<ZRLegacySafariInfoExtractor>();
        registerExtractorClass<ZROrionInfoExtractor>();
        registerExtractorClass<ZRSigmaOSInfoExtractor>();
        registerExtractorClass<ZRWindowTitleInfoExtractor>();
        registerExtractorClass<ZRMailInfoExtractor>();
        registerExtractorClass<ZROutlookInfoExtractor>();
        registerExtractorClass<ZRPostboxInfoExtractor>();
        registerExtractorClass<ZRAirmailInfoExtractor>();
        registerExtractorClass<ZRSparkInfoExtractor>();
        registerExtractorClass<ZROfficeInfoExtractor>();
        registerExtractorClass<ZRDevonThinkInfoExtractor>();
        registerExtractorClass<ZRMarsEditInfoExtractor>();
        registerExtractorClass<ZRBBEditInfoExtractor>();
        registerExtractorClass<ZRCodaInfoExtractor>();
        registerExtractorClass<ZRFinderInfoExtractor>();
    });
}

void ZRAppleScriptInfoExtractorRegistry::addApplicationInfoExtractor(
    const ZRAppleScriptInfoExtractor* extractorClass, const QString& bundleIdentifier)
{
    if (!extractorClass || !extractorClass->writeDetailsForActivity || bundleIdentifier.isEmpty()) return;
    if (!extractorClassesByBundleIdentifier)
        extractorClassesByBundleIdentifier = new QHash<QString, const ZRAppleScriptInfoExtractor*>();
    extractorClassesByBundleIdentifier->insert(bundleIdentifier, extractorClass);
}

const ZRAppleScriptInfoExtractor*
ZRAppleScriptInfoExtractorRegistry::extractorForBundleIdentifier(const QString& bundleIdentifier)
{
    if (!extractorClassesByBundleIdentifier) return nullptr;
    return extractorClassesByBundleIdentifier->value(bundleIdentifier, nullptr);
}

std::optional<QUrl> ZRAppleScriptInfoExtractorRegistry::bundleURLFromExecutable(const QUrl& executableURL)
{
    QUrl url = executableURL;
    for (int step = 0; step < 21; ++step) {
        QString path = url.path();
        if (path.isEmpty()) return std::nullopt;
        while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
            path.chop(1);
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        const QString last = path == QLatin1String("/") ? path : path.mid(slash + 1);
        if (last == QLatin1String("/")) return std::nullopt;
        const QString absolute = url.toString();
        if (absolute.startsWith(QLatin1String("..")) || absolute.startsWith(QLatin1String("/..")))
            return std::nullopt;
        if (last.endsWith(QLatin1String(".app"))) return url;
        if (slash < 0) return std::nullopt; // no parent can be made
        url.setPath(slash == 0 ? QStringLiteral("/") : path.left(slash));
    }
    return std::nullopt;
}

void ZRAppleScriptInfoExtractorRegistry::callInfoExtractorForActivity(ZRActivity& activity)
{
    ZRActivityDetails* details = activity.details();
    const auto bundleIdentifier = activity.applicationBundleIdentifier();
    if (!bundleIdentifier || bundleIdentifier->isEmpty() || !details) return;

    if (const ZRAppleScriptInfoExtractor* extractor = extractorForBundleIdentifier(*bundleIdentifier)) {
        runExtractor(*extractor, activity);
        return;
    }
    if (probed().contains(*bundleIdentifier)) {
        details->setNoInfoExtractorFound(true);
        return;
    }
    probed().insert(*bundleIdentifier);

    std::optional<QUrl> bundleURL;
    if (const auto executable = activity.applicationExecutableURL())
        bundleURL = bundleURLFromExecutable(*executable);
    if (!bundleURL) bundleURL = ServiceWorkspace::shared()->urlForApplication(*bundleIdentifier);
    if (!bundleURL || !bundleURL->isLocalFile()) {
        details->setNoInfoExtractorFound(true);
        return;
    }

    bool optedIn = false;
    try {
        const auto bundle = ApplicationBundle::open(*bundleURL);
        optedIn = bundle && isOptInValue(bundle->objectForInfoDictionaryKey(QString::fromLatin1(optInKey)));
        if (optedIn)
            addApplicationInfoExtractor(&ZRZelmorCustomInfoExtractor::extractorClass(), *bundleIdentifier);
    } catch (const std::exception& error) {
        qCWarning(lcZelmor) << "Reading the bundle of" << *bundleIdentifier << "failed:" << error.what();
        optedIn = false;
    }
    if (!optedIn) {
        details->setNoInfoExtractorFound(true);
        return;
    }
    runExtractor(ZRZelmorCustomInfoExtractor::extractorClass(), activity);
}

ZRAutomationConsentState
ZRAppleScriptInfoExtractorRegistry::automationConsentForBundleIdentifier(const QString& bundleIdentifier,
                                                                         bool promptIfNeeded)
{
    {
        QMutexLocker locker(&registryLock);
        if (consentQueryInFlight) return ZRAutomationConsentState::unknown;
        consentQueryInFlight = true;
    }
    struct Query {
        std::atomic<ZRAutomationConsentState> answer{ZRAutomationConsentState::failed};
        platform::DispatchSemaphore done;
    };
    auto query = std::make_shared<Query>();
    platform::DispatchQueue::global().async([query, bundleIdentifier, promptIfNeeded] {
        ZRAutomationConsentState answer = ZRAutomationConsentState::failed;
        if (const auto target =
                ae::TargetDescriptor::create(ae::typeApplicationBundleID, bundleIdentifier.toUtf8())) {
            answer = consentStateFor(ae::determinePermissionToAutomateTarget(
                *target, ae::typeWildCard, ae::typeWildCard, promptIfNeeded));
        }
        query->answer.store(answer);
        {
            QMutexLocker locker(&registryLock);
            consentQueryInFlight = false;
        }
        query->done.signal();
    });
    if (!query->done.wait(consentWait)) return ZRAutomationConsentState::timedOut;
    return query->answer.load();
}

void ZRAppleScriptInfoExtractorRegistry::recordAutomationConsentForActivity(ZRActivity& activity)
{
    ZRActivityDetails* details = activity.details();
    const auto bundleIdentifier = activity.applicationBundleIdentifier();
    if (!details || details->automationConsentState() != ZRAutomationConsentState::unknown ||
        !bundleIdentifier)
        return;
    details->setAutomationConsentState(automationConsentForBundleIdentifier(*bundleIdentifier, false));
}

bool ZRAppleScriptInfoExtractorRegistry::isConsentQueryInFlight()
{
    QMutexLocker locker(&registryLock);
    return consentQueryInFlight;
}

void ZRAppleScriptInfoExtractorRegistry::resetForTesting()
{
    delete extractorClassesByBundleIdentifier;
    extractorClassesByBundleIdentifier = nullptr;
    delete probedBundleIdentifiers;
    probedBundleIdentifiers = nullptr;
}
