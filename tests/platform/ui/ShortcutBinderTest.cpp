#include "platform/ui/ShortcutBinder.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/InMemoryKeyGrabber.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using platform::UserDefaults;
using platform::ui::InMemoryKeyGrabber;
using platform::ui::Shortcut;
using platform::ui::ShortcutBinder;
using Status = platform::ui::ShortcutBinder::Status;

namespace {

const QString key = QStringLiteral("startTaskShortcut");
const Shortcut ctrlAltT{Qt::Key_T, Qt::ControlModifier | Qt::AltModifier};
const Shortcut ctrlAltShiftT{Qt::Key_T, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier};

struct BinderFixture : ::testing::Test {
    std::shared_ptr<UserDefaults> defaults = UserDefaults::suite("info.vantorex.test.shortcuts");
    std::shared_ptr<InMemoryKeyGrabber> grabber = std::make_shared<InMemoryKeyGrabber>();
    ShortcutBinder binder{grabber};
    int presses = 0;

    void SetUp() override
    {
        ASSERT_TRUE(defaults);
        defaults->remove(key);
        binder.setUserDefaults(defaults);
    }
};

} // namespace

TEST_F(BinderFixture, FollowsTheStoredShortcut)
{
    binder.bindShortcut(key, [this] { ++presses; });
    EXPECT_EQ(binder.status(key), Status::noShortcut);

    defaults->set(key, ctrlAltT.toDictionary());
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return binder.status(key) == Status::active; }));
    EXPECT_EQ(binder.boundShortcut(key), ctrlAltT);
    grabber->press(ctrlAltT);
    EXPECT_EQ(presses, 1);

    // A new value moves the grab.
    defaults->set(key, Shortcut{Qt::Key_F5, Qt::NoModifier}.toDictionary());
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return binder.boundShortcut(key)->keyCode == Qt::Key_F5; }));
    EXPECT_FALSE(grabber->isGrabbed(ctrlAltT));
    grabber->press(ctrlAltT);
    EXPECT_EQ(presses, 1);

    // A value that is not a shortcut unbinds instead of grabbing nonsense.
    defaults->set(key, QVariant(QStringLiteral("ctrl+t")));
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return binder.status(key) == Status::noShortcut; }));
    EXPECT_FALSE(grabber->isGrabbed({Qt::Key_F5, Qt::NoModifier}));

    defaults->set(key, ctrlAltT.toDictionary());
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return binder.status(key) == Status::active; }));
    binder.breakBinding(key);
    EXPECT_EQ(binder.status(key), Status::unbound);
    EXPECT_FALSE(grabber->isGrabbed(ctrlAltT));
}

TEST_F(BinderFixture, TwoBindersOfOneKeyWithATransformer)
{
    // The second binder stands for the stored shortcut plus Shift.
    ShortcutBinder withShift(grabber);
    withShift.setUserDefaults(defaults);
    withShift.setValueTransformer([](const QVariant& stored) -> std::optional<Shortcut> {
        std::optional<Shortcut> shortcut = Shortcut::fromDictionary(stored);
        if (shortcut) shortcut->modifierFlags |= Qt::ShiftModifier;
        return shortcut;
    });
    defaults->set(key, ctrlAltT.toDictionary());

    int edits = 0;
    binder.bindShortcut(key, [this] { ++presses; });
    withShift.bindShortcut(key, [&edits] { ++edits; });
    EXPECT_EQ(withShift.boundShortcut(key), ctrlAltShiftT);
    grabber->press(ctrlAltT);
    grabber->press(ctrlAltShiftT);
    grabber->press(ctrlAltShiftT);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(edits, 2);

    // Binding the key again replaces the action, without a second grab.
    binder.bindShortcut(key, [this] { presses += 10; });
    grabber->press(ctrlAltT);
    EXPECT_EQ(presses, 11);
    binder.breakBinding(key);
    EXPECT_FALSE(grabber->isGrabbed(ctrlAltT));
}

TEST_F(BinderFixture, KeptButReportedWhenNoGrabIsPossible)
{
    defaults->set(key, ctrlAltT.toDictionary());

    grabber->setTakenElsewhere(ctrlAltT);
    binder.bindShortcut(key, [this] { ++presses; });
    EXPECT_EQ(binder.status(key), Status::failed);
    EXPECT_EQ(binder.boundShortcut(key), ctrlAltT);

    auto none = std::make_shared<InMemoryKeyGrabber>(false);
    ShortcutBinder nowhere(none);
    nowhere.setUserDefaults(defaults);
    nowhere.bindShortcut(key, [this] { ++presses; });
    EXPECT_EQ(nowhere.status(key), Status::unavailable);
    EXPECT_EQ(nowhere.boundShortcut(key), ctrlAltT);
    EXPECT_EQ(presses, 0);
}
