#pragma once

#include "platform/ui/AttributedString.h"

#include <QFont>
#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace ZelmorUI {

// One entry of a StackedElementsViewController: it makes the view shown in the
// stack, top to bottom in the elements' order. The element types are one family,
// kept together here.
class StackElement {
public:
    virtual ~StackElement() = default;
    virtual QWidget* makeView() const = 0;
};

using StackElementPtr = std::shared_ptr<const StackElement>;

// A label of attributed text; links in it open as in TextFieldWithLinkSupport.
class TextElement : public StackElement {
public:
    explicit TextElement(platform::ui::AttributedString text) : m_text(std::move(text)) {}
    static StackElementPtr make(platform::ui::AttributedString text);

    enum class LineBreakMode { byWordWrapping, byTruncatingTail, byClipping };
    // Default attributes of a text: a font of the desktop's family at fontSize
    // points and weight, a colour, a paragraph style. lineHeightMultiple 0 keeps
    // the font's own line height.
    static platform::ui::TextAttributes makeTextAttributes(
        double fontSize, QFont::Weight weight, const QColor& color, Qt::Alignment alignment = Qt::AlignLeft,
        LineBreakMode lineBreakMode = LineBreakMode::byWordWrapping, double lineHeightMultiple = 0);

    const platform::ui::AttributedString& text() const { return m_text; }
    QWidget* makeView() const override;

private:
    platform::ui::AttributedString m_text;
};

// Empty room between elements: `normal` (8 px), `viewSpacing` (between related
// views, 12 px), `outerViewSpacing` (between groups, 20 px), or a height of its own.
class SpacerElement : public StackElement {
public:
    explicit SpacerElement(int height) : m_height(std::max(height, 0)) {}
    static StackElementPtr normal();
    static StackElementPtr viewSpacing();
    static StackElementPtr outerViewSpacing();
    static StackElementPtr height(int height);

    int spacerHeight() const { return m_height; }
    QWidget* makeView() const override;

private:
    int m_height;
};

// A picture at its size (device-independent pixels), centred.
class ImageElement : public StackElement {
public:
    ImageElement(QIcon image, QSize size) : m_image(std::move(image)), m_size(size) {}
    static StackElementPtr make(QIcon image, QSize size);
    QWidget* makeView() const override;

private:
    QIcon m_image;
    QSize m_size;
};

// A view made by the caller each time the stack is built.
class CustomViewElement : public StackElement {
public:
    explicit CustomViewElement(std::function<QWidget*()> makeView) : m_make(std::move(makeView)) {}
    static StackElementPtr make(std::function<QWidget*()> makeView);
    QWidget* makeView() const override;

private:
    std::function<QWidget*()> m_make;
};

// Another element's view placed at the leading edge, centre or trailing edge
// instead of spanning the stack's width.
class AlignedElement : public StackElement {
public:
    AlignedElement(StackElementPtr element, Qt::Alignment alignment)
        : m_element(std::move(element)), m_alignment(alignment)
    {
    }
    static StackElementPtr make(StackElementPtr element, Qt::Alignment alignment);
    Qt::Alignment alignment() const { return m_alignment; }
    QWidget* makeView() const override;

private:
    StackElementPtr m_element;
    Qt::Alignment m_alignment;
};

} // namespace ZelmorUI
