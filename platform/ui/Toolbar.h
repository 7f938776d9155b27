#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QToolBar>

#include <memory>
#include <vector>

namespace platform::ui {

class Toolbar;
class ToolbarItem;

// Makes the toolbar's items by identifier. Items stay the delegate's: the toolbar
// does not own them and may be handed the same item again.
class ToolbarDelegate {
public:
    virtual ~ToolbarDelegate() = default;
    // The item for the identifier, or none (then nothing is inserted).
    virtual ToolbarItem* itemForItemIdentifier(Toolbar& toolbar, const QString& identifier,
                                               bool willBeInsertedIntoToolbar) = 0;
    // The items a new toolbar starts with, in order.
    virtual QStringList defaultItemIdentifiers(Toolbar&) { return {}; }
    virtual QStringList allowedItemIdentifiers(Toolbar& toolbar) { return defaultItemIdentifiers(toolbar); }
};

// A window's toolbar as a list of items, mirrored into a QToolBar (qToolBar(), which
// the window adds to itself). Items are inserted by identifier: the built-in
// spaces are made here, every other identifier is asked of the delegate.
class Toolbar : public QObject {
    Q_OBJECT

public:
    enum class DisplayMode { iconAndLabel, iconOnly, labelOnly };

    explicit Toolbar(const QString& identifier, QObject* parent = nullptr);
    ~Toolbar() override;

    QString identifier() const { return m_identifier; }

    ToolbarDelegate* delegate() const { return m_delegate; }
    // Setting the delegate of an empty toolbar fills it with the default items.
    void setDelegate(ToolbarDelegate* delegate);

    QList<ToolbarItem*> items() const;
    int indexOfItem(const ToolbarItem* item) const;
    ToolbarItem* itemWithIdentifier(const QString& identifier) const;

    // Inserts the item the identifier stands for at the index (an index out of range
    // appends); false when no item results or that item is already in a toolbar.
    bool insertItemWithItemIdentifier(const QString& identifier, int index);
    // Removes the item at the index; nothing for an index out of range.
    void removeItemAtIndex(int index);

    DisplayMode displayMode() const { return m_displayMode; }
    void setDisplayMode(DisplayMode mode);

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);

    // Sets the enabled state of every autovalidating item with an action from the
    // responder chain (disabled when nobody handles the action).
    void validateVisibleItems();

    QToolBar* qToolBar();

    // For ToolbarItem's destructor.
    void itemDestroyed(ToolbarItem* item);

Q_SIGNALS:
    void itemsChanged();

private:
    void rebuildMirror();
    void scheduleValidation();

    QString m_identifier;
    ToolbarDelegate* m_delegate = nullptr;
    QList<QPointer<ToolbarItem>> m_items;
    // The spaces this toolbar made for itself.
    std::vector<std::unique_ptr<ToolbarItem>> m_ownItems;
    DisplayMode m_displayMode = DisplayMode::iconAndLabel;
    bool m_visible = true;
    bool m_validationScheduled = false;
    // Made without a parent; a window that takes it may destroy it first.
    QPointer<QToolBar> m_qToolBar;
};

} // namespace platform::ui
