#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

// A view whose first child keeps a fixed distance below the top of its window's
// content area: in a main window, the top of the central widget, below the menu
// bar and the toolbars; in any other window, the top of its contents. The view
// may reach up under the toolbar; its first child stays clear of it.
//
// The alignment is made each time the view moves into a window, with the guide
// offset of that moment: changing the offset later moves nothing until the
// constant of the alignment is set as well (as a constraint's would be).
class TopLayoutGuideAlignedView : public QWidget {
    Q_OBJECT
public:
    explicit TopLayoutGuideAlignedView(QWidget* parent = nullptr);
    ~TopLayoutGuideAlignedView() override;

    double guideOffset() const { return m_guideOffset; }
    void setGuideOffset(double offset) { m_guideOffset = offset; }

    // The distance of the alignment made last, or none while there is none.
    std::optional<double> layoutGuideConstant() const { return m_layoutGuideConstant; }
    // Moves the first child; without an alignment, nothing happens.
    void setLayoutGuideConstant(double constant);

    // The top of the window's content area in this view's coordinates, or none
    // outside a window.
    std::optional<int> guideTop() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void movedToWindow();
    void align();
    QWidget* firstSubview() const;
    QWidget* guideWidget() const;

    double m_guideOffset = 0;
    std::optional<double> m_layoutGuideConstant;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_watchedGuide;
    bool m_aligning = false;
};
