#include "tracker/accessibility/ElementListOperations.h"

#include "tracker/accessibility/AXUIElement.h"

using platform::ax::Element;

QStringList values(const QList<Element>& of)
{
    QStringList result;
    for (const Element& element : of)
        if (auto value = AXUIElement::value(element)) result << *value;
    return result;
}

std::optional<Element> lastElementWithRole(const QList<Element>& elements, const QString& role)
{
    for (auto it = elements.crbegin(); it != elements.crend(); ++it)
        if (AXUIElement::role(*it) == role) return *it;
    return std::nullopt;
}

std::optional<Element> firstElementWithDOMIdentifier(const QList<Element>& elements,
                                                     const QString& domIdentifier)
{
    for (const Element& element : elements)
        if (AXUIElement::domIdentifier(element) == domIdentifier) return element;
    return std::nullopt;
}

std::optional<Element> firstElementWithRole(const QList<Element>& elements, const QString& role,
                                            const QString& subrole)
{
    for (const Element& element : elements)
        if (AXUIElement::role(element) == role && AXUIElement::subrole(element) == subrole) return element;
    return std::nullopt;
}

std::optional<Element> firstChildWithRole(const std::optional<Element>& element, const QString& role)
{
    if (!element) return std::nullopt;
    return firstElementWithRole(AXUIElement::children(*element), role);
}

std::optional<Element> childAtIndex(const std::optional<Element>& element, qsizetype index)
{
    if (!element || index < 0) return std::nullopt;
    const QList<Element> children = AXUIElement::children(*element);
    if (index >= children.size()) return std::nullopt;
    return children.at(index);
}

QList<Element> elementsWithRole(const QList<Element>& elements, const QString& role)
{
    QList<Element> result;
    for (const Element& element : elements)
        if (AXUIElement::role(element) == role) result << element;
    return result;
}
