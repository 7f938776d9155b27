#pragma once

#include "platform/ui/Responder.h"

#include <QDialog>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

namespace platform::ui {

class WindowController;

// Manages one view (a QWidget tree) and is the responder for it: actions sent while
// the focus is inside the view reach this controller first.
//
// The view is made on first use of view() (loadView(), then viewDidLoad() once).
// Appearance follows the view's visibility: viewWillAppear()/viewDidAppear() when it
// is shown, viewWillDisappear()/viewDidDisappear() when it is hidden, each once per
// change. The next responder is the one set with setNextResponder(), else the
// parent controller, else the controller of the view's window.
//
// Children are not owned (their owner decides their lifetime); their views are
// usually placed inside this controller's view. The view is owned by the
// controller until a widget tree that takes it is destroyed first.
class ViewController : public QObject, public Responder {
    Q_OBJECT

public:
    explicit ViewController(QObject* parent = nullptr);
    ~ViewController() override;

    QWidget* view();
    bool isViewLoaded() const { return !m_view.isNull(); }
    // Gives the controller a view made elsewhere (before first use of view()).
    void setView(QWidget* view);

    // The controller that manages the widget or one of its ancestors, if any.
    static ViewController* controllerForView(const QWidget* widget);

    QString title() const { return m_title; }
    void setTitle(const QString& title);

    // The size the view would like inside a popover, a sheet or a window; an empty
    // size means the view's size hint.
    QSize preferredContentSize() const { return m_preferredContentSize; }
    void setPreferredContentSize(const QSize& size);
    QSize effectiveContentSize();

    ViewController* parentViewController() const { return m_parent; }
    QList<ViewController*> childViewControllers() const;
    void addChildViewController(ViewController* child);
    void removeChildViewController(ViewController* child);
    void removeFromParentViewController();

    // The window of the view and its controller, when the view is in one.
    QWidget* viewWindow() const;
    WindowController* windowController() const;

    Responder* nextResponder() const override;

    // Gives the keyboard focus to the view (its focus proxy or first focusable
    // widget); false when nothing in it can take the focus.
    bool makeSelfFirstResponder();

    // Shows the controller's view in a dialog that is modal for this view's window
    // and returns at once. userResizable false fixes the dialog at its content's
    // size; preventsApplicationTermination makes Application::terminate() refuse
    // while the sheet is open. Escape or closing the dialog dismisses it.
    void presentAsSheet(ViewController* controller, bool userResizable = true,
                        bool preventsApplicationTermination = true);
    // Dismisses a controller this one presented (also called on the presented one).
    void dismissController(ViewController* controller);
    void dismiss();
    ViewController* presentingViewController() const { return m_presenting; }
    QList<ViewController*> presentedViewControllers() const;
    // The dialog of a presented sheet, for tests.
    QDialog* sheetDialog() const { return m_sheet; }

    // Whether some open sheet prevents termination.
    static bool isTerminationPreventedBySheet();

    bool isAppeared() const { return m_appeared; }

Q_SIGNALS:
    void titleChanged(const QString& title);
    void preferredContentSizeChanged(const QSize& size);

protected:
    // Makes the view; the default is an empty QWidget.
    virtual QWidget* loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear() {}
    virtual void viewDidAppear() {}
    virtual void viewWillDisappear() {}
    virtual void viewDidDisappear() {}
    // After the view's geometry changed.
    virtual void viewDidLayout() {}

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void installView(QWidget* view);
    void setAppeared(bool appeared);

    QPointer<QWidget> m_view;
    bool m_loading = false;
    QString m_title;
    QSize m_preferredContentSize;
    QPointer<ViewController> m_parent;
    QList<QPointer<ViewController>> m_children;
    bool m_appeared = false;

    QPointer<ViewController> m_presenting;
    QList<QPointer<ViewController>> m_presented;
    QPointer<QDialog> m_sheet;
    bool m_sheetPreventsTermination = false;
};

} // namespace platform::ui
