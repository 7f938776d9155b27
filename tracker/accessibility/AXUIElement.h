#pragma once

#include "platform/accessibility/Element.h"
#include "platform/accessibility/Value.h"
#include "platform/workspace/RunningApplication.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ZRActivity;

// Typed operations on accessibility elements: getters for the attributes the
// extractors read, element lists, the bounded descendant search, web-area
// lookup, enhanced accessibility for browser-engine applications, and the
// element texts of the diagnostics dump. Like AXNodeToolbox, nothing here
// reports an error: failures give an absent value, an empty list or false.
namespace AXUIElement {

using Element = platform::ax::Element;
using Elements = QList<platform::ax::Element>;

// Depth limit of the searches: HelperPreferences "AXUIElement_maxRecursionLevel",
// 10 when unset; read once per process.
int maxRecursionLevel();
// HelperPreferences "fakeVoiceOverEnabled_shouldSetManualAccessibility", false
// when unset; read once per process.
bool fakeVoiceOverManualAccessibilityEnabled();
// Forgets the two settings read once, so tests can try other values.
void resetProcessWideSettingsForTesting();

// Called where the user is told that advanced accessibility tracking is on
// (the hint belongs to the user-interface component, which sets it).
void setAdvancedAccessibilityHintHandler(std::function<void()> enqueueForNotification);

Elements elements(const Element& element, const QString& forAttribute);
std::optional<QString> string(const Element& element, const QString& forAttribute);
std::optional<QString> nsString(const Element& element, const QString& forAttribute);
bool boolean(const Element& element, const QString& forAttribute);
std::optional<Element> asElement(const std::optional<platform::ax::Value>& value);

Elements children(const Element& element);
Elements windows(const Element& element);
Elements selectedRows(const Element& element);
Elements childrenInNavigationOrder(const Element& element);
std::optional<QString> role(const Element& element);
std::optional<QString> subrole(const Element& element);
std::optional<QString> identifier(const Element& element);
std::optional<QString> title(const Element& element);
// AXValue when it is a string; a number or any other type counts as absent.
std::optional<QString> value(const Element& element);
std::optional<QString> axDescription(const Element& element);
std::optional<QString> help(const Element& element);
std::optional<QString> roleDescription(const Element& element);
std::optional<QString> document(const Element& element);
// The address of the page a browser window shows: the window's AXDocument
// (through AT-SPI the document of its selected tab) unless that is one of the
// browser's own interface documents.
std::optional<QString> pageAddress(const Element& window);
std::optional<QString> domIdentifier(const Element& element);
std::optional<QStringList> domClassList(const Element& element);
bool isFocused(const Element& element);
bool isEnhancedUserInterfaceEnabled(const Element& element);
std::optional<Element> parent(const Element& element);
bool isWebArea(const Element& element);

// The AXChildren of each element, concatenated in order.
Elements allChildren(const Elements& of);

// The first element, depth first in pre-order, that the predicate accepts,
// testing the start element at `level` and going no deeper than
// maxRecursionLevel(). The predicate runs at most once per element.
std::optional<Element> searchDescendants(const Element& element, int level,
                                         const std::function<bool(const Element&)>& predicate);
// Follows first children down to the element whose AXDOMIdentifier is
// "app-container", within the depth limit.
std::optional<Element> findAppContainer(const Element& element, int level);

// The web areas of a window: those inside its scroll areas, else the one found
// by probing the point probeOffset right of and below the window's top-left
// corner and climbing at most 99 ancestors from there. With an activity given,
// fills its window title (when it has none) from the first titled web area.
Elements webAreas(const Element& window, ZRActivity* activity, QPointF probeOffset);

// Turns on enhanced accessibility in a browser-engine application, when
// HelperPreferences advancedAccessibilityTrackingEnabled is on.
void enableAdvancedAccessibility(const Element& application, const QString& bundleIdentifier,
                                 bool writeVoiceOverDefault);
void setEnhancedUserInterfaceIfNeeded(const Element& application, bool changed);

// One line describing an element, and the element with its whole subtree.
QString shortDescription(const Element& element);
QString treeDescription(const Element& element);

} // namespace AXUIElement

// On element lists: the first element whose AXRole is exactly the role.
std::optional<platform::ax::Element> firstElementWithRole(const QList<platform::ax::Element>& elements,
                                                          const QString& role);

// The non-empty window titles of each application, application by application,
// window by window.
QStringList windowTitles(const QList<platform::workspace::RunningApplicationHandle>& ofApplications);
