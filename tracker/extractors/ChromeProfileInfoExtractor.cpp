#include "tracker/extractors/ChromeProfileInfoExtractor.h"

#include "tracker/extractors/ExtractorIdentifiers.h"

#include "platform/accessibility/Names.h"
#include "shared/ZRActivity.h"
#include "tracker/accessibility/AXUIElement.h"

namespace {

using platform::ax::Element;

std::optional<Element> firstChildWithRole(const std::optional<Element>& element, const QString& role)
{
    if (!element) return std::nullopt;
    return firstElementWithRole(AXUIElement::children(*element), role);
}

// The avatar button sits in the toolbar exactly four groups below the window;
// a toolbar anywhere else is not the browser's own.
std::optional<Element> avatarButton(const Element& window)
{
    using namespace platform::ax;
    std::optional<Element> group = window;
    for (int level = 0; level < 4 && group; ++level)
        group = firstChildWithRole(group, kAXGroupRole);
    const auto toolbar = firstChildWithRole(group, kAXToolbarRole);
    if (!toolbar) return std::nullopt;
    static const QString avatarClass = QStringLiteral("AvatarToolbarButton");
    for (const Element& child : AXUIElement::children(*toolbar)) {
        const auto classes = AXUIElement::domClassList(child);
        if (classes && classes->contains(avatarClass)) return child;
    }
    return std::nullopt;
}

} // namespace

QStringList ChromeProfileInfoExtractor::bundleIdentifiers()
{
    return ExtractorIdentifiers::of(QLatin1StringView("ChromeProfileInfoExtractor"));
}

const QStringList& ChromeProfileInfoExtractor::privateWindowTitleSuffixes()
{
    static const QStringList suffixes{
        QStringLiteral(" (Incognito)"),
        QStringLiteral(" (anonym)"),
        QStringLiteral(" - Brave (Private)"),
        QStringLiteral(" - Brave (Privat)"),
    };
    return suffixes;
}

const QString& ChromeProfileInfoExtractor::profileSeparator()
{
    static const QString separator = QStringLiteral(" \u2013 ");
    return separator;
}

void ChromeProfileInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    if (ZRActivityDetails* details = activity.details(); details && details->windowTitle()) {
        const QString& title = *details->windowTitle();
        for (const QString& suffix : privateWindowTitleSuffixes()) {
            if (title.endsWith(suffix)) {
                details->setPrivateActivity(true);
                break;
            }
        }
    }

    const auto& windows = activity.accessibilityWindows();
    if (!windows || windows->isEmpty()) return;

    // The page's address, where the accessibility tree gives the selected
    // tab's document (AT-SPI does); elsewhere the detail service supplies it.
    if (ZRActivityDetails* details = activity.details(); details && !details->documentPath()) {
        for (const Element& window : *windows) {
            if (window.isNull()) continue;
            if (const auto address = AXUIElement::pageAddress(window)) {
                details->setDocumentPath(*address);
                break;
            }
        }
    }

    // Every window counts: the main and the focused window may both be listed,
    // and the suffix test below keeps a name from being added twice.
    for (const Element& window : *windows) {
        if (window.isNull()) continue;
        const auto button = avatarButton(window);
        if (!button) continue;
        const auto profile = AXUIElement::axDescription(*button);
        if (!profile || profile->isEmpty()) continue;

        ZRActivityDetails* details = activity.details();
        if (!details) continue;
        const auto& title = details->windowTitle();
        if (title && !title->isEmpty()) {
            if (!title->endsWith(*profile))
                details->setWindowTitle(QString(*title + profileSeparator() + *profile));
        } else {
            details->setWindowTitle(*profile);
        }
    }
}
