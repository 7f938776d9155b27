#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/SenderKind.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ToolbarItem.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WindowController.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>
#include <QVBoxLayout>

using namespace platform::ui;

namespace {

// Controllers that answer the actions they are told to, noting who got what.
class ListController : public ViewController {
public:
    ListController(QString name, QStringList& log) : m_name(std::move(name)), m_log(log) {}
    void handle(const QString& action)
    {
        addAction(action, [this, action](QObject*) { m_log << m_name + " " + action; });
    }
    QLineEdit* field = nullptr;

protected:
    QWidget* loadView() override
    {
        auto* view = new QWidget;
        field = new QLineEdit(view);
        (new QVBoxLayout(view))->addWidget(field);
        return view;
    }

private:
    QString m_name;
    QStringList& m_log;
};

class ContentController : public ViewController {
public:
    ContentController(QStringList& log) : m_log(log) {}
    ListController* list = nullptr;
    QLineEdit* ownField = nullptr;
    void handle(const QString& action)
    {
        addAction(action, [this, action](QObject*) { m_log << "content " + action; });
    }

protected:
    QWidget* loadView() override
    {
        auto* view = new QWidget;
        auto* layout = new QVBoxLayout(view);
        ownField = new QLineEdit;
        layout->addWidget(ownField);
        layout->addWidget(list->view());
        addChildViewController(list);
        return view;
    }

private:
    QStringList& m_log;
};

class MainController : public WindowController {
public:
    explicit MainController(QStringList& log) : m_log(log) {}
    QUndoStack stack;
    bool hasStack = true;
    void handle(const QString& action)
    {
        addAction(action, [this, action](QObject*) { m_log << "window " + action; });
    }
    QUndoStack* windowWillReturnUndoManager() override { return hasStack ? &stack : nullptr; }

private:
    QStringList& m_log;
};

class Delegate : public ApplicationDelegate {
public:
    explicit Delegate(QStringList& log) : m_log(log) {}
    void handle(const QString& action)
    {
        addAction(action, [this, action](QObject*) { m_log << "delegate " + action; });
    }

private:
    QStringList& m_log;
};

class Command : public QUndoCommand {
public:
    Command(int& value, int to)
        : QUndoCommand(QStringLiteral("Rename")), m_value(value), m_from(value), m_to(to)
    {
    }
    void redo() override { m_value = m_to; }
    void undo() override { m_value = m_from; }

private:
    int& m_value;
    int m_from;
    int m_to;
};

class ResponderChain : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.setDelegate(&delegate);
        list.reset(new ListController("list", log));
        content.reset(new ContentController(log));
        content->list = list.get();
        window.reset(new MainController(log));
        window->setContentViewController(content.get());
        window->showWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window->window()));
    }
    void focus(QWidget* widget)
    {
        widget->setFocus();
        ASSERT_TRUE(zelmor::test::waitUntil([&] { return QApplication::focusWidget() == widget; }));
    }

    QStringList log;
    Application app;
    Delegate delegate{log};
    std::unique_ptr<ListController> list;
    std::unique_ptr<ContentController> content;
    std::unique_ptr<MainController> window;
};

} // namespace

TEST_F(ResponderChain, AnActionGoesToTheFocusedControllerThenItsParentsTheWindowAndTheDelegate)
{
    list->handle("hideKeyword:");
    content->handle("hideKeyword:");
    content->handle("hideItem:");
    window->handle("hideItem:");
    window->handle("search:");
    delegate.handle("search:");
    delegate.handle("showPreferences:");

    focus(list->field);
    EXPECT_TRUE(app.sendAction("hideKeyword:", nullptr, nullptr));
    EXPECT_TRUE(app.sendAction("hideItem:", nullptr, nullptr));
    EXPECT_TRUE(app.sendAction("search:", nullptr, nullptr));
    EXPECT_TRUE(app.sendAction("showPreferences:", nullptr, nullptr));
    EXPECT_FALSE(app.sendAction("unknown:", nullptr, nullptr));
    EXPECT_EQ(log, QStringList({"list hideKeyword:", "content hideItem:", "window search:",
                                "delegate showPreferences:"}));

    // With the focus on the content's own field the list is out of the chain.
    log.clear();
    focus(content->ownField);
    EXPECT_TRUE(app.sendAction("hideKeyword:", nullptr, nullptr));
    EXPECT_EQ(log, QStringList({"content hideKeyword:"}));

    // Without a focus widget the chain starts at the active window.
    log.clear();
    EXPECT_TRUE(window->makeFirstResponder(nullptr));
    EXPECT_TRUE(app.sendAction("hideItem:", nullptr, nullptr));
    EXPECT_EQ(log, QStringList({"window hideItem:"}));
}

TEST_F(ResponderChain, EditCommandsActOnTheFocusedFieldBeforeTheStore)
{
    int value = 1;
    window->stack.push(new Command(value, 2));
    list->handle("copy:");
    focus(list->field);
    QTest::keyClicks(list->field, "Client");

    Menu edit;
    MenuItem* undo = edit.addItem("Undo", "undo:", "Z");
    MenuItem* copy = edit.addItem("Copy", "copy:", "C");
    edit.update();
    // Nothing selected in the field: copy is disabled although the list could copy.
    EXPECT_FALSE(copy->isEnabled());
    list->field->selectAll();
    edit.update();
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_TRUE(edit.performActionForItem(copy));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Client");
    EXPECT_TRUE(log.isEmpty());

    // Undo takes back the typing first, then the store's change.
    EXPECT_TRUE(edit.performActionForItem(undo));
    EXPECT_EQ(list->field->text(), "");
    EXPECT_EQ(value, 2);
    edit.update();
    EXPECT_EQ(undo->title(), "Undo Rename");
    EXPECT_TRUE(edit.performActionForItem(undo));
    EXPECT_EQ(value, 1);
}

TEST_F(ResponderChain, ItemsNobodyHandlesAreDisabledAndHandledOnesAsked)
{
    window->handle("search:");
    Menu menu;
    MenuItem* search = menu.addItem("Search", "search:");
    MenuItem* orphan = menu.addItem("Nobody", "nobodyHandlesThis:");
    focus(list->field);
    menu.update();
    EXPECT_TRUE(search->isEnabled());
    EXPECT_FALSE(orphan->isEnabled());

    class Items : public ToolbarDelegate {
    public:
        ToolbarItem handled{"handled"};
        ToolbarItem unhandled{"unhandled"};
        ToolbarItem* itemForItemIdentifier(Toolbar&, const QString& id, bool) override
        {
            return id == "handled" ? &handled : id == "unhandled" ? &unhandled : nullptr;
        }
    } items;
    items.handled.setAction("search:");
    items.unhandled.setAction("nobodyHandlesThis:");
    Toolbar toolbar("main");
    toolbar.setDelegate(&items);
    toolbar.insertItemWithItemIdentifier("handled", 0);
    toolbar.insertItemWithItemIdentifier("unhandled", 1);
    toolbar.validateVisibleItems();
    EXPECT_TRUE(items.handled.isEnabled());
    EXPECT_FALSE(items.unhandled.isEnabled());
    // A disabled item sends nothing when clicked.
    items.unhandled.button()->click();
    EXPECT_TRUE(log.isEmpty());
    items.handled.button()->click();
    EXPECT_EQ(log, QStringList({"window search:"}));
}

TEST_F(ResponderChain, UndoAndRedoActOnTheWindowsStackWithNamedMenuItems)
{
    int value = 1;
    window->stack.push(new Command(value, 2));
    ASSERT_EQ(value, 2);
    focus(list->field);

    Menu edit;
    MenuItem* undo = edit.addItem("Undo", "undo:", "Z");
    MenuItem* redo = edit.addItem("Redo", "redo:", "Z");
    edit.update();
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->title(), "Undo Rename");
    EXPECT_FALSE(redo->isEnabled());

    EXPECT_TRUE(edit.performActionForItem(undo));
    EXPECT_EQ(value, 1);
    edit.update();
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());
    EXPECT_EQ(redo->title(), "Redo Rename");
    EXPECT_TRUE(edit.performActionForItem(redo));
    EXPECT_EQ(value, 2);

    // Without a stack (no store) both are disabled.
    window->hasStack = false;
    edit.update();
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
}

TEST_F(ResponderChain, TheWindowTellsItsFirstResponderChanges)
{
    QList<QWidget*> seen;
    QObject::connect(window.get(), &WindowController::firstResponderChanged,
                     [&](QWidget* widget) { seen.append(widget); });
    focus(list->field);
    focus(content->ownField);
    EXPECT_TRUE(window->makeFirstResponder(nullptr));
    ASSERT_GE(seen.size(), 3);
    EXPECT_EQ(seen.at(seen.size() - 3), list->field);
    EXPECT_EQ(seen.at(seen.size() - 2), content->ownField);
    EXPECT_EQ(seen.last(), nullptr);
    EXPECT_EQ(window->firstResponder(), nullptr);
    EXPECT_TRUE(list->makeSelfFirstResponder());
    EXPECT_TRUE(zelmor::test::waitUntil([&] { return window->firstResponder() == list->field; }));
}

TEST(SenderKind, NamesWhatSentAnAction)
{
    MenuItem item("Start");
    ToolbarItem toolbarItem("start");
    QPushButton button;
    QObject other;
    EXPECT_EQ(senderKind(&item), SenderKind::menuItem);
    EXPECT_EQ(senderKind(&toolbarItem), SenderKind::toolbarItem);
    EXPECT_EQ(senderKind(&button), SenderKind::button);
    EXPECT_EQ(senderKind(&other), SenderKind::other);
    EXPECT_EQ(senderKind(nullptr), SenderKind::other);
}
