#pragma once

#include <QPointer>
#include <QWidget>

// A view that hands the wheel scrolling over it to another view (a scroll area
// it lies above); once that view is gone, scrolling goes on as over any view.
class ScrollEventForwardingView : public QWidget {
    Q_OBJECT
public:
    explicit ScrollEventForwardingView(QWidget* parent = nullptr);

    QWidget* scrollEventTarget() const { return m_scrollEventTarget; }
    void setScrollEventTarget(QWidget* target) { m_scrollEventTarget = target; }

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    QPointer<QWidget> m_scrollEventTarget;
};
