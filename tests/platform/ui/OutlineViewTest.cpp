#include "platform/ui/OutlineView.h"
#include "platform/ui/OutlineDataSource.h"
#include "platform/ui/OutlineViewDelegate.h"

#include "platform/foundation/UserDefaults.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include "platform/ui/Application.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>

#include <memory>
#include <vector>

using namespace platform::ui;

namespace {

const QString projectType = QStringLiteral("application/x-zelmor-test-project");

// A small tree of named projects.
struct Project {
    QString name;
    std::vector<std::unique_ptr<Project>> children;
    Project* add(const QString& childName)
    {
        children.push_back(std::make_unique<Project>(Project{childName, {}}));
        return children.back().get();
    }
};

class Projects : public OutlineDataSource, public OutlineViewDelegate {
public:
    Project root;
    QList<SortDescriptor> lastOldDescriptors;
    int sortChanges = 0;
    QStringList events;
    bool onlyFirstOfProposal = false;
    // Where validation sends a drop onto a leaf: its parent, above it.
    bool retargetOntoParents = false;
    std::optional<std::pair<OutlineItem, int>> accepted;

    static const Project* project(OutlineItem item) { return static_cast<const Project*>(item); }
    const Project* node(OutlineItem item) const { return item ? project(item) : &root; }

    int numberOfChildren(OutlineView&, OutlineItem item) override
    {
        return static_cast<int>(node(item)->children.size());
    }
    OutlineItem child(OutlineView&, int index, OutlineItem item) override
    {
        return node(item)->children.at(static_cast<size_t>(index)).get();
    }
    QVariant objectValue(OutlineView&, const QString& column, OutlineItem item, int role) override
    {
        if (role != Qt::DisplayRole) return {};
        return column == "name" ? QVariant(project(item)->name) : QVariant(project(item)->name.size());
    }
    void sortDescriptorsDidChange(OutlineView&, const QList<SortDescriptor>& old) override
    {
        ++sortChanges;
        lastOldDescriptors = old;
    }
    bool writeItems(OutlineView&, const QList<OutlineItem>& items, Pasteboard& pasteboard) override
    {
        QStringList names;
        for (OutlineItem item : items)
            names << project(item)->name;
        return pasteboard.setData(projectType, names.join('\n').toUtf8());
    }
    Qt::DropAction validateDrop(OutlineView& view, DropInfo& info) override
    {
        if (!info.pasteboard().hasType(projectType)) return Qt::IgnoreAction;
        OutlineItem target = info.dropItem();
        if (retargetOntoParents && target && info.dropChildIndex() == -1 && project(target)->children.empty())
            info.setDropItem(view.parentForItem(target), view.childIndexForItem(target));
        return Qt::MoveAction;
    }
    bool acceptDrop(OutlineView&, const DropInfo& info) override
    {
        accepted = std::pair<OutlineItem, int>{info.dropItem(), info.dropChildIndex()};
        return true;
    }
    OutlineItem itemForPersistentObject(OutlineView&, const QVariant& object) override
    {
        for (const auto& child : root.children)
            if (child->name == object.toString()) return child.get();
        return nullptr;
    }
    QVariant persistentObjectForItem(OutlineView&, OutlineItem item) override { return project(item)->name; }
    bool setObjectValue(OutlineView&, const QVariant& value, const QString& column, OutlineItem item) override
    {
        // Renaming: an empty name is refused.
        if (column != "name" || value.toString().trimmed().isEmpty()) return false;
        const_cast<Project*>(project(item))->name = value.toString();
        return true;
    }
    bool editable = false;
    bool shouldEditTableColumn(OutlineView&, const QString& column, OutlineItem) override
    {
        return editable && column == "name";
    }

    QList<int> selectionIndexesForProposedSelection(OutlineView&, const QList<int>& proposed) override
    {
        return onlyFirstOfProposal && !proposed.isEmpty() ? QList<int>{proposed.first()} : proposed;
    }
    void selectionDidChange(OutlineView&) override { events << "selection"; }
    void itemDidExpand(OutlineView&, OutlineItem item) override { events << "expand " + project(item)->name; }
    void itemDidCollapse(OutlineView&, OutlineItem item) override
    {
        events << "collapse " + project(item)->name;
    }
};

class OutlineFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Pasteboard::registerType(projectType, 4096, {}); }

    void SetUp() override
    {
        Project* work = data.root.add("Work");
        work->add("Client A");
        work->add("Client B");
        data.root.add("Home");
        data.root.add("Sport");
        view.addTableColumn({"name", "Name", 200, 10, 1000, false, SortDescriptor{"name", true}});
        view.addTableColumn({"length", "Length", 80, 10, 1000, false, SortDescriptor{"length", false}});
        view.setDataSource(&data);
        view.setDelegate(&data);
        view.resize(400, 300);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    QString nameAt(int row) { return Projects::project(view.itemAtRow(row))->name; }
    QStringList rows()
    {
        QStringList names;
        for (int row = 0; row < view.numberOfRows(); ++row)
            names << nameAt(row);
        return names;
    }
    QStringList selectedNames()
    {
        QStringList names;
        for (int row : view.selectedRowIndexes())
            names << nameAt(row);
        return names;
    }
    OutlineItem item(const QString& name)
    {
        for (int row = 0; row < view.numberOfRows(); ++row)
            if (nameAt(row) == name) return view.itemAtRow(row);
        return nullptr;
    }
    QPoint centreOfRow(int row) { return view.rectOfRow(row).center(); }

    Projects data;
    OutlineView view;
};

} // namespace

TEST_F(OutlineFixture, AReloadKeepsTheSelectedAndExpandedItemsWhereverTheyMoved)
{
    view.expandItem(item("Work"));
    ASSERT_EQ(rows(), QStringList({"Work", "Client A", "Client B", "Home", "Sport"}));
    view.selectRowIndexes({2, 4}, false);
    ASSERT_EQ(selectedNames(), QStringList({"Client B", "Sport"}));
    data.events.clear();

    // Sport moves to the top, Client B's sibling goes away.
    std::rotate(data.root.children.begin(), data.root.children.begin() + 2, data.root.children.end());
    data.root.children.front()->children.clear();
    data.root.children.at(1)->children.erase(data.root.children.at(1)->children.begin());
    view.reloadData();
    EXPECT_EQ(rows(), QStringList({"Sport", "Work", "Client B", "Home"}));
    EXPECT_EQ(selectedNames(), QStringList({"Sport", "Client B"}));
    EXPECT_EQ(view.selectedRowIndexes(), QList<int>({0, 2}));
    // Nothing to tell: the same items are selected.
    EXPECT_TRUE(data.events.isEmpty());

    // A selected item that is gone drops out of the selection, and that is told.
    data.root.children.erase(data.root.children.begin());
    view.reloadData();
    EXPECT_EQ(selectedNames(), QStringList({"Client B"}));
    EXPECT_EQ(data.events, QStringList({"selection"}));
}

TEST_F(OutlineFixture, ExpansionFromCodeIsToldAndRowsFollow)
{
    view.expandItem(item("Work"));
    EXPECT_TRUE(view.isItemExpanded(item("Work")));
    EXPECT_EQ(view.numberOfRows(), 5);
    EXPECT_EQ(view.levelForItem(item("Client A")), 1);
    EXPECT_EQ(view.parentForItem(item("Client A")), item("Work"));
    view.collapseItem(item("Work"));
    EXPECT_EQ(view.numberOfRows(), 3);
    EXPECT_EQ(data.events, QStringList({"expand Work", "collapse Work"}));
    // Leaves do not expand.
    view.expandItem(item("Home"));
    EXPECT_FALSE(view.isItemExpanded(item("Home")));
}

TEST_F(OutlineFixture, ClicksProposeASelectionTheDelegateMayChange)
{
    view.expandItem(item("Work"));
    data.onlyFirstOfProposal = true;
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centreOfRow(3));
    EXPECT_EQ(view.clickedRow(), 3);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, centreOfRow(4));
    EXPECT_EQ(selectedNames(), QStringList({"Home"}));

    data.onlyFirstOfProposal = false;
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, centreOfRow(4));
    EXPECT_EQ(selectedNames(), QStringList({"Home", "Sport"}));
    // A right click marks its row for the menu and selects nothing (sent to the
    // view itself: no menu opens).
    QMouseEvent rightPress(QEvent::MouseButtonPress, centreOfRow(0),
                           view.viewport()->mapToGlobal(centreOfRow(0)), Qt::RightButton, Qt::RightButton,
                           Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &rightPress);
    EXPECT_EQ(view.clickedRow(), 0);
    EXPECT_EQ(selectedNames(), QStringList({"Home", "Sport"}));
    // A click beside every row.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(5, view.viewport()->height() - 3));
    EXPECT_EQ(view.clickedRow(), -1);
}

TEST_F(OutlineFixture, HeaderClicksSetSortDescriptorsAndHiddenColumnsStayHidden)
{
    QHeaderView* header = view.header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    EXPECT_EQ(view.sortDescriptors(), QList<SortDescriptor>({{"length", false}}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    EXPECT_EQ(view.sortDescriptors(), QList<SortDescriptor>({{"name", true}, {"length", false}}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    EXPECT_EQ(view.sortDescriptors(), QList<SortDescriptor>({{"name", false}, {"length", false}}));
    EXPECT_EQ(data.sortChanges, 3);
    EXPECT_EQ(data.lastOldDescriptors, QList<SortDescriptor>({{"name", true}, {"length", false}}));

    view.setColumnHidden("length", true);
    view.reloadData();
    EXPECT_TRUE(view.isColumnHidden("length"));
    EXPECT_TRUE(view.QTreeView::isColumnHidden(1));
}

TEST_F(OutlineFixture, ColumnsAndExpandedItemsComeBackUnderTheAutosaveName)
{
    view.setAutosaveTableColumns(true);
    view.setAutosaveExpandedItems(true);
    view.setAutosaveName("Projects");
    view.addTableColumn({"notes", "Notes", 80, 10, 1000, false, std::nullopt});
    view.header()->resizeSection(0, 150);
    view.setColumnHidden("length", true);
    view.expandItem(item("Work"));

    OutlineView again;
    again.setAutosaveTableColumns(true);
    again.setAutosaveExpandedItems(true);
    again.addTableColumn({"name", "Name", 200, 10, 1000, false, std::nullopt});
    again.addTableColumn({"length", "Length", 80, 10, 1000, false, std::nullopt});
    again.addTableColumn({"notes", "Notes", 80, 10, 1000, false, std::nullopt});
    again.setDataSource(&data);
    again.setAutosaveName("Projects");
    EXPECT_EQ(again.columnWidth("name"), 150);
    EXPECT_TRUE(again.isColumnHidden("length"));
    EXPECT_FALSE(again.isColumnHidden("notes"));
    EXPECT_EQ(again.numberOfRows(), 5);

    // Stored columns of the wrong shape are skipped, not trusted.
    platform::UserDefaults::standard()->set(
        OutlineView::columnsDefaultsKey("Broken"),
        QVariantList{QStringLiteral("name"), QVariantMap{{"identifier", "name"}, {"width", "wide"}}});
    OutlineView broken;
    broken.setAutosaveTableColumns(true);
    broken.addTableColumn({"name", "Name", 200, 10, 1000, false, std::nullopt});
    broken.setAutosaveName("Broken");
    EXPECT_EQ(broken.columnWidth("name"), 200);
}

TEST_F(OutlineFixture, DragWritesTheSelectedItemsAndDropValidationMayRetarget)
{
    view.expandItem(item("Work"));
    view.selectRowIndexes({3}, false);
    Pasteboard dragged;
    ASSERT_TRUE(data.writeItems(view, {item("Home")}, dragged));
    std::unique_ptr<QMimeData> mime(dragged.makeMimeData());

    auto dropAt = [&](QPoint position) {
        QDragEnterEvent enter(position, Qt::MoveAction | Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(view.viewport(), &enter);
        QDragMoveEvent move(position, Qt::MoveAction | Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(view.viewport(), &move);
        const bool acceptedMove = move.isAccepted();
        const auto target = view.currentDropTarget();
        QDropEvent drop(position, Qt::MoveAction | Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(view.viewport(), &drop);
        return std::make_tuple(acceptedMove, target, drop.isAccepted());
    };

    // Onto a row: the item itself, child index -1.
    auto [moved, target, dropped] = dropAt(centreOfRow(0));
    EXPECT_TRUE(moved);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->first, item("Work"));
    EXPECT_EQ(target->second, -1);
    EXPECT_TRUE(dropped);
    EXPECT_EQ(data.accepted, target);

    // Onto a leaf, retargeted above it in its parent.
    data.retargetOntoParents = true;
    std::tie(moved, target, dropped) = dropAt(centreOfRow(2));
    ASSERT_TRUE(target);
    EXPECT_EQ(target->first, item("Work"));
    EXPECT_EQ(target->second, 1);
    EXPECT_EQ(data.accepted, target);

    // Below every row: the end of the root.
    std::tie(moved, target, dropped) = dropAt(QPoint(5, view.viewport()->height() - 3));
    ASSERT_TRUE(target);
    EXPECT_EQ(target->first, nullptr);
    EXPECT_EQ(target->second, 3);

    // A payload without the project format is refused and nothing is dropped.
    data.accepted.reset();
    QMimeData foreign;
    foreign.setData("application/x-unknown", "whatever");
    QDropEvent drop(centreOfRow(0), Qt::MoveAction, &foreign, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view.viewport(), &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_FALSE(data.accepted);
}

TEST_F(OutlineFixture, RowGeometryAndInlineEditingNeedTheDelegatesConsent)
{
    EXPECT_EQ(view.rowAtPoint(centreOfRow(1)), 1);
    EXPECT_EQ(view.rectOfRow(1).width(), view.viewport()->width());
    EXPECT_TRUE(view.rectOfRow(99).isNull());
    // This delegate allows no editing.
    EXPECT_FALSE(view.editColumn("name", 0));
    EXPECT_EQ(view.itemAtRow(-1), nullptr);
    EXPECT_EQ(view.rowForItem(nullptr), -1);
}

TEST_F(OutlineFixture, DoubleClicksSendTheDoubleActionAndEditingRenamesThroughTheDataSource)
{
    Application app;
    struct Opener : Responder {
        QList<int> clicked;
        OutlineView* view = nullptr;
        Opener()
        {
            addAction("doubleClick:", [this](QObject* sender) {
                if (auto* outline = qobject_cast<OutlineView*>(sender)) clicked << outline->clickedRow();
            });
        }
    } opener;
    view.setDoubleAction("doubleClick:", &opener);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, centreOfRow(1));
    EXPECT_EQ(opener.clicked, QList<int>({1}));

    data.editable = true;
    ASSERT_TRUE(view.editColumn("name", 1));
    auto* editor = view.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("Household");
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits on the next turn of the event loop.
    EXPECT_TRUE(zelmor::test::waitUntil([&] { return nameAt(1) == "Household"; }));
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return !view.isEditing(); }));

    // A refused value leaves the name as it was.
    ASSERT_TRUE(view.editColumn("name", 1));
    editor = view.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("  ");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return !view.isEditing(); }));
    EXPECT_EQ(nameAt(1), "Household");
    EXPECT_FALSE(view.editColumn("length", 1));
}
