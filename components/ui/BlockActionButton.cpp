#include "components/ui/BlockActionButton.h"

namespace ZelmorUI {

BlockActionButton::BlockActionButton(const QString& title, std::function<void()> actionHandler,
                                     QWidget* parent)
    : QPushButton(title, parent), m_handler(std::move(actionHandler))
{
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_handler) m_handler();
    });
}

} // namespace ZelmorUI
