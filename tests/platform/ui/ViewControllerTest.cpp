#include "platform/ui/ViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/WindowController.h"

#include "platform/foundation/UserDefaults.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QMainWindow>
#include <QTest>

using namespace platform::ui;

namespace {

class LifecycleController : public ViewController {
public:
    QStringList events;

protected:
    QWidget* loadView() override
    {
        events << "loadView";
        return new QWidget;
    }
    void viewDidLoad() override { events << "viewDidLoad"; }
    void viewWillAppear() override { events << "willAppear"; }
    void viewDidAppear() override { events << "didAppear"; }
    void viewWillDisappear() override { events << "willDisappear"; }
    void viewDidDisappear() override { events << "didDisappear"; }
};

class CountingWindowController : public WindowController {
public:
    int loads = 0;
    bool refuseClose = false;

protected:
    void windowDidLoad() override { ++loads; }
    bool windowShouldClose() override { return !refuseClose; }
};

} // namespace

TEST(ViewController, LoadsItsViewOnceAndTellsAppearanceChanges)
{
    LifecycleController controller;
    EXPECT_FALSE(controller.isViewLoaded());
    QWidget* view = controller.view();
    EXPECT_EQ(controller.view(), view);
    EXPECT_EQ(controller.events, QStringList({"loadView", "viewDidLoad"}));

    view->show();
    view->hide();
    view->show();
    EXPECT_EQ(controller.events, QStringList({"loadView", "viewDidLoad", "willAppear", "didAppear",
                                              "willDisappear", "didDisappear", "willAppear", "didAppear"}));
    EXPECT_EQ(ViewController::controllerForView(view), &controller);
}

TEST(ViewController, ChildrenAreTheNextRespondersUpToTheWindowController)
{
    CountingWindowController window;
    ViewController parent;
    ViewController child;
    parent.addChildViewController(&child);
    child.view()->setParent(parent.view());
    window.setContentViewController(&parent);
    EXPECT_EQ(window.loads, 0);
    window.window();
    window.window();
    EXPECT_EQ(window.loads, 1);

    EXPECT_EQ(child.parentViewController(), &parent);
    EXPECT_EQ(child.nextResponder(), &parent);
    EXPECT_EQ(parent.nextResponder(), &window);
    EXPECT_EQ(child.windowController(), &window);
    EXPECT_EQ(Responder::responderForWidget(child.view()), &child);

    child.removeFromParentViewController();
    EXPECT_TRUE(parent.childViewControllers().isEmpty());
    // Still inside the window: its controller comes next.
    EXPECT_EQ(child.nextResponder(), &window);
}

TEST(ViewController, ASheetIsWindowModalAndKeepsTheControllersViewAfterDismissal)
{
    Application app;
    CountingWindowController window;
    ViewController content;
    window.setContentViewController(&content);
    window.showWindow();

    LifecycleController sheet;
    sheet.setTitle("Create Time Entries");
    content.presentAsSheet(&sheet, false, true);
    ASSERT_NE(sheet.sheetDialog(), nullptr);
    EXPECT_EQ(sheet.sheetDialog()->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet.sheetDialog()->parentWidget(), window.window());
    EXPECT_EQ(sheet.sheetDialog()->windowTitle(), "Create Time Entries");
    EXPECT_EQ(sheet.presentingViewController(), &content);
    EXPECT_TRUE(ViewController::isTerminationPreventedBySheet());
    EXPECT_TRUE(sheet.events.contains("didAppear"));

    // A quit request while the sheet is open is refused; the delegate is not asked.
    bool asked = false;
    struct Asking : ApplicationDelegate {
        bool* asked;
        TerminateReply applicationShouldTerminate(Application&) override
        {
            *asked = true;
            return TerminateReply::cancel;
        }
    } delegate;
    delegate.asked = &asked;
    app.setDelegate(&delegate);
    app.terminate();
    EXPECT_FALSE(asked);

    // Escape dismisses it.
    QTest::keyClick(sheet.sheetDialog(), Qt::Key_Escape);
    EXPECT_EQ(sheet.sheetDialog(), nullptr);
    EXPECT_EQ(sheet.presentingViewController(), nullptr);
    EXPECT_FALSE(ViewController::isTerminationPreventedBySheet());
    ASSERT_TRUE(sheet.isViewLoaded());
    EXPECT_EQ(sheet.view()->parentWidget(), nullptr);
    EXPECT_TRUE(sheet.events.contains("didDisappear"));
    app.terminate();
    EXPECT_TRUE(asked);
}

TEST(WindowController, KeepsTheFrameUnderItsAutosaveNameAndMayRefuseToClose)
{
    platform::UserDefaults::standard()->setString(WindowController::frameDefaultsKey("MainWindowController"),
                                                  "40,50,700,500");
    CountingWindowController window;
    window.setShouldCascadeWindows(false);
    window.window();
    window.setWindowFrameAutosaveName("MainWindowController");
    window.showWindow();
    EXPECT_EQ(window.window()->size(), QSize(700, 500));

    int willClose = 0;
    QObject::connect(&window, &WindowController::windowWillClose, [&] { ++willClose; });
    window.refuseClose = true;
    EXPECT_FALSE(window.close());
    EXPECT_EQ(willClose, 0);
    window.window()->resize(640, 480);
    window.refuseClose = false;
    EXPECT_TRUE(window.close());
    EXPECT_EQ(willClose, 1);
    const auto saved = platform::UserDefaults::standard()->stringValue(
        WindowController::frameDefaultsKey("MainWindowController"));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->endsWith(",640,480")) << saved->toStdString();

    // A stored frame that is not four numbers is ignored.
    platform::UserDefaults::standard()->setString(WindowController::frameDefaultsKey("Other"), "40,50,abc");
    CountingWindowController other;
    other.window()->resize(300, 200);
    other.setWindowFrameAutosaveName("Other");
    other.showWindow();
    EXPECT_EQ(other.window()->size(), QSize(300, 200));
}
