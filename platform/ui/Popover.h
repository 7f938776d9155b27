#pragma once

#include "platform/ui/ViewController.h"

#include <QFrame>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <optional>

namespace platform::ui {

class Popover;

// The side of the anchor rectangle the popover appears on. Views here grow
// downwards, so the "maximum Y" side of a row or a button is bottom.
enum class PopoverEdge { top, bottom, leading, trailing };

class PopoverDelegate {
public:
    virtual ~PopoverDelegate() = default;
    // Asked before a close the user caused (outside click, Escape, deactivation).
    virtual bool popoverShouldClose(Popover&) { return true; }
    // True lets the user drag the popover off into a window of its own.
    virtual bool popoverShouldDetach(Popover&) { return false; }
    virtual void popoverDidShow(Popover&) {}
    virtual void popoverDidDetach(Popover&) {}
    virtual void popoverDidClose(Popover&) {}
};

// A small window anchored to a rectangle of a view, showing a content controller's
// view. Transient popovers close when the user clicks outside them, presses Escape
// or switches to another application; application-defined ones close only when
// told (close(), or the content's own controls). Placed on the preferred edge, or on
// the opposite one when the screen lacks room there, and kept on the screen.
class Popover : public QObject {
    Q_OBJECT

public:
    enum class Behavior { applicationDefined, transient };

    struct Placement {
        QRect frame; // global coordinates
        PopoverEdge edge;
    };

    explicit Popover(QObject* parent = nullptr);
    ~Popover() override;

    // Not owned; its view is placed in the popover while shown.
    ViewController* contentViewController() const { return m_contentViewController; }
    void setContentViewController(ViewController* controller);

    Behavior behavior() const { return m_behavior; }
    void setBehavior(Behavior behavior) { m_behavior = behavior; }
    bool animates() const { return m_animates; }
    void setAnimates(bool animates) { m_animates = animates; }
    PopoverDelegate* delegate() const { return m_delegate; }
    void setDelegate(PopoverDelegate* delegate) { m_delegate = delegate; }

    // Bounds of the content size; an invalid size leaves that bound open.
    QSize minimumContentSize() const { return m_minimumContentSize; }
    void setMinimumContentSize(const QSize& size) { m_minimumContentSize = size; }
    QSize maximumContentSize() const { return m_maximumContentSize; }
    void setMaximumContentSize(const QSize& size) { m_maximumContentSize = size; }
    QSize contentSize() const;

    // Shows the popover next to rect (in view's coordinates) on the preferred edge;
    // a popover already shown moves there.
    void show(const QRect& rect, QWidget* view, PopoverEdge preferredEdge);
    // Below a toolbar button, anchored to the button's frame in its window, so the
    // popover stays put while the toolbar rearranges.
    void showFromFixedToolbarButtonFrame(QWidget* button);

    // Closes without asking the delegate.
    void close();
    // Closes unless the delegate refuses, as a user's action does.
    void performClose();
    bool isShown() const;
    bool isDetached() const { return m_detached; }
    // Turns the popover into a window of its own when the delegate allows it.
    bool detach();

    // The edge the popover is shown on (after flipping).
    PopoverEdge shownEdge() const { return m_shownEdge; }
    QWidget* positioningView() const { return m_positioningView; }
    QRect positioningRect() const { return m_positioningRect; }
    QWidget* popoverWindow() const;

    // The popover lets the pointer through to what lies below it.
    void setIgnoresMouseEvents(bool ignores);

    // Where the system gives clients no say over window positions (Wayland), a
    // popover is drawn inside its anchor's window, kept within it, instead of as a
    // window of its own. Tests may choose either.
    static bool showsInsideWindow();
    static void setShowsInsideWindow(std::optional<bool> inside);

    // Where a popover of the size goes next to the anchor (global coordinates) on
    // the screen area.
    static Placement place(const QRect& anchor, const QSize& size, PopoverEdge preferredEdge,
                           const QRect& screen, Qt::LayoutDirection direction = Qt::LeftToRight);

Q_SIGNALS:
    void didShow();
    void didClose();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reposition();
    void releaseContent();
    void applicationStateChanged(Qt::ApplicationState state);

    QPointer<ViewController> m_contentViewController;
    Behavior m_behavior = Behavior::applicationDefined;
    bool m_animates = true;
    PopoverDelegate* m_delegate = nullptr;
    QSize m_minimumContentSize;
    QSize m_maximumContentSize;

    QPointer<QFrame> m_window;
    QPointer<QWidget> m_positioningView;
    QRect m_positioningRect;
    PopoverEdge m_preferredEdge = PopoverEdge::bottom;
    PopoverEdge m_shownEdge = PopoverEdge::bottom;
    bool m_detached = false;
    bool m_ignoresMouseEvents = false;
    bool m_closing = false;
    QPoint m_dragStart;
    bool m_dragging = false;
};

} // namespace platform::ui
