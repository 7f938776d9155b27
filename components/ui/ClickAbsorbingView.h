#pragma once

#include <QWidget>

#include <functional>

namespace ZelmorUI {

// Takes every click inside it, so none reaches the views below, and runs its
// click handler (if any) when a click is released inside.
class ClickAbsorbingView : public QWidget {
    Q_OBJECT
public:
    explicit ClickAbsorbingView(std::function<void()> clickHandler = {}, QWidget* parent = nullptr);
    void setClickHandler(std::function<void()> handler) { m_handler = std::move(handler); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_handler;
    bool m_pressed = false;
};

} // namespace ZelmorUI
