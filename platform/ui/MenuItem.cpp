#include "platform/ui/MenuItem.h"

#include "platform/ui/Menu.h"

namespace platform::ui {

MenuItem::MenuItem(const QString& title, const QString& action, const QString& keyEquivalent)
    : m_title(title), m_action(action), m_keyEquivalent(keyEquivalent)
{
}

MenuItem::~MenuItem() = default;

MenuItem* MenuItem::separatorItem()
{
    auto* item = new MenuItem;
    item->m_separator = true;
    item->m_enabled = false;
    return item;
}

namespace {
template <typename T> bool assign(T& field, const T& value)
{
    if (field == value) return false;
    field = value;
    return true;
}
} // namespace

void MenuItem::setTitle(const QString& title)
{
    if (assign(m_title, title)) Q_EMIT changed();
}

void MenuItem::setAction(const QString& action)
{
    if (assign(m_action, action)) Q_EMIT changed();
}

void MenuItem::setTarget(Responder* target)
{
    m_target = target;
}

void MenuItem::setTag(qint64 tag)
{
    if (assign(m_tag, tag)) Q_EMIT changed();
}

void MenuItem::setKeyEquivalent(const QString& keyEquivalent)
{
    if (assign(m_keyEquivalent, keyEquivalent)) Q_EMIT changed();
}

void MenuItem::setKeyEquivalentModifierMask(Qt::KeyboardModifiers mask)
{
    if (assign(m_modifierMask, mask)) Q_EMIT changed();
}

void MenuItem::setKeyEquivalent(const std::optional<Shortcut>& shortcut)
{
    setKeyEquivalent(shortcut ? shortcut->keyEquivalent() : QString());
    setKeyEquivalentModifierMask(shortcut ? shortcut->modifierFlags : Qt::NoModifier);
}

void MenuItem::setState(State state)
{
    if (assign(m_state, state)) Q_EMIT changed();
}

void MenuItem::setHidden(bool hidden)
{
    if (assign(m_hidden, hidden)) Q_EMIT changed();
}

void MenuItem::setEnabled(bool enabled)
{
    if (assign(m_enabled, enabled)) Q_EMIT changed();
}

void MenuItem::setImage(const QIcon& image)
{
    m_image = image;
    Q_EMIT changed();
}

void MenuItem::setToolTip(const QString& toolTip)
{
    if (assign(m_toolTip, toolTip)) Q_EMIT changed();
}

void MenuItem::setRepresentedObject(const QVariant& object)
{
    m_representedObject = object;
}

void MenuItem::setSubmenu(Menu* submenu)
{
    if (m_submenu == submenu) return;
    delete m_submenu;
    m_submenu = submenu;
    if (m_submenu) m_submenu->setParent(this);
    Q_EMIT changed();
}

Menu* MenuItem::menu() const
{
    return qobject_cast<Menu*>(parent());
}

} // namespace platform::ui

// Meta-object code in this unit: linking this class pulls in no other class of the folder.
#include "moc_MenuItem.cpp"
