#include "tracker/extractors/NewOutlookInfoExtractor.h"

#include "tracker/extractors/ExtractorIdentifiers.h"

#include "components/legacy/StringFunctions.h"
#include "platform/accessibility/Names.h"
#include "shared/ZRActivity.h"
#include "tracker/accessibility/AXNodeToolbox.h"
#include "tracker/accessibility/AXUIElement.h"
#include "tracker/accessibility/AccessibilityNames.h"
#include "tracker/accessibility/ElementListOperations.h"

#include <QCoreApplication>

#include <algorithm>

using namespace platform::ax;

namespace {

const QString kAXImageRole = QStringLiteral("AXImage");

// A folder hierarchy deeper than this is taken for a cycle of AXDisclosedByRow
// links, which would otherwise never end.
constexpr int maxDisclosureSteps = 99;

std::optional<QString> usable(const std::optional<QString>& text)
{
    if (text && !text->isEmpty()) return text;
    return std::nullopt;
}

std::optional<QString> valueOf(const std::optional<Element>& element)
{
    return element ? AXUIElement::value(*element) : std::nullopt;
}

QStringList joined(QStringList components, const std::optional<QString>& sender,
                   const std::optional<QString>& subject)
{
    if (usable(sender)) components << *sender;
    if (usable(subject)) components << *subject;
    return components;
}

// A message open in a window of its own.
QStringList messageWindowComponents(const QList<Element>& items)
{
    std::optional<QString> sender;
    std::optional<QString> subject;
    if (!items.isEmpty() && AXUIElement::role(items.first()) == kAXGroupRole) {
        const Element& group = items.first();
        sender = valueOf(firstChildWithRole(
            firstChildWithRole(firstChildWithRole(group, kAXScrollAreaRole), kAXStaticTextRole),
            kAXButtonRole));
        subject = valueOf(firstChildWithRole(group, kAXStaticTextRole));
    } else {
        sender = valueOf(firstChildWithRole(
            firstChildWithRole(firstElementWithRole(items, kAXScrollAreaRole), kAXTextFieldRole),
            kAXStaticTextRole));
        subject = valueOf(firstElementWithRole(items, kAXTextFieldRole));
    }
    return joined({}, sender, subject);
}

// The selected folder and the folders that hold it, outermost first.
QStringList folderPath(const QList<Element>& items)
{
    const auto outline = firstChildWithRole(firstElementWithRole(items, kAXScrollAreaRole), kAXOutlineRole);
    if (!outline) return {};
    const QList<Element> selected = AXUIElement::selectedRows(*outline);
    if (selected.size() != 1) return {};

    QStringList path;
    std::optional<Element> row = selected.first();
    for (int step = 0; row; ++step) {
        if (const auto cell = firstChildWithRole(*row, kAXCellRole)) {
            for (const Element& text : AXUIElement::allChildren(AXUIElement::children(*cell))) {
                const auto role = AXUIElement::role(text);
                if (role != kAXStaticTextRole && role != kAXTextFieldRole) continue;
                if (const auto name = usable(AXUIElement::value(text))) path << *name;
                break;
            }
        }
        if (step == maxDisclosureSteps) break;
        row = AXUIElement::asElement(AXNodeToolbox::valueOfAttribute(kAXDisclosedByRowAttribute, *row));
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// The main window: folder list, message list and reading pane.
QStringList mainWindowComponents(const QList<Element>& items)
{
    const QStringList folders = folderPath(items);
    const auto list = firstElementWithRole(items, kAXSplitGroupRole);
    if (!list) return folders;

    // The list's children and their roles are read once for all three steps.
    struct Child {
        Element element;
        std::optional<QString> role;
    };
    QList<Child> children;
    for (const Element& child : AXUIElement::children(*list))
        children.append({child, AXUIElement::role(child)});
    const auto firstChild = [&children](const QString& role) -> std::optional<Element> {
        for (const Child& child : children)
            if (child.role == role) return child.element;
        return std::nullopt;
    };
    QList<Element> groups;
    for (const Child& child : children)
        if (child.role == kAXGroupRole) groups << child.element;

    std::optional<QString> sender;
    std::optional<QString> subject;

    // The selected message of the list.
    if (!groups.isEmpty()) {
        const auto table =
            firstChildWithRole(firstChildWithRole(groups.first(), kAXScrollAreaRole), kAXTableRole);
        const QList<Element> rows = table ? AXUIElement::selectedRows(*table) : QList<Element>();
        const auto cell = rows.isEmpty() ? std::nullopt : firstChildWithRole(rows.first(), kAXCellRole);
        if (cell) {
            if (const auto description = AXUIElement::axDescription(*cell)) {
                const auto match = ZelmorLegacy::firstMatch(
                    *description, NewOutlookInfoExtractor::subjectAndSenderExpression());
                if (match) {
                    subject = usable(match->captured(1));
                    sender = usable(match->captured(2));
                }
            }
            if (!sender) {
                const auto image = firstChildWithRole(*cell, kAXImageRole);
                sender = usable(image ? AXUIElement::title(*image) : std::nullopt);
            }
        }
        if (sender && subject) return joined(folders, sender, subject);
    }

    // A message being written in the main window.
    const auto listScrollArea = firstChild(kAXScrollAreaRole);
    if (!sender && firstChild(AccessibilityNames::axPopUpButtonRole())) {
        sender = usable(valueOf(
            firstChildWithRole(firstChildWithRole(listScrollArea, kAXTextFieldRole), kAXStaticTextRole)));
        if (!subject) subject = usable(valueOf(firstChild(kAXTextFieldRole)));
        if (sender && subject) return joined(folders, sender, subject);
    }

    // The reading pane.
    if (groups.size() >= 2) {
        const QList<Element> pane = AXUIElement::children(groups.at(1));
        if (!sender) {
            const bool reverse = listScrollArea && firstChildWithRole(listScrollArea, kAXButtonRole);
            const auto paneScrollArea = firstElementWithRole(pane, kAXScrollAreaRole);
            QList<Element> texts = paneScrollArea ? AXUIElement::children(*paneScrollArea) : QList<Element>();
            if (reverse) std::reverse(texts.begin(), texts.end());
            sender = usable(
                valueOf(firstChildWithRole(firstElementWithRole(texts, kAXStaticTextRole), kAXButtonRole)));
        }
        if (!subject) subject = usable(valueOf(firstElementWithRole(pane, kAXStaticTextRole)));
    }
    return joined(folders, sender, subject);
}

} // namespace

QStringList NewOutlookInfoExtractor::bundleIdentifiers()
{
    return ExtractorIdentifiers::of(QLatin1StringView("NewOutlookInfoExtractor"));
}

const QRegularExpression& NewOutlookInfoExtractor::subjectAndSenderExpression()
{
    static const QRegularExpression expression = [] {
        const QString pattern = QCoreApplication::translate(
            "NewOutlookInfoExtractor", "Subject: (.+), Sender: ([^,]+),",
            "Regular expression for extracting subject and sender from Outlook message summary rows. Please "
            "replace 'Subject' with the equivalent form label that an email client would display in your "
            "language; likewise for 'Sender'.");
        QRegularExpression compiled = ZelmorLegacy::regularExpression(pattern);
        if (!compiled.isValid())
            qFatal("%s: the subject and sender expression \"%s\" does not compile: %s", __FILE__,
                   qUtf8Printable(pattern), qUtf8Printable(compiled.errorString()));
        return compiled;
    }();
    return expression;
}

void NewOutlookInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    const auto& windows = activity.accessibilityWindows();
    if (!windows) return;
    for (const Element& window : *windows) {
        const auto outer = firstChildWithRole(window, kAXSplitGroupRole);
        if (!outer) continue;
        const auto inner = firstChildWithRole(outer, kAXSplitGroupRole);
        const QStringList components = inner ? mainWindowComponents(AXUIElement::children(*inner))
                                             : messageWindowComponents(AXUIElement::children(*outer));
        if (components.isEmpty()) continue;
        if (ZRActivityDetails* details = activity.details()) details->setPathComponents(components);
        return;
    }
}
