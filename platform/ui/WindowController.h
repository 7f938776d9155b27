#pragma once

#include "platform/ui/Responder.h"
#include "platform/ui/ViewController.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QTimer;
class QUndoStack;

namespace platform::ui {

// Manages one top-level window and is its responder: the last link of the chain
// before the application delegate for every view inside the window.
//
// The window is made on first use of window() (loadWindow(), then windowDidLoad()
// once). The controller tells when the window becomes or stops being the active
// (key) window, when it is about to close and when its focus widget (its first
// responder) changes. The window's frame is kept under its autosave name. Undo and
// Redo ("undo:", "redo:") act on the stack that windowWillReturnUndoManager()
// answers; without one they are disabled.
class WindowController : public QObject, public Responder {
    Q_OBJECT

public:
    explicit WindowController(QObject* parent = nullptr);
    ~WindowController() override;

    QWidget* window();
    bool isWindowLoaded() const { return !m_window.isNull(); }
    // A window made elsewhere, before first use of window(). Owned from now on.
    void setWindow(QWidget* window);

    // The controller of the widget's top-level window, if any.
    static WindowController* controllerForWindow(const QWidget* widget);

    // Placed as the window's central content; not owned.
    ViewController* contentViewController() const { return m_contentViewController; }
    void setContentViewController(ViewController* controller);

    void showWindow();
    // Asks windowShouldClose(), then closes; false when refused.
    bool close();

    bool isKeyWindow() const;

    // The window's focus widget (kept while the window is inactive); null when the
    // window itself has the focus.
    QWidget* firstResponder() const;
    // Focuses the widget, or the window itself for none; false when the widget is
    // not in this window or cannot take the focus.
    bool makeFirstResponder(QWidget* widget);

    QString windowFrameAutosaveName() const { return m_frameAutosaveName; }
    // Restores the frame saved under the name (when there is one) and saves it from
    // now on whenever the window moves or resizes and when it closes.
    void setWindowFrameAutosaveName(const QString& name);
    static QString frameDefaultsKey(const QString& autosaveName);

    // A window shown without a saved frame is placed a step below and right of the
    // previous cascading window.
    bool shouldCascadeWindows() const { return m_shouldCascade; }
    void setShouldCascadeWindows(bool cascade) { m_shouldCascade = cascade; }

    // The undo stack of Edit ▸ Undo and Redo; none by default.
    virtual QUndoStack* windowWillReturnUndoManager() { return nullptr; }

    bool validateMenuItem(MenuItem& item) override;
    bool validateToolbarItem(ToolbarItem& item) override;

Q_SIGNALS:
    void windowDidBecomeKey();
    void windowDidResignKey();
    void windowWillClose();
    void firstResponderChanged(QWidget* firstResponder);

protected:
    // Makes the window; the default is a QMainWindow.
    virtual QWidget* loadWindow();
    virtual void windowDidLoad() {}
    virtual bool windowShouldClose() { return true; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void installWindow(QWidget* window);
    void focusChanged();
    void saveFrame();
    bool restoreFrame();
    void cascade();
    bool performUndo(bool redo);

    QPointer<QWidget> m_window;
    bool m_loading = false;
    QPointer<ViewController> m_contentViewController;
    QPointer<QWidget> m_firstResponder;
    QString m_frameAutosaveName;
    bool m_shouldCascade = true;
    bool m_shownOnce = false;
    bool m_closing = false;
    QTimer* m_frameSaveTimer = nullptr;
};

} // namespace platform::ui
