#include "tracker/ZRInfoExtractor.h"

#include "components/legacy/ZRHelper.h"
#include "platform/accessibility/Element.h"
#include "platform/accessibility/Names.h"
#include "platform/accessibility/Value.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchOnce.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/windows/WindowList.h"
#include "platform/workspace/Workspace.h"
#include "shared/ZRActivity.h"
#include "tracker/AccessibilityStatistics.h"
#include "tracker/GeneralAccessibilityInfoExtractor.h"
#include "tracker/SamplerApplicationLists.h"
#include "tracker/accessibility/AXNodeToolbox.h"
#include "tracker/accessibility/AXUIElement.h"
#include "tracker/accessibility/AccessibilityNames.h"

#include <QFileInfo>
#include <QSizeF>

using platform::ax::Element;

namespace {

// A sheet's parent chain is climbed at most this far: an application that
// reports a cycle of sheets must not hold the sampling loop.
constexpr int maxSheetClimb = 99;

constexpr float defaultMessagingTimeout = 2.0f;

bool standardBool(const char* key)
{
    return platform::UserDefaults::standard()->boolValue(QLatin1String(key)).value_or(false);
}

// The entries of a standard-defaults array of strings; none when the key is
// unset or holds anything else (a non-string entry spoils the whole value).
std::optional<QStringList> standardStringArray(const char* key)
{
    const auto array = platform::UserDefaults::standard()->arrayValue(QLatin1String(key));
    if (!array) return std::nullopt;
    QStringList strings;
    for (const QVariant& entry : *array) {
        if (entry.typeId() != QMetaType::QString) return std::nullopt;
        strings << entry.toString();
    }
    return strings;
}

QSet<QString> withExtraList(QStringList builtIn, const char* extraKey)
{
    if (const auto extra = standardStringArray(extraKey)) builtIn += *extra;
    return QSet<QString>(builtIn.begin(), builtIn.end());
}

bool contains(const QSet<QString>& set, const std::optional<QString>& value)
{
    return value && set.contains(*value);
}

QList<QSizeF> screenSizes()
{
    QList<QSizeF> sizes;
    for (const QRectF& frame : platform::windows::WindowList::screenFrames())
        sizes << frame.size();
    return sizes;
}

// Exact, unlike QSizeF's fuzzy comparison: only a window that fills a screen
// counts.
bool matchesScreenSize(double width, double height, const QList<QSizeF>& sizes)
{
    for (const QSizeF& size : sizes)
        if (width == size.width() && height == size.height()) return true;
    return false;
}

// The window a sheet belongs to: its first ancestor that is no sheet.
std::optional<Element> outOfSheets(Element candidate)
{
    for (int step = 0;; ++step) {
        if (AXNodeToolbox::roleOfUIElement(candidate) != platform::ax::kAXSheetRole) return candidate;
        if (step == maxSheetClimb) return std::nullopt;
        const auto parent = AXNodeToolbox::parentOfUIElement(candidate);
        if (!parent) return std::nullopt;
        candidate = *parent;
    }
}

// The main window, then the focused one; sheets replaced by their windows;
// windows with an identifier listed once.
QList<Element> candidateWindows(const Element& application)
{
    QList<Element> candidates;
    for (const QString& attribute :
         {platform::ax::kAXMainWindowAttribute, platform::ax::kAXFocusedWindowAttribute})
        if (const auto window =
                AXUIElement::asElement(AXNodeToolbox::valueOfAttribute(attribute, application)))
            candidates << *window;

    QList<Element> kept;
    QSet<QString> keptIdentifiers;
    for (const Element& candidate : candidates) {
        const auto window = outOfSheets(candidate);
        if (!window) continue;
        const auto identifier =
            AXNodeToolbox::stringValueOfAttribute(platform::ax::kAXIdentifierAttribute, *window);
        if (identifier) {
            if (keptIdentifiers.contains(*identifier)) continue;
            keptIdentifiers.insert(*identifier);
        }
        kept << *window;
    }
    return kept;
}

void readThroughAccessibility(ZRActivity& activity, ZRActivityDetails& details, const QList<QSizeF>& sizes)
{
    auto& statistics = AccessibilityStatistics::shared();
    statistics.recordEnteredAccessibilityBranch();
    ZRInfoExtractor::configureGlobalMessagingTimeout();

    const Element application = Element::application(pid_t(activity.applicationProcessIdentifier()));
    if (application.isNull()) return;
    statistics.recordFetchedAccessibilityApplication();

    const QList<Element> windows = candidateWindows(application);
    const auto& bundleIdentifier = activity.applicationBundleIdentifier();
    if (windows.isEmpty()) {
        const auto error = application.attributeValue(platform::ax::kAXMainWindowAttribute).error;
        statistics.recordFailedWindowFetch(bundleIdentifier, error == platform::ax::Error::success
                                                                 ? std::nullopt
                                                                 : std::optional<qint64>(qint64(error)));
    } else if (!bundleIdentifier || !bundleIdentifier->contains(QLatin1String("Zelmor"))) {
        statistics.recordSuccessfulWindowFetch(platform::Clock::current().now());
    }

    activity.setAccessibilityWindows(windows);

    const bool isFinder = bundleIdentifier == QStringLiteral("com.apple.finder");
    for (const Element& window : windows) {
        if (!activity.isFullscreen())
            activity.setFullscreen(AXUIElement::boolean(window, AccessibilityNames::axFullScreenAttribute()));
        if (!activity.isFullscreen() && !isFinder) {
            const QSizeF size = AXNodeToolbox::sizeOfUIElement(window);
            if (matchesScreenSize(size.width(), size.height(), sizes)) activity.setFullscreen(true);
        }
        if (!details.windowTitle()) {
            if (const auto title =
                    AXNodeToolbox::stringValueOfAttribute(platform::ax::kAXTitleAttribute, window)) {
                details.setWindowTitle(*title);
                statistics.recordUsedAccessibility();
            }
        }
        if (!details.documentPath()) {
            if (const auto document =
                    AXNodeToolbox::stringValueOfAttribute(platform::ax::kAXDocumentAttribute, window)) {
                details.setDocumentPath(*document);
                statistics.recordUsedAccessibility();
            }
        }
    }

    GeneralAccessibilityInfoExtractor::extractAdditionalInformationFor(activity);
}

// The window server's names of the application's windows, for applications
// whose accessibility gave no title.
void readFromWindowList(ZRActivity& activity, ZRActivityDetails& details, const QList<QSizeF>& sizes)
{
    using platform::windows::WindowInfo;
    static const QString activityWindowPrefix = QStringLiteral("Activity window for");

    QList<WindowInfo> kept;
    for (WindowInfo& window :
         platform::windows::WindowList::onScreenWindows(platform::windows::DesktopElements::Exclude)) {
        if (window.ownerProcessIdentifier != activity.applicationProcessIdentifier()) continue;
        if (window.sharingState == platform::windows::WindowSharingState::None) continue;
        if (window.name && window.name->startsWith(activityWindowPrefix)) continue;
        kept << std::move(window);
    }

    if (!standardBool("ZRInfoExtractor_doNotPreferTitleOfRegularWindow")) {
        for (const WindowInfo& window : kept) {
            if (window.layer && *window.layer == 0 && window.name && !window.name->isEmpty()) {
                details.setWindowTitle(*window.name);
                break;
            }
        }
    }

    for (const WindowInfo& window : kept) {
        if (window.name && !window.name->isEmpty() && !details.windowTitle())
            details.setWindowTitle(*window.name);
        if (window.bounds && matchesScreenSize(window.bounds->width(), window.bounds->height(), sizes))
            activity.setFullscreen(true);
    }
}

} // namespace

std::shared_ptr<ZRActivity> ZRInfoExtractor::currentActivity()
{
    if (standardBool("ZRInfoExtractor_skipAllTracking")) return nullptr;

    const auto application = platform::workspace::Workspace::shared().frontmostApplication();
    if (!application) return nullptr;
    auto activity = std::make_shared<ZRActivity>(application);
    ZRActivityDetails& details = *activity->details();
    const auto& bundleIdentifier = activity->applicationBundleIdentifier();

    const auto& executable = activity->applicationExecutableURL();
    if (contains(alwaysIgnoredApplicationBundleIdentifiers(), bundleIdentifier) ||
        (executable && alwaysIgnoredExecutableNames().contains(QFileInfo(executable->path()).fileName()))) {
        AccessibilityStatistics::shared().recordAlwaysIgnoredApplication(bundleIdentifier);
        return nullptr;
    }

    if (!standardBool("ZRInfoExtractor_skipAccessibilityTracking") &&
        !contains(noWindowTitleApplicationBundleIdentifiers(), bundleIdentifier)) {
        const QList<QSizeF> sizes = screenSizes();

        static const QString braveWebApplicationPrefix = QStringLiteral("com.brave.Browser.app.");
        const bool skipAccessibility =
            !ZelmorLegacy::ZRHelper::accessibilityAvailable() ||
            contains(noAccessibilityApplicationBundleIdentifiers(), bundleIdentifier) ||
            (bundleIdentifier && (bundleIdentifier->startsWith(braveWebApplicationPrefix) ||
                                  GeneralAccessibilityInfoExtractor::linuxWebApplicationBrowser(
                                      *bundleIdentifier) == QStringLiteral("brave-")));
        if (!skipAccessibility) readThroughAccessibility(*activity, details, sizes);

        if (standardBool("ZRInfoExtractor_shouldRequestScreenCaptureAccess") &&
            !platform::windows::WindowList::screenCaptureAccessGranted())
            platform::windows::WindowList::requestScreenCaptureAccess();

        if (!details.windowTitle() && !standardBool("ZRInfoExtractor_skipWindowTitleExtraction"))
            readFromWindowList(*activity, details, sizes);
    }

    if (!standardBool("ZRInfoExtractor_skipTrackingPostprocessing")) AXWindowTitleCleanup(*activity);
    return activity;
}

QSet<QString> ZRInfoExtractor::noAccessibilityApplicationBundleIdentifiers()
{
    static const QSet<QString> identifiers = [] {
        if (const auto extra = standardStringArray("extraNoAccessibilityApplicationBundleIdentifiers"))
            return QSet<QString>(extra->begin(), extra->end());
        const QStringList builtIn = SamplerApplicationLists::identifiers(
            SamplerApplicationLists::noAccessibilityApplicationBundleIdentifiers());
        return QSet<QString>(builtIn.begin(), builtIn.end());
    }();
    return identifiers;
}

const QSet<QString>& ZRInfoExtractor::alwaysIgnoredApplicationBundleIdentifiers()
{
    static const QSet<QString> identifiers =
        withExtraList(SamplerApplicationLists::identifiers(
                          SamplerApplicationLists::alwaysIgnoredApplicationBundleIdentifiers()),
                      "extraAlwaysIgnoredApplicationBundleIdentifiers");
    return identifiers;
}

const QSet<QString>& ZRInfoExtractor::alwaysIgnoredExecutableNames()
{
    static const QSet<QString> names = withExtraList(
        SamplerApplicationLists::identifiers(SamplerApplicationLists::alwaysIgnoredExecutableNames()),
        "extraAlwaysIgnoredApplicationExecutableNames");
    return names;
}

const QSet<QString>& ZRInfoExtractor::noWindowTitleApplicationBundleIdentifiers()
{
    static const QSet<QString> identifiers =
        withExtraList(SamplerApplicationLists::identifiers(
                          SamplerApplicationLists::noWindowTitleApplicationBundleIdentifiers()),
                      "extraNoWindowTitleApplicationBundleIdentifiers");
    return identifiers;
}

ZelmorUI::InfoLoggerAccessibilityStatsProvider& ZRInfoExtractor::accessibilityStatsProvider()
{
    return AccessibilityStatistics::shared();
}

void ZRInfoExtractor::configureGlobalMessagingTimeout()
{
    static platform::DispatchOnce once;
    once([] {
        const Element systemWide = Element::systemWide();
        if (systemWide.isNull()) return;
        const QVariant value = platform::UserDefaults::standard()->object(
            QStringLiteral("ZRInfoExtractor_globalAccessibilityTimeout"));
        const bool isNumber = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong;
        systemWide.setMessagingTimeout(isNumber ? float(value.toDouble()) : defaultMessagingTimeout);
    });
}

const QList<QRegularExpression>& ZRInfoExtractor::makeTitleCleanupExpressions()
{
    static const QList<QRegularExpression> expressions{
        QRegularExpression(QStringLiteral("\\*$"), QRegularExpression::UseUnicodePropertiesOption),
        QRegularExpression(QStringLiteral("\\s?[-\u2013\u2014]\\s?Edited$"),
                           QRegularExpression::UseUnicodePropertiesOption),
        QRegularExpression(QStringLiteral("^Edited\\s?[-\u2013\u2014]\\s?"),
                           QRegularExpression::UseUnicodePropertiesOption),
    };
    return expressions;
}

const QRegularExpression& ZRInfoExtractor::mailDocumentTitleExpression()
{
    static const QRegularExpression expression(QStringLiteral("\\s?\\(\\d[^()]+\\)$"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    return expression;
}

void ZRInfoExtractor::AXWindowTitleCleanup(ZRActivity& activity)
{
    ZRActivityDetails* details = activity.details();
    if (!details) return;

    for (const QRegularExpression& expression : makeTitleCleanupExpressions()) {
        if (const auto& title = details->windowTitle())
            details->setWindowTitle(QString(*title).remove(expression));
        if (const auto& title = details->documentTitle())
            details->setDocumentTitle(QString(*title).remove(expression));
    }

    if (const auto& title = details->windowTitle()) {
        QString cleaned = *title;
        cleaned.remove(QChar(0x200E)).remove(QChar(0x200F));
        details->setWindowTitle(cleaned);
    }

    const auto& bundleIdentifier = activity.applicationBundleIdentifier();
    const bool isMailApplication = bundleIdentifier == QStringLiteral("com.apple.mail") ||
                                   bundleIdentifier == QStringLiteral("com.freron.MailMate");
    if (const auto& title = details->documentTitle(); isMailApplication && title)
        details->setDocumentTitle(QString(*title).remove(mailDocumentTitleExpression()));
}
