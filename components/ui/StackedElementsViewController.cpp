#include "components/ui/StackedElementsViewController.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QTimer>

namespace ZelmorUI {

StackedElementsViewController::StackedElementsViewController(std::vector<StackElementPtr> elements,
                                                             bool animationsEnabled, QObject* parent)
    : elements(std::move(elements)), m_animationsEnabled(animationsEnabled)
{
    setParent(parent);
}

QWidget* StackedElementsViewController::loadView()
{
    auto* view = new QWidget;
    m_stack = new QVBoxLayout(view);
    m_stack->setSpacing(0);
    m_stack->setContentsMargins(stackInsets());
    m_stack->setAlignment(Qt::AlignTop);
    return view;
}

QVBoxLayout* StackedElementsViewController::stack()
{
    view();
    return m_stack;
}

void StackedElementsViewController::buildViews(std::optional<double> animationStartTime)
{
    QVBoxLayout* layout = stack();
    if (!layout) return;
    layout->setContentsMargins(stackInsets());
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    for (const StackElementPtr& element : elements) {
        if (!element) continue;
        QWidget* widget = element->makeView();
        layout->addWidget(widget);
        if (!m_animationsEnabled || !animationStartTime) continue;
        auto* effect = new QGraphicsOpacityEffect(widget);
        effect->setOpacity(0);
        widget->setGraphicsEffect(effect);
        auto* fade = new QPropertyAnimation(effect, "opacity", widget);
        fade->setDuration(250);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        QTimer::singleShot(int(std::max(*animationStartTime, 0.0) * 1000), fade,
                           [fade] { fade->start(QAbstractAnimation::DeleteWhenStopped); });
    }
}

} // namespace ZelmorUI
