#include "platform/ui/ShortcutValidator.h"

#include "platform/ui/KeyGrabber.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"

#include <QCoreApplication>

namespace platform::ui {

namespace {

const char* const kContext = "ShortcutValidator";

const MenuItem* itemUsing(const Shortcut& shortcut, const Menu* menu)
{
    if (!menu) return nullptr;
    for (const MenuItem* item : menu->items()) {
        if (item->hasSubmenu()) {
            if (const MenuItem* found = itemUsing(shortcut, item->submenu())) return found;
            continue;
        }
        if (item->keyEquivalent().isEmpty()) continue;
        const QKeySequence sequence =
            QKeySequence::fromString(item->keyEquivalent(), QKeySequence::PortableText);
        if (sequence.isEmpty()) continue;
        const Shortcut used{int(sequence[0].key()),
                            (item->keyEquivalentModifierMask() | sequence[0].keyboardModifiers()) &
                                Shortcut::allowedModifiers};
        if (used == shortcut) return item;
    }
    return nullptr;
}

} // namespace

void ShortcutValidator::setMenu(Menu* menu)
{
    m_menu = menu;
}

void ShortcutValidator::setKeyGrabber(std::shared_ptr<KeyGrabber> grabber)
{
    m_grabber = std::move(grabber);
    m_grabberSet = true;
}

bool ShortcutValidator::isFunctionKey(int keyCode)
{
    return keyCode >= Qt::Key_F1 && keyCode <= Qt::Key_F35;
}

bool ShortcutValidator::isShortcutValid(const Shortcut& shortcut, QString* explanation) const
{
    auto refuse = [&](const QString& why) {
        if (explanation) *explanation = why;
        return false;
    };
    if (shortcut.keyCode == 0 || Shortcut::isModifierKey(shortcut.keyCode))
        return refuse(QCoreApplication::translate(kContext,
                                                  "A shortcut needs a key besides the modifier keys.",
                                                  "Shortcut recorder: explanation when only modifier keys "
                                                  "(Ctrl, Alt, Shift, Super) were pressed."));
    if (!shortcut.isValid())
        return refuse(QCoreApplication::translate(kContext, "This key cannot be used in a shortcut.",
                                                  "Shortcut recorder: explanation for a key it cannot use."));

    const Qt::KeyboardModifiers mods = shortcut.modifierFlags;
    const bool hasCommandModifier = mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!hasCommandModifier && !isFunctionKey(shortcut.keyCode))
        return refuse(QCoreApplication::translate(
            kContext, "Use at least one of Ctrl, Alt or Super, so the shortcut does not take over typing.",
            "Shortcut recorder: explanation when a key was recorded without Ctrl, Alt or Super."));
    const bool altOnly = (mods & ~Qt::ShiftModifier) == Qt::AltModifier;
    if (altOnly && !allowAnyShortcutWithOptionModifier && !isFunctionKey(shortcut.keyCode))
        return refuse(QCoreApplication::translate(
            kContext,
            "Alt with a key types special characters in many keyboard layouts. Add Ctrl or Super to it.",
            "Shortcut recorder: explanation when Alt (with or without Shift) is the only modifier."));

    if (isShortcutAlreadyTakenInMenu(shortcut, m_menu.data(), explanation)) return false;
    if (m_current && *m_current == shortcut) return true;
    if (isShortcutAlreadyTakenBySystem(shortcut, explanation)) return false;
    return true;
}

bool ShortcutValidator::isShortcutAlreadyTakenInMenu(const Shortcut& shortcut, const Menu* menu,
                                                     QString* explanation) const
{
    const MenuItem* item = itemUsing(shortcut, menu);
    if (!item) return false;
    if (explanation)
        *explanation = QCoreApplication::translate(
                           kContext, "The menu item “%1” already uses this shortcut.",
                           "Shortcut recorder: explanation when a menu item of the app has the shortcut; %1 "
                           "is the item's title.")
                           .arg(item->title());
    return true;
}

bool ShortcutValidator::isShortcutAlreadyTakenBySystem(const Shortcut& shortcut, QString* explanation) const
{
    const std::shared_ptr<KeyGrabber> grabber = m_grabberSet ? m_grabber : KeyGrabber::shared();
    if (!grabber || !grabber->isAvailable()) return false;
    // Only a trial grab tells: the server refuses a combination another client holds.
    if (grabber->grab(shortcut)) {
        grabber->release(shortcut);
        return false;
    }
    if (explanation)
        *explanation = QCoreApplication::translate(
            kContext, "Another program or the desktop already uses this shortcut.",
            "Shortcut recorder: explanation when the combination is grabbed elsewhere on the desktop.");
    return true;
}

} // namespace platform::ui
