#include "tracker/GeneralAccessibilityInfoExtractor.h"

#include "components/database/ApplicationList.h"
#include "components/legacy/HelperPreferences.h"
#include "platform/accessibility/Names.h"
#include "platform/foundation/DispatchOnce.h"
#include "shared/ZRActivity.h"
#include "tracker/accessibility/AXNodeToolbox.h"
#include "tracker/accessibility/AXUIElement.h"

using platform::ax::Element;

#include <QRegularExpression>

namespace {

const QString& axModalAttribute()
{
    static const QString name = QStringLiteral("AXModal");
    return name;
}

bool readSwitchOnce(const char* key)
{
    return ZelmorLegacy::HelperPreferences::sharedInstance().getBool(QLatin1String(key)).value_or(true);
}

struct Switches {
    bool preferTitleOfOnlyNonModalWindow = true;
    bool fallBackToDocumentPathOfOnlyNonModalWindow = true;
    bool fallBackToOnlyDocumentPathAmongAllWindows = true;
};

const Switches& switches()
{
    static platform::DispatchOnce once;
    static Switches s;
    once([] {
        s.preferTitleOfOnlyNonModalWindow =
            readSwitchOnce("GeneralAccessibilityInfoExtractor_preferTitleOfOnlyNonModalWindow");
        s.fallBackToDocumentPathOfOnlyNonModalWindow =
            readSwitchOnce("GeneralAccessibilityInfoExtractor_fallBackToDocumentPathOfOnlyNonModalWindow");
        s.fallBackToOnlyDocumentPathAmongAllWindows =
            readSwitchOnce("GeneralAccessibilityInfoExtractor_fallBackToOnlyDocumentPathAmongAllWindows");
    });
    return s;
}

// The document window behind a modal dialog, and the only document of the
// application, for samples that have no document yet.
void readOtherWindowsOfApplication(const QList<Element>& candidates, ZRActivityDetails& details)
{
    if (candidates.isEmpty()) return;
    const auto application = AXNodeToolbox::parentOfUIElement(candidates.first());
    if (!application) return;
    const QList<Element> allWindows = AXUIElement::windows(*application);
    if (allWindows.isEmpty()) return;

    bool everyCandidateModal = true;
    for (const Element& candidate : candidates) {
        if (!AXUIElement::boolean(candidate, axModalAttribute())) {
            everyCandidateModal = false;
            break;
        }
    }
    if (everyCandidateModal) {
        QList<Element> nonModal;
        for (const Element& window : allWindows)
            if (!AXUIElement::boolean(window, axModalAttribute())) nonModal << window;
        if (nonModal.size() == 1) {
            const Element& window = nonModal.first();
            if (GeneralAccessibilityInfoExtractor::preferTitleOfOnlyNonModalWindow()) {
                const auto title =
                    AXNodeToolbox::stringValueOfAttribute(platform::ax::kAXTitleAttribute, window);
                if (title && !title->isEmpty()) details.setWindowTitle(*title);
            }
            if (GeneralAccessibilityInfoExtractor::fallBackToDocumentPathOfOnlyNonModalWindow()) {
                const auto document =
                    AXNodeToolbox::stringValueOfAttribute(platform::ax::kAXDocumentAttribute, window);
                if (document) details.setDocumentPath(*document);
            }
        }
    }

    if (!details.documentPath() &&
        GeneralAccessibilityInfoExtractor::fallBackToOnlyDocumentPathAmongAllWindows()) {
        QStringList documents;
        for (const Element& window : allWindows) {
            const auto document =
                AXNodeToolbox::stringValueOfAttribute(platform::ax::kAXDocumentAttribute, window);
            // An empty document string still counts as that window's document:
            // beside another one, neither is the only document.
            if (document) documents << *document;
        }
        if (documents.size() == 1) details.setDocumentPath(documents.first());
    }
}

// A save panel shown as a sheet: a sheet child of a candidate that holds the
// file-name field.
bool showsFileSheet(const QList<Element>& candidates)
{
    static const QString nameFieldLabel = QStringLiteral("nameFieldLabel");
    for (const Element& candidate : candidates) {
        for (const Element& child : AXUIElement::children(candidate)) {
            if (AXUIElement::role(child) != platform::ax::kAXSheetRole) continue;
            for (const Element& sheetChild : AXUIElement::children(child))
                if (AXUIElement::identifier(sheetChild) == nameFieldLabel) return true;
        }
    }
    return false;
}

bool isInstalledWebApplication(const QString& bundleIdentifier)
{
    for (const QString& prefix : GeneralAccessibilityInfoExtractor::webAppBundleIdentifierPrefixes())
        if (bundleIdentifier.startsWith(prefix)) return true;
    // Brave's are left out on Linux as they are everywhere (never read through accessibility).
    const auto browser = GeneralAccessibilityInfoExtractor::linuxWebApplicationBrowser(bundleIdentifier);
    return browser && *browser != QLatin1String("brave-");
}

// Such applications keep their window's real title in the top group, which
// carries it as both title and description.
void readWebApplicationTitle(const QList<Element>& candidates, ZRActivityDetails& details)
{
    for (const Element& candidate : candidates) {
        const auto group = firstElementWithRole(AXUIElement::children(candidate), platform::ax::kAXGroupRole);
        if (!group) continue;
        const auto title = AXUIElement::title(*group);
        if (title && !title->isEmpty() && title == AXUIElement::axDescription(*group)) {
            details.setWindowTitle(*title);
            return;
        }
    }
}

} // namespace

void GeneralAccessibilityInfoExtractor::extractAdditionalInformationFor(ZRActivity& activity)
{
    const auto& candidates = activity.accessibilityWindows();
    ZRActivityDetails* details = activity.details();
    if (!candidates || !details) return;

    if (!details->documentPath() && !details->pathComponents())
        readOtherWindowsOfApplication(*candidates, *details);

    if (showsFileSheet(*candidates)) activity.setHasFileSheet(true);

    const auto& bundleIdentifier = activity.applicationBundleIdentifier();
    if (!details->windowTitle() && bundleIdentifier && isInstalledWebApplication(*bundleIdentifier) &&
        !candidates->isEmpty())
        readWebApplicationTitle(*candidates, *details);
}

const QStringList& GeneralAccessibilityInfoExtractor::webAppBundleIdentifierPrefixes()
{
    static const QStringList prefixes = [] {
        QStringList list;
        for (const QString& identifier : ZelmorDatabase::ApplicationList::chromeBasedBrowserBundleIDs())
            if (!identifier.contains(QLatin1String("brave")))
                list << QString(identifier + QStringLiteral(".app."));
        return list;
    }();
    return prefixes;
}

std::optional<QString>
GeneralAccessibilityInfoExtractor::linuxWebApplicationBrowser(const QString& bundleIdentifier)
{
    static const QRegularExpression desktopEntry(
        QStringLiteral("^(chrome|msedge|brave|vivaldi)-[a-p]{32}-."));
    const QRegularExpressionMatch match = desktopEntry.match(bundleIdentifier);
    if (!match.hasMatch()) return std::nullopt;
    return QString(match.captured(1) + QLatin1Char('-'));
}

bool GeneralAccessibilityInfoExtractor::preferTitleOfOnlyNonModalWindow()
{
    return switches().preferTitleOfOnlyNonModalWindow;
}

bool GeneralAccessibilityInfoExtractor::fallBackToDocumentPathOfOnlyNonModalWindow()
{
    return switches().fallBackToDocumentPathOfOnlyNonModalWindow;
}

bool GeneralAccessibilityInfoExtractor::fallBackToOnlyDocumentPathAmongAllWindows()
{
    return switches().fallBackToOnlyDocumentPathAmongAllWindows;
}
