#include "tracker/extractors/MailWritingInfoExtractor.h"

#include "tracker/extractors/ExtractorIdentifiers.h"

#include "platform/accessibility/Names.h"
#include "shared/ZRActivity.h"
#include "tracker/accessibility/AXUIElement.h"
#include "tracker/accessibility/AccessibilityNames.h"
#include "tracker/accessibility/ElementListOperations.h"

#include <QCoreApplication>

using namespace platform::ax;

namespace {

// Puts the argument in place of the first "%@" of a translated format, the way
// a one-argument format does; a translation without one is used as it is.
QString formatted(const QString& format, const QString& argument)
{
    const qsizetype at = format.indexOf(QLatin1String("%@"));
    if (at < 0) return format;
    return QString(format.left(at) + argument + format.mid(at + 2));
}

QString senderComponent(const QString& sender)
{
    return formatted(
        QCoreApplication::translate(
            "MailWritingInfoExtractor", "From: %@",
            "Description of an e-mail's sender, e.g. “From: jane@example.com”. %@ is the sender."),
        sender);
}

QString recipientsComponent(const QString& recipients)
{
    return formatted(QCoreApplication::translate("MailWritingInfoExtractor", "To: %@",
                                                 "Description of an e-mail's recipients, e.g. “To: "
                                                 "jane@example.com, joe@example.com”. %@ is the recipients."),
                     recipients);
}

// The components of one compose window, or none when it is no compose window.
QStringList composeComponents(const Element& window)
{
    QList<Element> items = AXUIElement::children(window);
    if (!items.isEmpty() && AXUIElement::role(items.first()) == kAXSplitGroupRole)
        items = AXUIElement::children(items.first());
    if (items.size() < 3) return {};

    QList<std::optional<QString>> roles;
    for (const Element& item : items)
        roles << AXUIElement::role(item);
    const auto label = AXUIElement::value(items.at(0));
    if (roles.at(0) != kAXStaticTextRole || !label || !label->contains(QLatin1Char(':'))) return {};
    if (roles.at(1) != kAXTextFieldRole) return {};

    QList<Element> popUpButtons;
    QList<Element> textFields;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (roles.at(i) == AccessibilityNames::axPopUpButtonRole()) popUpButtons << items.at(i);
        if (roles.at(i) == kAXTextFieldRole) textFields << items.at(i);
    }

    QStringList components;
    for (const Element& button : popUpButtons) {
        const auto sender = AXUIElement::value(button);
        if (sender && sender->contains(QLatin1Char('@'))) {
            components << senderComponent(*sender);
            break;
        }
    }
    if (!textFields.isEmpty()) {
        QList<Element> tokens;
        for (const Element& child : AXUIElement::children(textFields.first()))
            if (AXUIElement::subrole(child) == AccessibilityNames::axTextAttachmentRole()) tokens << child;
        QStringList recipients = values(tokens);
        recipients.removeAll(QString());
        components << recipientsComponent(recipients.join(QStringLiteral(", ")));

        const auto subject = AXUIElement::value(textFields.last());
        if (subject && !subject->isEmpty()) components << *subject;
    }
    return components;
}

} // namespace

QStringList MailWritingInfoExtractor::bundleIdentifiers()
{
    return ExtractorIdentifiers::of(QLatin1StringView("MailWritingInfoExtractor"));
}

void MailWritingInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    const auto& windows = activity.accessibilityWindows();
    if (!windows) return;
    for (const Element& window : *windows) {
        const QStringList components = composeComponents(window);
        if (components.isEmpty()) continue;
        if (ZRActivityDetails* details = activity.details()) details->setPathComponents(components);
        return;
    }
}
