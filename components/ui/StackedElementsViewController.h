#pragma once

#include "components/ui/StackElement.h"

#include "platform/ui/ViewController.h"

#include <QMargins>
#include <QPointer>
#include <QVBoxLayout>

#include <optional>
#include <vector>

namespace ZelmorUI {

// A view of elements stacked top to bottom in the order of `elements`. Changing
// the elements changes nothing until buildViews runs; it replaces every view.
class StackedElementsViewController : public platform::ui::ViewController {
    Q_OBJECT
public:
    explicit StackedElementsViewController(std::vector<StackElementPtr> elements = {},
                                           bool animationsEnabled = false, QObject* parent = nullptr);

    std::vector<StackElementPtr> elements;
    bool animationsEnabled() const { return m_animationsEnabled; }

    // Replaces the stack's views by those of the elements, in order. With
    // animations on, the new views fade in starting animationStartTime seconds
    // from now (none: at once).
    void buildViews(std::optional<double> animationStartTime = std::nullopt);

    // The stack's layout, holding one view per element.
    QVBoxLayout* stack();

protected:
    QWidget* loadView() override;
    // Room around the stack; subclasses override it.
    virtual QMargins stackInsets() const { return QMargins(20, 20, 20, 20); }

private:
    bool m_animationsEnabled;
    QPointer<QVBoxLayout> m_stack;
};

} // namespace ZelmorUI
