#include "components/ui/StackElement.h"

#include "components/ui/TextFieldWithLinkSupport.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>

namespace ZelmorUI {

StackElementPtr TextElement::make(platform::ui::AttributedString text)
{
    return std::make_shared<TextElement>(std::move(text));
}

platform::ui::TextAttributes TextElement::makeTextAttributes(double fontSize, QFont::Weight weight,
                                                             const QColor& color, Qt::Alignment alignment,
                                                             LineBreakMode lineBreakMode,
                                                             double lineHeightMultiple)
{
    platform::ui::TextAttributes attributes;
    QFont font = QApplication::font();
    if (fontSize > 0) font.setPointSizeF(fontSize);
    font.setWeight(weight);
    attributes.font = font;
    attributes.foregroundColor = color;
    attributes.paragraphStyle = platform::ui::ParagraphStyle{
        alignment, lineBreakMode == LineBreakMode::byWordWrapping, std::max(lineHeightMultiple, 0.0)};
    return attributes;
}

QWidget* TextElement::makeView() const
{
    auto* label = new TextFieldWithLinkSupport;
    convertToLabelStyle(label);
    const auto paragraph =
        m_text.runs().empty() ? std::nullopt : m_text.runs().front().attributes.paragraphStyle;
    label->setWordWrap(!paragraph || paragraph->wrapsByWords);
    if (paragraph) label->setAlignment(paragraph->alignment);
    label->setAttributedStringValue(m_text);
    return label;
}

StackElementPtr SpacerElement::normal()
{
    return height(8);
}

StackElementPtr SpacerElement::viewSpacing()
{
    return height(12);
}

StackElementPtr SpacerElement::outerViewSpacing()
{
    return height(20);
}

StackElementPtr SpacerElement::height(int height)
{
    return std::make_shared<SpacerElement>(height);
}

QWidget* SpacerElement::makeView() const
{
    auto* spacer = new QWidget;
    spacer->setFixedHeight(m_height);
    return spacer;
}

StackElementPtr ImageElement::make(QIcon image, QSize size)
{
    return std::make_shared<ImageElement>(std::move(image), size);
}

QWidget* ImageElement::makeView() const
{
    auto* label = new QLabel;
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(m_image.pixmap(m_size));
    label->setMinimumSize(m_size);
    return label;
}

StackElementPtr CustomViewElement::make(std::function<QWidget*()> makeView)
{
    return std::make_shared<CustomViewElement>(std::move(makeView));
}

QWidget* CustomViewElement::makeView() const
{
    QWidget* view = m_make ? m_make() : nullptr;
    return view ? view : new QWidget;
}

StackElementPtr AlignedElement::make(StackElementPtr element, Qt::Alignment alignment)
{
    return std::make_shared<AlignedElement>(std::move(element), alignment);
}

QWidget* AlignedElement::makeView() const
{
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* inner = m_element ? m_element->makeView() : new QWidget;
    const Qt::Alignment horizontal = m_alignment & Qt::AlignHorizontal_Mask;
    if (horizontal & (Qt::AlignRight | Qt::AlignHCenter)) layout->addStretch();
    layout->addWidget(inner);
    if (horizontal & (Qt::AlignLeft | Qt::AlignHCenter) || !horizontal) layout->addStretch();
    return holder;
}

} // namespace ZelmorUI
