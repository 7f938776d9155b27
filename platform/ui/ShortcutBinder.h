#pragma once

#include "platform/ui/Shortcut.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class UserDefaults;
}

namespace platform::ui {

class KeyGrabber;

// Binds the shortcut stored under a user-defaults key to an action: while the
// key holds a valid shortcut, pressing it anywhere runs the action. A change of
// the stored value rebinds at once; removing it unbinds.
//
// The stored value goes through the value transformer (by default
// Shortcut::fromDictionary) before it is grabbed. Where no global grab is
// possible (no X server) the binding is kept and reported as unavailable.
class ShortcutBinder : public QObject {
    Q_OBJECT

public:
    using ValueTransformer = std::function<std::optional<Shortcut>(const QVariant& storedValue)>;

    enum class Status {
        unbound,     // no binding under this key
        noShortcut,  // bound, but nothing (valid) is stored
        active,      // the shortcut is grabbed
        unavailable, // no global shortcuts here
        failed,      // the key cannot be grabbed (taken by another program, or unknown)
    };

    // Without a grabber, KeyGrabber::shared().
    explicit ShortcutBinder(std::shared_ptr<KeyGrabber> grabber = nullptr);
    ~ShortcutBinder() override;

    static ShortcutBinder& shared();

    // The domain the keys are read from; the standard domain unless set. Existing
    // bindings are read again.
    void setUserDefaults(std::shared_ptr<platform::UserDefaults> defaults);
    std::shared_ptr<platform::UserDefaults> userDefaults() const;

    // Replaces the transformer; existing bindings are read again.
    void setValueTransformer(ValueTransformer transformer);

    // Replaces any earlier binding of the key.
    void bindShortcut(const QString& defaultsKey, std::function<void()> action);
    void breakBinding(const QString& defaultsKey);

    Status status(const QString& defaultsKey) const;
    // The shortcut the binding currently stands for (also when unavailable or failed).
    std::optional<Shortcut> boundShortcut(const QString& defaultsKey) const;

private:
    struct Binding {
        std::function<void()> action;
        std::optional<Shortcut> shortcut;
        bool grabbed = false;
    };

    void refresh(const QString& defaultsKey);
    void releaseGrab(Binding& binding);
    void onActivated(const Shortcut& shortcut);
    void connectDefaults();

    std::shared_ptr<KeyGrabber> m_grabber;
    std::shared_ptr<platform::UserDefaults> m_defaults;
    ValueTransformer m_transformer;
    QHash<QString, Binding> m_bindings;
    QMetaObject::Connection m_defaultsConnection;
};

} // namespace platform::ui
