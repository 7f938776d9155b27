#include "platform/ui/ShortcutRecorder.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/InMemoryKeyGrabber.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/ShortcutBinder.h"
#include "platform/ui/ShortcutValidator.h"

#include <gtest/gtest.h>

#include <QTest>

using platform::UserDefaults;
using platform::ui::InMemoryKeyGrabber;
using platform::ui::Shortcut;
using platform::ui::ShortcutRecorder;
using platform::ui::ShortcutValidator;

namespace {

const QString key = QStringLiteral("startTaskShortcut");
const Shortcut ctrlShiftT{Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier};

struct RecorderFixture : ::testing::Test {
    std::shared_ptr<UserDefaults> defaults = UserDefaults::suite("info.vantorex.test.recorder");
    std::shared_ptr<InMemoryKeyGrabber> grabber = std::make_shared<InMemoryKeyGrabber>();
    platform::ui::Menu menu;
    ShortcutRecorder recorder;

    void SetUp() override
    {
        ASSERT_TRUE(defaults);
        defaults->remove(key);
        auto* file = menu.addItem("File", {});
        auto* submenu = new platform::ui::Menu();
        submenu->addItem("New Time Entry", "newTimeEntry:", "N")
            ->setKeyEquivalentModifierMask(Qt::ControlModifier);
        file->setSubmenu(submenu);
        auto validator = std::make_unique<ShortcutValidator>();
        validator->setKeyGrabber(grabber);
        validator->setMenu(&menu);
        recorder.setValidator(std::move(validator));
        recorder.bind(defaults, key);
    }

    void type(int keyCode, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        recorder.startRecording();
        QTest::keyClick(&recorder, Qt::Key(keyCode), modifiers);
    }
};

} // namespace

TEST_F(RecorderFixture, AValidShortcutIsStoredAtOnceAndTheTrackersBinderFollows)
{
    platform::ui::ShortcutBinder binder(grabber);
    binder.setUserDefaults(defaults);
    int presses = 0;
    binder.bindShortcut(key, [&] { ++presses; });

    recorder.show();
    QTest::mouseClick(&recorder, Qt::LeftButton);
    EXPECT_TRUE(recorder.isRecording());
    QTest::keyClick(&recorder, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);

    EXPECT_FALSE(recorder.isRecording());
    EXPECT_EQ(recorder.shortcut(), ctrlShiftT);
    EXPECT_EQ(Shortcut::fromDictionary(defaults->object(key)), ctrlShiftT);
    EXPECT_EQ(recorder.text(),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T).toString(QKeySequence::NativeText));
    EXPECT_EQ(binder.boundShortcut(key), ctrlShiftT);
    grabber->press(ctrlShiftT);
    EXPECT_EQ(presses, 1);

    // Re-recording the shortcut our own tracker holds is not "taken elsewhere".
    grabber->setTakenElsewhere(ctrlShiftT);
    type(Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(recorder.explanation().isEmpty());

    // Escape cancels and keeps the value; Backspace clears it and removes the key.
    type(Qt::Key_Escape);
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_EQ(recorder.shortcut(), ctrlShiftT);
    type(Qt::Key_Backspace);
    EXPECT_FALSE(recorder.shortcut());
    EXPECT_FALSE(defaults->contains(key));
    EXPECT_FALSE(binder.boundShortcut(key));
}

TEST_F(RecorderFixture, InvalidCombinationsAreRefusedWithTheirReasonAndKeepTheValue)
{
    ASSERT_TRUE(defaults->set(key, ctrlShiftT.toDictionary()));
    ASSERT_EQ(recorder.shortcut(), ctrlShiftT);
    grabber->setTakenElsewhere(Shortcut{Qt::Key_L, Qt::MetaModifier});

    struct Row {
        const char* name;
        int keyCode;
        Qt::KeyboardModifiers modifiers;
        const char* because;
    };
    const Row rows[] = {
        {"no modifier", Qt::Key_A, Qt::NoModifier, "Ctrl, Alt or Super"},
        {"shift only", Qt::Key_A, Qt::ShiftModifier, "Ctrl, Alt or Super"},
        {"alt only", Qt::Key_A, Qt::AltModifier, "special characters"},
        {"alt and shift", Qt::Key_A, Qt::AltModifier | Qt::ShiftModifier, "special characters"},
        {"menu item", Qt::Key_N, Qt::ControlModifier, "New Time Entry"},
        {"grabbed elsewhere", Qt::Key_L, Qt::MetaModifier, "Another program"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        type(row.keyCode, row.modifiers);
        EXPECT_FALSE(recorder.isRecording());
        EXPECT_TRUE(recorder.explanation().contains(row.because)) << recorder.explanation().toStdString();
        EXPECT_EQ(recorder.shortcut(), ctrlShiftT);
        EXPECT_EQ(Shortcut::fromDictionary(defaults->object(key)), ctrlShiftT);
    }
    // A modifier alone is no combination yet: the recorder waits for a key.
    type(Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(recorder.isRecording());
    recorder.cancelRecording();
    // Nothing stray was left grabbed by the checks.
    EXPECT_FALSE(grabber->isGrabbed(Shortcut{Qt::Key_A, Qt::ControlModifier}));
}

TEST(ShortcutValidator, ExceptionsAndOverrides)
{
    ShortcutValidator validator;
    validator.setKeyGrabber(nullptr);
    QString why;
    EXPECT_FALSE(validator.isShortcutValid(Shortcut{Qt::Key_Control, Qt::ControlModifier}, &why));
    EXPECT_TRUE(why.contains("modifier keys"));
    // Function keys need no modifier.
    EXPECT_TRUE(validator.isShortcutValid(Shortcut{Qt::Key_F5, Qt::NoModifier}, &why));
    EXPECT_TRUE(validator.isShortcutValid(Shortcut{Qt::Key_F9, Qt::AltModifier}, &why));
    // Alt alone once allowed.
    EXPECT_FALSE(validator.isShortcutValid(Shortcut{Qt::Key_T, Qt::AltModifier}, &why));
    validator.allowAnyShortcutWithOptionModifier = true;
    EXPECT_TRUE(validator.isShortcutValid(Shortcut{Qt::Key_T, Qt::AltModifier}, &why));

    // A validator that never finds the menu's shortcuts taken.
    struct IgnoringMenu : ShortcutValidator {
        bool isShortcutAlreadyTakenInMenu(const Shortcut&, const platform::ui::Menu*, QString*) const override
        {
            return false;
        }
    };
    platform::ui::Menu menu;
    menu.addItem("Quit", "terminate:", "Q")->setKeyEquivalentModifierMask(Qt::ControlModifier);
    const Shortcut ctrlQ{Qt::Key_Q, Qt::ControlModifier};
    validator.setMenu(&menu);
    EXPECT_FALSE(validator.isShortcutValid(ctrlQ, &why));
    IgnoringMenu ignoring;
    ignoring.setKeyGrabber(nullptr);
    ignoring.setMenu(&menu);
    EXPECT_TRUE(ignoring.isShortcutValid(ctrlQ, &why));
}
