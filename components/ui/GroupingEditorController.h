#pragma once

#include "components/database/ProjectsHolder.h"
#include "components/ui/ColorPicker.h"

#include "platform/ui/Popover.h"
#include "platform/ui/ViewController.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

#include <memory>
#include <optional>

namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
}

namespace ZelmorUI {

class GroupingListElement;
class PredicateEditorViewController;

// The editor of a project (title, colour, parent, rule) or a filter (title, rule),
// shown in a transient popover. Closing it writes every change as one undoable
// step; Escape closes it without writing. An empty title is refused (the old one
// stays); a parent is one of the same space, never the project or one below it.
class GroupingEditorController : public platform::ui::ViewController, public platform::ui::PopoverDelegate {
    Q_OBJECT

public:
    // Shows the editor of `element` next to `rect` of `view`; it deletes itself
    // when it closes. Null for elements that are neither projects nor filters.
    static GroupingEditorController* edit(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
                                          const GroupingListElement& element, QWidget* view,
                                          const QRect& rect);

    GroupingEditorController(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
                             const GroupingListElement& element, QObject* parent = nullptr);
    ~GroupingEditorController() override;

    QLineEdit* titleField();
    ColorPicker* colorPicker();
    QComboBox* parentPopUp();
    PredicateEditorViewController* predicateEditor() const { return m_predicateEditor; }
    platform::ui::Popover* popover() const { return m_popover; }

    // The parents offered: none (the top level) first, then the projects of the
    // same space that are not this one or below it.
    std::vector<std::optional<int64_t>> parentChoices() const { return m_parentChoices; }

    // Writes what changed as one step; false when nothing was written (nothing
    // changed, or the store refused).
    bool commit();
    // Closes without writing.
    void discard();
    bool isDiscarded() const { return m_discarded; }

    void popoverDidClose(platform::ui::Popover&) override;

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> m_db;
    std::optional<int64_t> m_projectID;
    std::optional<int64_t> m_filterID;
    std::optional<int64_t> m_membershipID;
    QString m_originalTitle;
    QString m_originalColor;
    std::optional<int64_t> m_originalParent;
    std::optional<QString> m_originalRule;
    std::vector<std::optional<int64_t>> m_parentChoices;
    std::vector<QString> m_parentTitles;
    QPointer<QLineEdit> m_titleField;
    QPointer<ColorPicker> m_colorPicker;
    QPointer<QComboBox> m_parentPopUp;
    PredicateEditorViewController* m_predicateEditor = nullptr;
    QPointer<platform::ui::Popover> m_popover;
    bool m_discarded = false;
    bool m_committed = false;
};

} // namespace ZelmorUI
