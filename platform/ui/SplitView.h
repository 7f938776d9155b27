#pragma once

#include <QList>
#include <QPointer>
#include <QSet>
#include <QSplitter>
#include <QString>

#include <optional>

namespace platform::ui {

class SplitViewItem;

// A QSplitter of SplitViewItems. Dividers can be made undraggable one by one, the
// divider thickness can be overridden, and the panes' thicknesses are saved under an
// autosave name and restored without changing which panes are collapsed.
class SplitView : public QSplitter {
    Q_OBJECT

public:
    explicit SplitView(QWidget* parent = nullptr);
    ~SplitView() override;

    QList<SplitViewItem*> items() const;
    // The item's controller's view becomes the pane at the index (out of range: last).
    void insertItem(SplitViewItem* item, int index);
    void removeItem(SplitViewItem* item);

    // Divider i lies between pane i and pane i + 1.
    bool isDividerDraggable(int index) const { return !m_fixedDividers.contains(index); }
    void setDividerDraggable(int index, bool draggable);

    std::optional<int> overrideDividerThickness() const { return m_overrideDividerThickness; }
    void setOverrideDividerThickness(std::optional<int> thickness);
    int dividerThickness() const { return handleWidth(); }

    // The left (or top) edge of the divider in this view's coordinates; -1 when there
    // is no such divider or one of its panes is collapsed away.
    int dividerPosition(int index) const;

    // The thickness of each pane (a collapsed pane: the thickness it comes back to).
    QList<int> itemThicknesses() const;

    QString autosaveName() const { return m_autosaveName; }
    // Saves the thicknesses under the name whenever the user moves a divider.
    void setAutosaveName(const QString& name);
    static QString sizesDefaultsKey(const QString& autosaveName);
    void saveSizes() const;
    // Gives the panes the saved thicknesses; collapsed panes stay collapsed (and
    // expand to their saved thickness later), expanded ones stay expanded. False
    // without saved sizes for the current number of panes.
    bool restoreSizes();
    // The same with thicknesses given (one per pane): the shown panes get them (at
    // least their minimums, the thickest takes what is left over), the collapsed ones
    // keep them for when they expand. False for another number of thicknesses.
    bool applyThicknesses(const QList<int>& thicknesses);

    // For SplitViewItem.
    void itemChanged(SplitViewItem* item);
    void setItemCollapsed(SplitViewItem* item, bool collapsed);

protected:
    QSplitterHandle* createHandle() override;

private:
    void applyItem(SplitViewItem* item);
    void userMovedDivider();
    int indexOfItem(const SplitViewItem* item) const;

    QList<QPointer<SplitViewItem>> m_items;
    QSet<int> m_fixedDividers;
    std::optional<int> m_overrideDividerThickness;
    int m_defaultHandleWidth = -1;
    QString m_autosaveName;
};

} // namespace platform::ui
