#pragma once

#include "platform/ui/Shortcut.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace platform::ui {

class KeyGrabber;
class Menu;

// Decides whether a recorded combination may become a global shortcut, and says
// why not. Refused: a modifier key alone; a key without Ctrl, Alt or Super (the
// function keys excepted), since it would take over ordinary typing; Alt as the
// only modifier (it types characters in many layouts) unless
// allowAnyShortcutWithOptionModifier is on; a combination an item of the
// application's menu uses; one another program or the desktop has grabbed.
class ShortcutValidator {
public:
    ShortcutValidator() = default;
    virtual ~ShortcutValidator() = default;

    bool allowAnyShortcutWithOptionModifier = false;

    // The application's menu, searched with its submenus; none skips that check.
    void setMenu(Menu* menu);
    // Asked whether the combination can be grabbed; none (or an unavailable one)
    // skips that check. The default is the process-wide grabber.
    void setKeyGrabber(std::shared_ptr<KeyGrabber> grabber);
    // The shortcut now stored: our own tracker holds its grab, so it is not
    // reported as taken.
    void setCurrentShortcut(std::optional<Shortcut> shortcut) { m_current = shortcut; }

    // True when the shortcut may be used; otherwise false and the reason in
    // explanation.
    bool isShortcutValid(const Shortcut& shortcut, QString* explanation) const;

    virtual bool isShortcutAlreadyTakenInMenu(const Shortcut& shortcut, const Menu* menu,
                                              QString* explanation) const;
    virtual bool isShortcutAlreadyTakenBySystem(const Shortcut& shortcut, QString* explanation) const;

    static bool isFunctionKey(int keyCode);

private:
    QPointer<Menu> m_menu;
    std::shared_ptr<KeyGrabber> m_grabber;
    bool m_grabberSet = false;
    std::optional<Shortcut> m_current;
};

} // namespace platform::ui
