#pragma once

#include "platform/ui/Toolbar.h"
#include "platform/ui/WindowController.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QStackedWidget;

namespace platform::ui {

class ViewController;

// What a pane of the preferences window answers; asked again on each use, so a
// changed title or icon shows the next time the toolbar is built or the pane is
// chosen.
class PreferencePane {
public:
    virtual ~PreferencePane() = default;
    virtual QString preferenceIdentifier() const = 0;
    virtual QString preferenceTitle() const = 0;
    virtual QIcon preferenceIcon() const = 0;
};

// The preferences window: one checkable toolbar item per pane, in the panes'
// order; choosing one shows that pane's view (its appear and disappear hooks run)
// and gives the window the pane's title. The panes are view controllers that
// answer PreferencePane; they stay their owner's, and the same objects are shown
// each time the window opens.
class PreferencesWindowController : public WindowController, private ToolbarDelegate {
    Q_OBJECT
public:
    explicit PreferencesWindowController(const QList<ViewController*>& panes, QObject* parent = nullptr);
    ~PreferencesWindowController() override;

    QList<ViewController*> panes() const;
    // Whether the window is centred on the screen the first time it shows.
    bool centersOnFirstShow = true;
    // With a single pane no toolbar is shown.
    bool hidesToolbarForSingleItem = true;

    // Shows the window with the pane of that identifier; an unknown identifier
    // selects nothing (the window still shows, as it was). Empty: the last chosen
    // pane, else the first.
    void show(const QString& preferenceIdentifier = {});
    // Chooses the pane without showing the window; false for an unknown identifier.
    bool selectPane(const QString& preferenceIdentifier);
    QString selectedPaneIdentifier() const { return m_selected; }
    Toolbar* toolbar() const { return m_toolbar; }

    // The undo stack that Undo and Redo in this window work on.
    void setUndoManagerProvider(std::function<QUndoStack*()> provider)
    {
        m_undoProvider = std::move(provider);
    }
    QUndoStack* windowWillReturnUndoManager() override;

protected:
    QWidget* loadWindow() override;

private:
    ToolbarItem* itemForItemIdentifier(Toolbar& toolbar, const QString& identifier,
                                       bool willBeInsertedIntoToolbar) override;
    QStringList defaultItemIdentifiers(Toolbar&) override;
    ViewController* paneWithIdentifier(const QString& identifier) const;
    static PreferencePane* paneOf(ViewController* controller);
    void updateItems();

    QList<QPointer<ViewController>> m_panes;
    QPointer<Toolbar> m_toolbar;
    QPointer<QStackedWidget> m_stack;
    QList<ToolbarItem*> m_items;
    QString m_selected;
    bool m_shownOnce = false;
    std::function<QUndoStack*()> m_undoProvider;
};

} // namespace platform::ui
