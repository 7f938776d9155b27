#include "platform/ui/SegmentedControl.h"

#include "platform/ui/ControlEvents.h"

#include <QHBoxLayout>

namespace platform::ui {

SegmentedControl::SegmentedControl(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    applyLook();
}

SegmentedControl::SegmentedControl(const QStringList& labels, QWidget* parent) : SegmentedControl(parent)
{
    setSegmentCount(int(labels.size()));
    for (int i = 0; i < labels.size(); ++i)
        setLabel(labels[i], i);
}

void SegmentedControl::setSegmentCount(int count)
{
    count = std::max(count, 0);
    while (m_buttons.size() > count)
        delete m_buttons.takeLast();
    while (m_buttons.size() < count) {
        auto* button = new QToolButton(this);
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        const int segment = int(m_buttons.size());
        // The check state is ours to keep: a click only reports the wish.
        connect(button, &QToolButton::clicked, this, [this, segment] { userClicked(segment); });
        layout()->addWidget(button);
        m_buttons.append(button);
    }
    if (m_selected >= count) m_selected = -1;
    setSelectedSegment(m_selected);
    applyLook();
}

void SegmentedControl::setLabel(const QString& label, int segment)
{
    if (QToolButton* button = segmentButton(segment)) button->setText(label);
}

QString SegmentedControl::label(int segment) const
{
    const QToolButton* button = segmentButton(segment);
    return button ? button->text() : QString();
}

void SegmentedControl::setToolTip(const QString& toolTip, int segment)
{
    if (QToolButton* button = segmentButton(segment)) button->setToolTip(toolTip);
}

void SegmentedControl::setSegmentEnabled(bool enabled, int segment)
{
    if (QToolButton* button = segmentButton(segment)) button->setEnabled(enabled);
}

bool SegmentedControl::isSegmentEnabled(int segment) const
{
    const QToolButton* button = segmentButton(segment);
    return button && button->isEnabled();
}

void SegmentedControl::setSelectedSegment(int segment)
{
    m_selected = (segment >= 0 && segment < m_buttons.size()) ? segment : -1;
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked(i == m_selected);
}

void SegmentedControl::userClicked(int segment)
{
    const bool changed = segment != m_selected;
    setSelectedSegment(segment);
    if (!changed) return;
    if (m_action) m_action(m_selected);
    Q_EMIT userChangedSelection(m_selected);
}

void SegmentedControl::setControlSize(Size size)
{
    m_size = size;
    applyLook();
}

void SegmentedControl::setSegmentStyle(Style style)
{
    m_style = style;
    applyLook();
}

void SegmentedControl::applyLook()
{
    layout()->setSpacing(m_style == Style::separated ? 6 : 0);
    QFont font = this->font();
    if (m_size == Size::small) font.setPointSizeF(std::max(font.pointSizeF() - 1, 7.0));
    for (QToolButton* button : m_buttons) {
        button->setFont(font);
        button->setAutoRaise(m_style == Style::separated);
    }
}

QToolButton* SegmentedControl::segmentButton(int segment) const
{
    return segment >= 0 && segment < m_buttons.size() ? m_buttons[segment] : nullptr;
}

rx::Observable<int> SegmentedControl::value()
{
    return ControlEvents::selectedSegment(this);
}

rx::Binder<QString> SegmentedControl::labelBinder(int segment)
{
    return rx::Binder<QString>(this, [segment](SegmentedControl& control, const QString& label) {
        control.setLabel(label, segment);
    });
}

} // namespace platform::ui
