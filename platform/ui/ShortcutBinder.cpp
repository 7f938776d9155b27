#include "platform/ui/ShortcutBinder.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/KeyGrabber.h"

namespace platform::ui {

namespace {
std::optional<Shortcut> decodeStoredShortcut(const QVariant& stored)
{
    return Shortcut::fromDictionary(stored);
}
} // namespace

ShortcutBinder::ShortcutBinder(std::shared_ptr<KeyGrabber> grabber)
    : m_grabber(grabber ? std::move(grabber) : KeyGrabber::shared()), m_transformer(decodeStoredShortcut)
{
    connect(m_grabber.get(), &KeyGrabber::activated, this, &ShortcutBinder::onActivated);
}

ShortcutBinder::~ShortcutBinder()
{
    for (Binding& binding : m_bindings)
        releaseGrab(binding);
}

ShortcutBinder& ShortcutBinder::shared()
{
    static ShortcutBinder* binder = new ShortcutBinder;
    return *binder;
}

void ShortcutBinder::setUserDefaults(std::shared_ptr<platform::UserDefaults> defaults)
{
    m_defaults = std::move(defaults);
    connectDefaults();
    for (const QString& key : m_bindings.keys())
        refresh(key);
}

std::shared_ptr<platform::UserDefaults> ShortcutBinder::userDefaults() const
{
    return m_defaults;
}

void ShortcutBinder::connectDefaults()
{
    disconnect(m_defaultsConnection);
    if (!m_defaults) return;
    m_defaultsConnection =
        connect(m_defaults.get(), &platform::UserDefaults::valueChanged, this, [this](const QString& key) {
            if (m_bindings.contains(key)) refresh(key);
        });
}

void ShortcutBinder::setValueTransformer(ValueTransformer transformer)
{
    m_transformer = transformer ? std::move(transformer) : ValueTransformer(decodeStoredShortcut);
    for (const QString& key : m_bindings.keys())
        refresh(key);
}

void ShortcutBinder::bindShortcut(const QString& defaultsKey, std::function<void()> action)
{
    if (!m_defaults) {
        m_defaults = platform::UserDefaults::standard();
        connectDefaults();
    }
    Binding& binding = m_bindings[defaultsKey];
    binding.action = std::move(action);
    refresh(defaultsKey);
}

void ShortcutBinder::breakBinding(const QString& defaultsKey)
{
    auto it = m_bindings.find(defaultsKey);
    if (it == m_bindings.end()) return;
    releaseGrab(it.value());
    m_bindings.erase(it);
}

void ShortcutBinder::refresh(const QString& defaultsKey)
{
    auto it = m_bindings.find(defaultsKey);
    if (it == m_bindings.end()) return;
    Binding& binding = it.value();

    std::optional<Shortcut> shortcut;
    const QVariant stored = m_defaults ? m_defaults->object(defaultsKey) : QVariant();
    if (stored.isValid()) {
        shortcut = m_transformer(stored);
        if (shortcut && !shortcut->isValid()) shortcut.reset();
        if (!shortcut)
            qCWarning(lcZelmor) << "The shortcut stored under" << defaultsKey
                                << "cannot be read; it stays unbound";
    }
    if (binding.grabbed && binding.shortcut == shortcut) return;

    releaseGrab(binding);
    binding.shortcut = shortcut;
    if (shortcut && m_grabber->isAvailable()) {
        binding.grabbed = m_grabber->grab(*shortcut);
        if (!binding.grabbed)
            qCWarning(lcZelmor) << "The shortcut" << shortcut->keySequence().toString() << "stored under"
                                << defaultsKey << "cannot be grabbed; another program may hold it";
    }
}

void ShortcutBinder::releaseGrab(Binding& binding)
{
    if (binding.grabbed && binding.shortcut) m_grabber->release(*binding.shortcut);
    binding.grabbed = false;
}

ShortcutBinder::Status ShortcutBinder::status(const QString& defaultsKey) const
{
    const auto it = m_bindings.constFind(defaultsKey);
    if (it == m_bindings.constEnd()) return Status::unbound;
    if (!it->shortcut) return Status::noShortcut;
    if (!m_grabber->isAvailable()) return Status::unavailable;
    return it->grabbed ? Status::active : Status::failed;
}

std::optional<Shortcut> ShortcutBinder::boundShortcut(const QString& defaultsKey) const
{
    const auto it = m_bindings.constFind(defaultsKey);
    return it == m_bindings.constEnd() ? std::nullopt : it->shortcut;
}

void ShortcutBinder::onActivated(const Shortcut& shortcut)
{
    // Copies: an action may rebind.
    QList<std::function<void()>> actions;
    for (const Binding& binding : std::as_const(m_bindings))
        if (binding.grabbed && binding.shortcut == shortcut && binding.action) actions.append(binding.action);
    for (const auto& action : actions)
        action();
}

} // namespace platform::ui

// Meta-object code in this unit: linking this class pulls in no other class of the folder.
#include "moc_ShortcutBinder.cpp"
