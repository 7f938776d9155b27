#pragma once

#include <QPushButton>

#include <functional>

namespace ZelmorUI {

// A push button that runs its action handler when pressed.
class BlockActionButton : public QPushButton {
    Q_OBJECT
public:
    BlockActionButton(const QString& title, std::function<void()> actionHandler, QWidget* parent = nullptr);
    void setActionHandler(std::function<void()> handler) { m_handler = std::move(handler); }

private:
    std::function<void()> m_handler;
};

} // namespace ZelmorUI
