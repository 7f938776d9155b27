#pragma once

#include "platform/accessibility/Element.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ZRActivity;

// Final Cut Pro: the selected entries of the two outlines in the upper pane of
// the main window (library and event, say), each with the entries that contain
// it, become the sample's path components.
class FinalCutInfoExtractor {
public:
    FinalCutInfoExtractor() = delete;

    static QStringList bundleIdentifiers();
    static void writeDetailsForActivity(ZRActivity& activity);

    // The text of an outline row or of a part of one: the first text field's
    // or the first static text's non-empty value, else the text of the first
    // cell, else that of the first group.
    static std::optional<QString> outlineRowText(const platform::ax::Element& element);
    // outlineRowText of each element that has one, in order.
    static QStringList outlineRowTexts(const QList<platform::ax::Element>& of);
    // The row and the rows that disclose it, outermost first. Follows at most
    // 99 AXDisclosedByRow links, so that a loop of them ends.
    static QList<platform::ax::Element> disclosureChain(const platform::ax::Element& row);
};
