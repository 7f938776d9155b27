#pragma once

#include "platform/ui/Shortcut.h"

#include <QIcon>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace platform::ui {

class Menu;
class Responder;

// One entry of a Menu: a command (action name plus optional target), a
// separator, or a holder of a submenu. The item is the model; Menu mirrors it
// into a QMenu. Every change emits changed().
class MenuItem : public QObject {
    Q_OBJECT

public:
    enum class State { off, on, mixed };

    explicit MenuItem(const QString& title = {}, const QString& action = {},
                      const QString& keyEquivalent = {});
    ~MenuItem() override;

    static MenuItem* separatorItem();
    bool isSeparatorItem() const { return m_separator; }

    QString title() const { return m_title; }
    void setTitle(const QString& title);

    // Named like "toggleTracking:"; empty for none.
    QString action() const { return m_action; }
    void setAction(const QString& action);
    // The receiver of the action; none sends it along the responder chain. Not owned.
    Responder* target() const { return m_target; }
    void setTarget(Responder* target);

    qint64 tag() const { return m_tag; }
    void setTag(qint64 tag);

    // The key, as QKeySequence reads it ("T", "F5", ","), and the modifiers held with
    // it; an empty key equivalent means none.
    QString keyEquivalent() const { return m_keyEquivalent; }
    void setKeyEquivalent(const QString& keyEquivalent);
    Qt::KeyboardModifiers keyEquivalentModifierMask() const { return m_modifierMask; }
    void setKeyEquivalentModifierMask(Qt::KeyboardModifiers mask);
    // The shortcut's key and modifiers; none clears both.
    void setKeyEquivalent(const std::optional<Shortcut>& shortcut);

    State state() const { return m_state; }
    void setState(State state);

    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);

    // Set by validation when the menu auto-enables its items.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    QIcon image() const { return m_image; }
    void setImage(const QIcon& image);

    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString& toolTip);

    QVariant representedObject() const { return m_representedObject; }
    void setRepresentedObject(const QVariant& object);

    // The item owns its submenu.
    Menu* submenu() const { return m_submenu; }
    void setSubmenu(Menu* submenu);
    bool hasSubmenu() const { return m_submenu != nullptr; }

    // The menu that holds this item, if any.
    Menu* menu() const;

Q_SIGNALS:
    void changed();

private:
    friend class Menu;

    QString m_title;
    QString m_action;
    Responder* m_target = nullptr;
    qint64 m_tag = 0;
    QString m_keyEquivalent;
    Qt::KeyboardModifiers m_modifierMask = Qt::NoModifier;
    State m_state = State::off;
    bool m_hidden = false;
    bool m_enabled = true;
    bool m_separator = false;
    QIcon m_image;
    QString m_toolTip;
    QVariant m_representedObject;
    Menu* m_submenu = nullptr;
};

} // namespace platform::ui
