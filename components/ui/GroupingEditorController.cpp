#include "components/ui/GroupingEditorController.h"

#include "components/database/CombinedProjectsHolder.h"
#include "components/database/DatabaseMutator.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/ui/ColorPicker.h"
#include "components/ui/GroupingListElement.h"
#include "components/ui/PredicateEditorViewController.h"
#include "components/ui/ProjectColors.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>

namespace ZelmorUI {

using ZelmorDatabase::ProjectWrapper;

GroupingEditorController::GroupingEditorController(
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db, const GroupingListElement& element,
    QObject* parent)
    : platform::ui::ViewController(parent), m_db(std::move(db)), m_projectID(element.projectID()),
      m_filterID(element.filterID()), m_membershipID(element.membershipID())
{
    if (const ProjectWrapper* project = element.project(); project && project->backingEntity) {
        m_originalTitle = project->backingEntity->title;
        m_originalColor = project->backingEntity->color;
        m_originalParent = project->backingEntity->parentID;
        m_originalRule = project->backingEntity->predicate;
        // Parents from the store as it is now, within the same space.
        m_parentChoices.push_back(std::nullopt);
        m_parentTitles.push_back(
            QCoreApplication::translate("GroupingEditorController", "None (top level)",
                                        "Parent choice that makes a project a top-level one."));
        if (m_db) {
            const auto projects = ZelmorDatabase::CombinedProjectsHolder::fetchLatest(*m_db);
            if (const auto holder = projects->holder(m_membershipID)) {
                const ProjectWrapper* self = holder->wrapper(*m_projectID);
                for (const ProjectWrapper* candidate : holder->inTreeOrder()) {
                    bool below = false;
                    for (const ProjectWrapper* p = candidate; p; p = p->parent)
                        below |= p == self;
                    if (below || !candidate->backingEntity) continue;
                    m_parentChoices.push_back(candidate->backingEntity->id);
                    m_parentTitles.push_back(candidate->joinedTitleChain);
                }
            }
        }
    } else if (const auto* filter = element.filter(); filter && filter->backingEntity) {
        m_originalTitle = filter->backingEntity->title;
        m_originalRule = filter->backingEntity->predicate;
    }
    m_predicateEditor = new PredicateEditorViewController(m_db, this);
    m_predicateEditor->setStoredPredicate(m_originalRule);
}

GroupingEditorController::~GroupingEditorController() = default;

GroupingEditorController*
GroupingEditorController::edit(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
                               const GroupingListElement& element, QWidget* view, const QRect& rect)
{
    if (!element.projectID() && !element.filterID()) return nullptr;
    auto* editor = new GroupingEditorController(std::move(db), element);
    auto* popover = new platform::ui::Popover(editor);
    popover->setBehavior(platform::ui::Popover::Behavior::transient);
    popover->setContentViewController(editor);
    popover->setDelegate(editor);
    editor->m_popover = popover;
    popover->show(rect, view, platform::ui::PopoverEdge::trailing);
    // After the popover's own filter, so this one sees Escape first.
    qApp->installEventFilter(editor);
    return editor;
}

QWidget* GroupingEditorController::loadView()
{
    auto* view = new QWidget;
    auto* form = new QFormLayout(view);
    m_titleField = new QLineEdit(m_originalTitle, view);
    m_titleField->setObjectName(QStringLiteral("titleField"));
    form->addRow(QCoreApplication::translate("GroupingEditorController", "Title:",
                                             "Label of the title field in the project or filter editor."),
                 m_titleField);
    if (m_projectID) {
        QList<QColor> colors;
        for (const QColor& color : ProjectColors::topLevelColors(0))
            colors.append(color);
        const QColor current(m_originalColor);
        if (current.isValid() && !colors.contains(current)) colors.prepend(current);
        m_colorPicker = new ColorPicker(colors, view);
        m_colorPicker->setSelectable(true);
        m_colorPicker->setSelectedColor(current);
        form->addRow(QCoreApplication::translate("GroupingEditorController", "Colour:",
                                                 "Label of the colour swatches in the project editor."),
                     m_colorPicker);
        m_parentPopUp = new QComboBox(view);
        for (size_t i = 0; i < m_parentChoices.size(); ++i)
            m_parentPopUp->addItem(m_parentTitles[i],
                                   m_parentChoices[i] ? QVariant(qint64(*m_parentChoices[i])) : QVariant());
        const auto at = std::find(m_parentChoices.begin(), m_parentChoices.end(), m_originalParent);
        m_parentPopUp->setCurrentIndex(at == m_parentChoices.end() ? 0 : int(at - m_parentChoices.begin()));
        form->addRow(QCoreApplication::translate("GroupingEditorController", "Parent:",
                                                 "Label of the parent project choice in the project editor."),
                     m_parentPopUp);
    }
    form->addRow(QCoreApplication::translate("GroupingEditorController", "Rule:",
                                             "Label of the rule editor in the project or filter editor."),
                 m_predicateEditor->view());
    return view;
}

QLineEdit* GroupingEditorController::titleField()
{
    view();
    return m_titleField;
}

ColorPicker* GroupingEditorController::colorPicker()
{
    view();
    return m_colorPicker;
}

QComboBox* GroupingEditorController::parentPopUp()
{
    view();
    return m_parentPopUp;
}

bool GroupingEditorController::commit()
{
    if (m_committed || m_discarded || !m_db) return false;
    m_committed = true;
    view();
    const QString title = m_titleField->text().trimmed();
    const bool titleChanged = !title.isEmpty() && title != m_originalTitle;
    QString color = m_originalColor;
    if (m_colorPicker && m_colorPicker->selectedColor().isValid())
        color = m_colorPicker->selectedColor().name(QColor::HexRgb);
    const bool colorChanged = m_projectID && color.compare(m_originalColor, Qt::CaseInsensitive) != 0;
    std::optional<int64_t> parent = m_originalParent;
    if (m_parentPopUp && m_parentPopUp->currentIndex() >= 0)
        parent = m_parentChoices[size_t(m_parentPopUp->currentIndex())];
    const bool parentChanged = m_projectID && parent != m_originalParent;
    // A rule the editor cannot build (or could not read) is left as stored.
    const bool ruleChanged = m_predicateEditor->isEdited() && m_predicateEditor->isValid();
    const std::optional<ZelmorDatabase::Predicate> rule = m_predicateEditor->predicate();
    if (!titleChanged && !colorChanged && !parentChanged && !ruleChanged) return false;

    return m_db->mutateOrPresentError(__FILE__, __LINE__, [&](ZelmorDatabase::DatabaseMutator& mutator) {
        if (m_projectID) {
            if (titleChanged) mutator.setProjectTitle(*m_projectID, title);
            if (colorChanged) mutator.setProjectColor(*m_projectID, color);
            if (parentChanged) mutator.setProjectParent(*m_projectID, parent);
            if (ruleChanged) mutator.setProjectPredicate(*m_projectID, rule);
        } else if (m_filterID) {
            if (titleChanged) mutator.setFilterTitle(*m_filterID, title);
            if (ruleChanged) mutator.setFilterPredicate(*m_filterID, rule);
        }
    });
}

void GroupingEditorController::discard()
{
    m_discarded = true;
    if (m_popover) m_popover->close();
}

bool GroupingEditorController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        m_popover && m_popover->isShown())
        m_discarded = true; // the popover closes itself on Escape
    if (watched == this) return platform::ui::ViewController::eventFilter(watched, event);
    return false;
}

void GroupingEditorController::popoverDidClose(platform::ui::Popover&)
{
    qApp->removeEventFilter(this);
    // Text being edited counts: the field's focus loss may not have come yet.
    if (!m_discarded) commit();
    deleteLater();
}

} // namespace ZelmorUI
