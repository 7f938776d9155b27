#include "platform/ui/Menu.h"
#include "platform/ui/Application.h"
#include "platform/ui/KeyboardState.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

using platform::ui::Application;
using platform::ui::ApplicationDelegate;
using platform::ui::KeyboardState;
using platform::ui::Menu;
using platform::ui::MenuDelegate;
using platform::ui::MenuItem;
using platform::ui::Responder;

namespace {

// A validator in the manner of a status menu's delegate: titles, state, hidden
// and enabled by action.
class ValidatingDelegate : public ApplicationDelegate, public MenuDelegate {
public:
    bool tracking = true;
    bool timerRunning = false;
    QStringList events;
    QStringList performed;
    std::function<void(Menu&)> onWillOpen;

    ValidatingDelegate()
    {
        for (const char* action : {"toggleTracking:", "pauseTrackingFor:", "stopTask:",
                                   "totalTimeSpentToday:", "startTask:", "other:"})
            addAction(action, [this, action](QObject* sender) {
                auto* item = qobject_cast<MenuItem*>(sender);
                performed << QString(QString::fromLatin1(action) + QString::number(item ? item->tag() : -1));
            });
    }

    bool validateMenuItem(MenuItem& item) override
    {
        events << QString("validate " + item.action());
        const QString action = item.action();
        if (action == "toggleTracking:") {
            item.setTitle(tracking ? "Pause until Tomorrow" : "Resume App Tracking");
            return true;
        }
        if (action == "startTask:") {
            item.setTitle(timerRunning ? "Switch Timer…" : "Start Timer…");
            item.setKeyEquivalent(timerRunning ? QString() : "T");
            item.setKeyEquivalentModifierMask(timerRunning ? Qt::NoModifier
                                                           : Qt::ControlModifier | Qt::AltModifier);
            item.setState(timerRunning ? MenuItem::State::on : MenuItem::State::off);
            return true;
        }
        if (action == "stopTask:") {
            item.setHidden(!timerRunning);
            return true;
        }
        if (action == "totalTimeSpentToday:") return false;
        return true;
    }

    void menuNeedsUpdate(Menu&) override { events << "needsUpdate"; }
    void menuWillOpen(Menu& menu) override
    {
        events << "willOpen";
        if (onWillOpen) onWillOpen(menu);
    }
    void menuDidClose(Menu&) override { events << "didClose"; }
};

struct MenuFixture : ::testing::Test {
    Application app;
    ValidatingDelegate delegate;
    Menu menu;
    MenuItem* toggle = nullptr;
    MenuItem* start = nullptr;
    MenuItem* stop = nullptr;
    MenuItem* total = nullptr;
    MenuItem* unhandled = nullptr;
    MenuItem* plain = nullptr;
    MenuItem* pauseFor = nullptr;

    void SetUp() override
    {
        app.setDelegate(&delegate);
        menu.setDelegate(&delegate);
        toggle = menu.addItem("", "toggleTracking:");
        auto* pauseMenu = new Menu("Pause");
        pauseFor = pauseMenu->addItem("1 hour", "pauseTrackingFor:");
        pauseFor->setTag(3600);
        auto* holder = menu.addItem("Pause App Tracking for…", "");
        holder->setSubmenu(pauseMenu);
        menu.addItem(MenuItem::separatorItem());
        start = menu.addItem("", "startTask:");
        stop = menu.addItem("Stop Timer", "stopTask:");
        total = menu.addItem("Today: 2h", "totalTimeSpentToday:");
        unhandled = menu.addItem("Nobody", "nobodyHandlesThis:");
        plain = menu.addItem("No action", "");
    }
};

} // namespace

TEST_F(MenuFixture, OpeningValidatesThroughTheResponderChain)
{
    delegate.tracking = false;
    menu.willOpen();
    EXPECT_EQ(toggle->title(), "Resume App Tracking");
    EXPECT_TRUE(toggle->isEnabled());
    EXPECT_EQ(start->title(), "Start Timer…");
    EXPECT_EQ(start->keyEquivalent(), "T");
    EXPECT_EQ(start->keyEquivalentModifierMask(), Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(start->state(), MenuItem::State::off);
    EXPECT_TRUE(stop->isHidden());
    EXPECT_FALSE(total->isEnabled());         // the validator says no
    EXPECT_FALSE(unhandled->isEnabled());     // nobody handles the action
    EXPECT_FALSE(plain->isEnabled());         // no action, no submenu
    EXPECT_TRUE(menu.itemAt(1)->isEnabled()); // holds a submenu
    // The delegate hears of the opening before the items are validated.
    ASSERT_GE(delegate.events.size(), 3);
    EXPECT_EQ(delegate.events.mid(0, 3),
              QStringList({"needsUpdate", "willOpen", "validate toggleTracking:"}));

    delegate.tracking = true;
    delegate.timerRunning = true;
    menu.didClose();
    menu.willOpen();
    EXPECT_EQ(toggle->title(), "Pause until Tomorrow");
    EXPECT_EQ(start->title(), "Switch Timer…");
    EXPECT_TRUE(start->keyEquivalent().isEmpty());
    EXPECT_EQ(start->state(), MenuItem::State::on);
    EXPECT_FALSE(stop->isHidden());
    EXPECT_TRUE(delegate.events.contains("didClose"));
}

TEST_F(MenuFixture, AFirstResponderThatHandlesTheActionValidatesIt)
{
    struct Closer : Responder {
        Closer()
        {
            addAction("totalTimeSpentToday:", [](QObject*) {});
        }
        bool validateMenuItem(MenuItem& item) override
        {
            item.setTitle("validated by the first responder");
            return true;
        }
    } first;
    app.setFirstResponder(&first);
    menu.update();
    EXPECT_TRUE(total->isEnabled());
    EXPECT_EQ(total->title(), "validated by the first responder");
    // An explicit target decides alone: the delegate does not handle this action.
    unhandled->setTarget(&delegate);
    total->setTarget(&delegate);
    menu.update();
    EXPECT_FALSE(unhandled->isEnabled());
    EXPECT_FALSE(total->isEnabled());
}

TEST_F(MenuFixture, ItemsInsertedWhileOpeningAreValidatedToo)
{
    delegate.onWillOpen = [](Menu& m) { m.insertItem(new MenuItem("Quick start", "other:"), 0); };
    menu.willOpen();
    ASSERT_EQ(menu.itemAt(0)->title(), "Quick start");
    EXPECT_TRUE(delegate.events.contains("validate other:"));
    EXPECT_TRUE(menu.itemAt(0)->isEnabled());
}

TEST_F(MenuFixture, WithoutAutoenablingValidationLeavesItemsAlone)
{
    menu.setAutoenablesItems(false);
    total->setEnabled(true);
    menu.willOpen();
    EXPECT_TRUE(total->isEnabled());
    EXPECT_FALSE(delegate.events.contains("validate totalTimeSpentToday:"));
}

TEST_F(MenuFixture, ChoosingAnItemSendsItsActionWithTheItemAsSender)
{
    menu.willOpen();
    auto* pauseMenu = menu.itemAt(1)->submenu();
    pauseMenu->willOpen();
    EXPECT_TRUE(pauseMenu->performActionForItem(pauseFor));
    EXPECT_FALSE(menu.performActionForItem(total));    // disabled
    EXPECT_FALSE(menu.performActionForItem(stop));     // hidden
    EXPECT_FALSE(menu.performActionForItem(pauseFor)); // not an item of this menu
    EXPECT_EQ(delegate.performed, QStringList({"pauseTrackingFor:3600"}));
    EXPECT_EQ(menu.itemWithAction("pauseTrackingFor:"), pauseFor);
    EXPECT_EQ(pauseFor->menu(), pauseMenu);
    EXPECT_EQ(pauseMenu->supermenuItem(), menu.itemAt(1));
}

TEST_F(MenuFixture, TheQMenuMirrorFollowsTheModel)
{
    QMenu* qmenu = menu.qMenu();
    menu.willOpen();
    auto texts = [qmenu] {
        QStringList list;
        for (QAction* a : qmenu->actions())
            list << (a->isSeparator() ? "---" : a->text());
        return list;
    };
    // The hidden stop item is left out; "&" is shown literally.
    EXPECT_EQ(texts(), QStringList({"Pause until Tomorrow", "Pause App Tracking for…", "---", "Start Timer…",
                                    "Today: 2h", "Nobody", "No action"}));
    QAction* startAction = qmenu->actions().at(3);
    EXPECT_EQ(startAction->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T));
    EXPECT_FALSE(qmenu->actions().at(4)->isEnabled());
    ASSERT_NE(qmenu->actions().at(1)->menu(), nullptr);

    // Changes while open reach the mirror at once.
    total->setTitle("Today: 3h & more");
    EXPECT_EQ(qmenu->actions().at(4)->text(), "Today: 3h && more");
    delegate.timerRunning = true;
    menu.update();
    EXPECT_EQ(texts().size(), 8);
    EXPECT_TRUE(qmenu->actions().at(3)->isChecked());

    // Triggering a mirrored action runs the item's action.
    delegate.performed.clear();
    qmenu->actions().at(0)->trigger();
    EXPECT_EQ(delegate.performed, QStringList({"toggleTracking:0"}));

    menu.removeItem(total);
    EXPECT_EQ(texts().size(), 7);
    menu.removeAllItems();
    EXPECT_TRUE(qmenu->actions().isEmpty());
}

TEST(KeyboardState, OptionKeyQueryCanBeOverridden)
{
    KeyboardState::setModifierFlagsOverride(Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_TRUE(KeyboardState::isOptionKeyDown());
    KeyboardState::setModifierFlagsOverride(Qt::ControlModifier);
    EXPECT_FALSE(KeyboardState::isOptionKeyDown());
    KeyboardState::setModifierFlagsOverride(std::nullopt);
    // The offscreen platform holds no keys.
    EXPECT_FALSE(KeyboardState::isOptionKeyDown());
}
