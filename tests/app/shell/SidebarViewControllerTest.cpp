#include "app/shell/window/SidebarViewController.h"
#include "app/lists/GroupingListViewController.h"
#include "app/shell/ScrollEventForwardingView.h"
#include "app/shell/SidebarItem.h"
#include "app/shell/TruncatingLabel.h"
#include "app/shell/VerticallyScrollingContainerController.h"
#include "app/shell/views/OverflowIndicatingScrollView.h"
#include "app/shell/window/PartiallyRestoringSplitView.h"
#include "app/shell/window/SidebarContentController.h"
#include "app/shell/window/SidebarViewControllerDelegate.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/OutlineView.h"
#include "platform/ui/SplitViewItem.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <QSplitterHandle>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::ui::ViewController;

QIcon squareIcon(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::darkGray);
    return QIcon(pixmap);
}

// A page as the sidebar sees it; whether it may be hidden can change under the menu.
class FakePage : public SidebarItem {
public:
    FakePage(QString title, bool hideable) : m_title(std::move(title)), hideable(hideable) {}

    QString title() const override { return m_title; }
    QIcon tabBarIcon() const override { return squareIcon(16); }
    bool canBeHidden() const override { return hideable; }

    QString m_title;
    bool hideable;
};

// The main window's side: records what reaches it and, like the window, drops a
// page it is asked to hide.
class RecordingWindow : public QObject, public SidebarViewControllerDelegate {
public:
    void didSelectItem(SidebarItem& item) override { events << "select " + item.title(); }
    void requestedToHideItem(SidebarViewController& sender, SidebarItem& item) override
    {
        events << "hide " + item.title();
        senders << &sender;
        if (onHide) onHide(item);
    }

    QStringList events;
    QList<SidebarViewController*> senders;
    std::function<void(SidebarItem&)> onHide;
};

// Settings of a page, shown in the right pane.
class Settings : public ViewController {
protected:
    QWidget* loadView() override
    {
        auto* view = new QWidget;
        view->setMinimumSize(240, 200);
        return view;
    }
};

// The main window's content as the window builds it: the assembled split inside a
// main window, with the four pages.
class SidebarFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts as a first launch.
        platform::UserDefaults::standard()->remove(sizesKey());
        window.resize(1000, 600);
        sidebar.assemble(&mainContent);
        sidebar.setDelegate(&recorder);
        window.setCentralWidget(sidebar.view());
    }

    static QString sizesKey()
    {
        return platform::ui::SplitView::sizesDefaultsKey(SidebarViewController::splitViewAutosaveName());
    }

    void showWindow()
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
    }

    void setPages()
    {
        content()->setItems({&activities, &stats, &reports, &teams});
        recorder.events.clear();
    }

    SidebarContentController* content() { return sidebar.sidebarContentController(); }
    platform::ui::OutlineView* table() { return content()->tableView(); }
    PartiallyRestoringSplitView* split() { return sidebar.partiallyRestoringSplitView(); }
    QList<int> sizes() { return split()->sizes(); }

    void drag(int divider, int dx)
    {
        QSplitterHandle* handle = split()->handle(divider + 1);
        const QPoint start = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, start);
        QTest::mouseMove(handle, start + QPoint(dx, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, start + QPoint(dx, 0));
    }

    QPoint centreOfRow(int row) { return table()->rectOfRow(row).center(); }
    void click(int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, modifiers, centreOfRow(row));
    }
    // A right press straight to the list: it marks the row as a right click does,
    // without a menu that would wait for the user.
    void rightPress(QPoint position)
    {
        QMouseEvent press(QEvent::MouseButtonPress, position, table()->viewport()->mapToGlobal(position),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(table()->viewport(), &press);
    }
    // Opens the context menu as a right click on the row would.
    platform::ui::Menu& openMenuAt(QPoint position)
    {
        rightPress(position);
        content()->menu()->willOpen();
        return *content()->menu();
    }

    platform::ui::Application application; // menu validation
    FakePage activities{"Activities", false}, stats{"Stats", false}, reports{"Reports", false},
        teams{"Teams", true};
    RecordingWindow recorder;
    QMainWindow window;
    ViewController mainContent;
    SidebarViewController sidebar;
};

} // namespace

TEST_F(SidebarFixture, PanesKeepTheirMinimumWidthsAndOnlyTheFirstDividerDrags)
{
    showWindow();
    Settings settings;
    sidebar.setRightSidebarViewController(&settings);
    QApplication::processEvents();
    ViewController otherContent;
    sidebar.assemble(&otherContent);
    EXPECT_EQ(sidebar.splitViewItems().size(), 3) << "assembled once";
    for (platform::ui::SplitViewItem* item :
         {sidebar.sidebarItem(), sidebar.mainItem(), sidebar.rightSidebarItem()})
        EXPECT_FALSE(item->canCollapse());
    EXPECT_EQ(sidebar.sidebarItem()->minimumThickness(), 120);
    EXPECT_EQ(sidebar.mainItem()->minimumThickness(), 400);

    drag(0, -1000);
    EXPECT_EQ(sizes().at(0), 120);
    EXPECT_FALSE(sidebar.sidebarItem()->isCollapsed());
    drag(0, 2000);
    EXPECT_EQ(sizes().at(1), 400);
    EXPECT_FALSE(sidebar.mainItem()->isCollapsed());
    EXPECT_GT(sizes().at(0), 120);

    // The divider before the right pane stays where it is.
    const QList<int> before = sizes();
    drag(1, -150);
    drag(1, 150);
    EXPECT_EQ(sizes(), before);

    const QRect drawn(220, 0, 1, 600);
    EXPECT_EQ(sidebar.effectiveRectForDrawnRect(drawn, 0), drawn);
    for (int divider : {1, 2})
        EXPECT_EQ(sidebar.effectiveRectForDrawnRect(drawn, divider), QRect());
}

TEST_F(SidebarFixture, TheRightPaneCollapsesWithoutSettingsAndShowsThemInside)
{
    showWindow();
    VerticallyScrollingContainerController* container = sidebar.rightSidebarContainer();
    ASSERT_NE(container, nullptr);
    EXPECT_FALSE(container->scrollView()->viewport()->autoFillBackground()) << "draws no background";

    sidebar.setRightSidebarViewController(nullptr);
    EXPECT_TRUE(sidebar.rightSidebarItem()->isCollapsed());
    EXPECT_TRUE(container->view()->isHidden());

    Settings first, second;
    sidebar.setRightSidebarViewController(&first);
    QApplication::processEvents();
    EXPECT_FALSE(sidebar.rightSidebarItem()->isCollapsed());
    EXPECT_EQ(first.parentViewController(), container);
    EXPECT_TRUE(first.view()->isVisible());
    EXPECT_EQ(sizes().at(2), 280) << "the default width";
    EXPECT_EQ(sizes().at(0), 220);

    sidebar.setRightSidebarViewController(&second);
    EXPECT_EQ(first.parentViewController(), nullptr);
    EXPECT_FALSE(first.view()->isVisible());
    EXPECT_EQ(container->viewController(), &second);
    EXPECT_FALSE(sidebar.rightSidebarItem()->isCollapsed());

    sidebar.setRightSidebarViewController(nullptr);
    EXPECT_TRUE(sidebar.rightSidebarItem()->isCollapsed());
    EXPECT_EQ(container->viewController(), nullptr);

    // Without a right pane nothing happens.
    SidebarViewController bare;
    bare.setRightSidebarViewController(&first);
    EXPECT_EQ(first.parentViewController(), nullptr);
}

TEST_F(SidebarFixture, RestoringBringsBackTheSizesButKeepsWhichPanesAreCollapsed)
{
    // Quit last time with the right pane open, sidebar 250 and settings 300 wide.
    const QString key = sizesKey();
    platform::UserDefaults::standard()->set(key, QVariantList{qint64(250), qint64(440), qint64(300)});
    // The first page has no settings.
    sidebar.setRightSidebarViewController(nullptr);
    showWindow();

    EXPECT_EQ(sizes().at(0), 250);
    EXPECT_TRUE(sidebar.rightSidebarItem()->isCollapsed());
    EXPECT_TRUE(sidebar.rightSidebarContainer()->view()->isHidden());

    // A page with settings opens the pane at its saved width.
    Settings settings;
    sidebar.setRightSidebarViewController(&settings);
    EXPECT_EQ(sizes().at(2), 300);
    EXPECT_EQ(sizes().at(0), 250);

    // Restoring again leaves the open pane open.
    EXPECT_TRUE(split()->restoreState());
    EXPECT_FALSE(sidebar.rightSidebarItem()->isCollapsed());
}

TEST_F(SidebarFixture, SavedSizesThatDoNotFitLeaveTheDefaults)
{
    const QString key = sizesKey();
    platform::UserDefaults::standard()->set(key, QVariantList{QStringLiteral("wide"), qint64(1), qint64(2)});
    sidebar.setRightSidebarViewController(nullptr);
    showWindow();
    EXPECT_EQ(sizes().at(0), 220);
    EXPECT_GE(sizes().at(1), 400);
    Settings settings;
    sidebar.setRightSidebarViewController(&settings);
    EXPECT_EQ(sizes().at(2), 280);
    EXPECT_EQ(sizes().at(0), 220);

    // A split view that is not a controller's restores nothing.
    PartiallyRestoringSplitView loose;
    loose.setAutosaveName(SidebarViewController::splitViewAutosaveName());
    EXPECT_FALSE(loose.restoreState());
}

TEST_F(SidebarFixture, SettingItemsSelectsTheFirstRowAndSelectionReachesTheWindow)
{
    showWindow();
    content()->setItems({&activities, &stats, &reports, &teams});
    EXPECT_EQ(table()->selectedRowIndexes(), QList<int>{0});
    EXPECT_EQ(recorder.events, QStringList{"select Activities"});
    EXPECT_EQ(table()->numberOfRows(), 4);
    EXPECT_EQ(table()->focusPolicy(), Qt::NoFocus);
    ASSERT_EQ(table()->tableColumns().size(), 1);
    EXPECT_EQ(table()->tableColumns().first().identifier, QStringLiteral("Description"));

    click(2);
    EXPECT_EQ(recorder.events.last(), QStringLiteral("select Reports"));
    EXPECT_FALSE(table()->hasFocus());

    // New rows select the first again, even when the selected page is still there.
    recorder.events.clear();
    content()->setItems({&stats, &reports});
    EXPECT_EQ(table()->selectedRowIndexes(), QList<int>{0});
    EXPECT_EQ(recorder.events, QStringList{"select Stats"});

    // The window gone, selection still works and tells nobody.
    auto window = std::make_unique<RecordingWindow>();
    sidebar.setDelegate(window.get());
    window.reset();
    click(1);
    EXPECT_EQ(table()->selectedRowIndexes(), QList<int>{1});
}

TEST_F(SidebarFixture, ARowShowsItsIconAtFixedWidthAndItsTitleCutInTheMiddle)
{
    FakePage longTitle(QStringLiteral("Quarterly planning with the whole extended team"), false);
    content()->setItems({&longTitle});
    showWindow();
    drag(0, -1000); // the narrowest sidebar

    std::unique_ptr<QWidget> row(content()->viewForRow(0));
    ASSERT_TRUE(row);
    const QList<QLabel*> labels = row->findChildren<QLabel*>();
    auto* title = row->findChild<TruncatingLabel*>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), longTitle.title());
    EXPECT_EQ(title->elideMode(), Qt::ElideMiddle);
    const auto image =
        std::find_if(labels.begin(), labels.end(), [](QLabel* label) { return !label->pixmap().isNull(); });
    ASSERT_NE(image, labels.end());
    EXPECT_EQ((*image)->width(), SidebarContentController::iconWidth);
    EXPECT_EQ((*image)->minimumWidth(), 22);
    EXPECT_FALSE((*image)->hasScaledContents());

    // The row in the list is cut in the middle at the sidebar's width.
    QWidget* shown = table()->indexWidget(table()->model()->index(0, 0));
    ASSERT_NE(shown, nullptr);
    auto* shownTitle = shown->findChild<TruncatingLabel*>();
    ASSERT_NE(shownTitle, nullptr);
    EXPECT_TRUE(shownTitle->isTruncated());
    EXPECT_TRUE(shownTitle->displayedText().startsWith(QStringLiteral("Quar")));
    EXPECT_TRUE(shownTitle->displayedText().endsWith(QStringLiteral("team")));
    // The whole title shows as the row's tool tip, only while it is cut.
    const QString column = SidebarContentController::descriptionColumnIdentifier();
    EXPECT_EQ(content()->objectValue(*table(), column, &longTitle, Qt::ToolTipRole).toString(),
              longTitle.title());
    drag(0, 1000);
    EXPECT_FALSE(shownTitle->isTruncated());
    EXPECT_FALSE(content()->objectValue(*table(), column, &longTitle, Qt::ToolTipRole).isValid());

    for (int outside : {-1, 1})
        EXPECT_EQ(content()->viewForRow(outside), nullptr);
}

TEST_F(SidebarFixture, AProposalOfSeveralRowsKeepsOnlyTheLowest)
{
    showWindow();
    setPages();

    struct Step {
        const char* what;
        std::function<void()> act;
        QList<int> selected;
    };
    const std::vector<Step> steps = {
        {"click Reports", [&] { click(2); }, {2}},
        {"shift-click Activities", [&] { click(0, Qt::ShiftModifier); }, {0}},
        {"control-click Teams", [&] { click(3, Qt::ControlModifier); }, {0}},
        {"click Stats", [&] { click(1); }, {1}},
        {"shift-down", [&] { QTest::keyClick(table(), Qt::Key_Down, Qt::ShiftModifier); }, {1}},
        {"down", [&] { QTest::keyClick(table(), Qt::Key_Down); }, {2}},
        {"shift-up twice",
         [&] {
             QTest::keyClick(table(), Qt::Key_Up, Qt::ShiftModifier);
             QTest::keyClick(table(), Qt::Key_Up, Qt::ShiftModifier);
         },
         {0}},
        {"select all", [&] { QTest::keyClick(table(), Qt::Key_A, Qt::ControlModifier); }, {0}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(table()->selectedRowIndexes(), step.selected);
    }
    // Each page was reported once when it became the one selected.
    EXPECT_EQ(recorder.events, (QStringList{"select Reports", "select Activities", "select Stats",
                                            "select Reports", "select Stats", "select Activities"}));
}

TEST_F(SidebarFixture, HideIsOfferedOnlyForPagesThatMayBeHiddenAndIsCheckedAgain)
{
    showWindow();
    setPages();
    recorder.onHide = [&](SidebarItem&) { content()->setItems({&activities, &stats, &reports}); };
    click(1);

    platform::ui::Menu& onActivities = openMenuAt(centreOfRow(0));
    ASSERT_EQ(onActivities.numberOfItems(), 1);
    platform::ui::MenuItem* hide = onActivities.itemAt(0);
    EXPECT_EQ(hide->title(), QStringLiteral("Hide"));
    EXPECT_EQ(hide->action(), QStringLiteral("hideItem:"));
    EXPECT_TRUE(hide->keyEquivalent().isEmpty());
    EXPECT_FALSE(hide->isEnabled());
    EXPECT_FALSE(onActivities.performActionForItem(hide));
    EXPECT_EQ(table()->selectedRowIndexes(), QList<int>{1}) << "a right click selects nothing";

    // Teams may be hidden, but not once it says otherwise before the choice.
    platform::ui::Menu& onTeams = openMenuAt(centreOfRow(3));
    ASSERT_EQ(onTeams.numberOfItems(), 1);
    EXPECT_TRUE(onTeams.itemAt(0)->isEnabled());
    teams.hideable = false;
    content()->hideItem(onTeams.itemAt(0));
    EXPECT_FALSE(recorder.events.contains(QStringLiteral("hide Teams")));
    teams.hideable = true;

    // Validated on Teams, chosen after a right click moved to Activities.
    openMenuAt(centreOfRow(3));
    rightPress(centreOfRow(0));
    content()->hideItem(content()->menu()->itemAt(0));
    EXPECT_FALSE(recorder.events.contains(QStringLiteral("hide Teams")));

    // Chosen on Teams: the window hears it from the split, drops the row, the first is selected.
    recorder.events.clear();
    platform::ui::Menu& again = openMenuAt(centreOfRow(3));
    EXPECT_TRUE(again.performActionForItem(again.itemAt(0)));
    EXPECT_EQ(recorder.events, (QStringList{"hide Teams", "select Activities"}));
    EXPECT_EQ(recorder.senders, QList<SidebarViewController*>{&sidebar});
    EXPECT_EQ(table()->numberOfRows(), 3);
    EXPECT_EQ(table()->selectedRowIndexes(), QList<int>{0});
}

TEST_F(SidebarFixture, AnEmptyListSelectsNothingAndHasAnEmptyMenu)
{
    showWindow();
    content()->setItems({});
    EXPECT_TRUE(table()->selectedRowIndexes().isEmpty());
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(table(), Qt::Key_Down);
    EXPECT_TRUE(table()->selectedRowIndexes().isEmpty());
    EXPECT_EQ(openMenuAt(QPoint(5, 5)).numberOfItems(), 0);
    EXPECT_TRUE(recorder.events.isEmpty());
    EXPECT_TRUE(content()->selectionIndexesForProposedSelection(*table(), {0, 1}).isEmpty());
}

TEST_F(SidebarFixture, TheExtraViewControllerSitsBelowTheRowsAndTakesTheirScrolling)
{
    showWindow();
    setPages();
    std::unique_ptr<GroupingListViewController> projects(GroupingListViewController::fromStoryboard());
    content()->setExtraViewController(projects.get());
    QApplication::processEvents();

    EXPECT_EQ(projects->parentViewController(), content());
    EXPECT_TRUE(projects->view()->isVisible());
    EXPECT_GE(projects->view()->mapTo(content()->view(), QPoint(0, 0)).y(),
              table()->mapTo(content()->view(), QPoint(0, table()->height())).y());
    EXPECT_EQ(content()->scrollEventForwardingView()->scrollEventTarget(), projects->scrollView());

    // The wheel over the page list reaches the project list.
    int wheels = 0;
    struct Counter : QObject {
        int& count;
        explicit Counter(int& count) : count(count) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Wheel) ++count;
            return false;
        }
    } counter(wheels);
    projects->scrollView()->viewport()->installEventFilter(&counter);
    const QPoint overRow = centreOfRow(1);
    QWheelEvent wheel(overRow, table()->viewport()->mapToGlobal(overRow), {}, QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(table()->viewport(), &wheel);
    EXPECT_EQ(wheels, 1);

    // Another controller takes its place; the list's view is given back, not deleted.
    ViewController other;
    content()->setExtraViewController(&other);
    QPointer<QWidget> projectsView = projects->view();
    ASSERT_TRUE(projectsView);
    EXPECT_EQ(projectsView->parentWidget(), nullptr);
    EXPECT_EQ(projects->parentViewController(), nullptr);
    EXPECT_EQ(other.parentViewController(), content());
    EXPECT_EQ(content()->scrollEventForwardingView()->scrollEventTarget(), nullptr);

    content()->setExtraViewController(nullptr);
    EXPECT_EQ(other.parentViewController(), nullptr);
    EXPECT_EQ(other.view()->parentWidget(), nullptr);

    // The sidebar going away leaves the extra view to its controller.
    content()->setExtraViewController(&other);
    {
        SidebarViewController shortLived;
        ViewController middle;
        shortLived.assemble(&middle);
        shortLived.sidebarContentController()->setExtraViewController(projects.get());
    }
    EXPECT_TRUE(projectsView);
}

TEST_F(SidebarFixture, ARightClickOpensTheMenuAndItsHideReachesTheWindow)
{
    showWindow();
    setPages();
    click(1);
    recorder.events.clear();
    // Chooses the menu's first command once it is open.
    QStringList shown;
    QTimer::singleShot(0, [&shown] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* action : menu->actions())
            shown << action->text() + (action->isEnabled() ? "" : " (off)");
        if (!menu->actions().isEmpty()) menu->actions().first()->trigger();
        menu->close();
    });
    // What the window system sends for a right click: the press, then the menu request.
    const QPoint onTeams = centreOfRow(3);
    rightPress(onTeams);
    QContextMenuEvent request(QContextMenuEvent::Mouse, onTeams, table()->viewport()->mapToGlobal(onTeams));
    QCoreApplication::sendEvent(table()->viewport(), &request);
    EXPECT_EQ(shown, QStringList{"Hide"});
    EXPECT_EQ(recorder.events, QStringList{"hide Teams"});
    EXPECT_EQ(table()->selectedRowIndexes(), QList<int>{1});
}
