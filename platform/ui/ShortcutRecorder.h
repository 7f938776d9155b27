#pragma once

#include "platform/ui/Shortcut.h"
#include "platform/ui/ShortcutValidator.h"

#include <QAbstractButton>
#include <QMetaObject>

#include <memory>
#include <optional>

namespace platform {
class UserDefaults;
}

namespace platform::ui {

// A field that records a global shortcut: a click starts recording, the next
// combination is checked by the validator and, when valid, becomes the value at
// once (stored in the bound defaults key as {keyCode, modifierFlags}); Escape
// cancels, Backspace or Delete clears the value (the key is removed). A refused
// combination keeps the old value and shows why.
class ShortcutRecorder : public QAbstractButton {
    Q_OBJECT
public:
    explicit ShortcutRecorder(QWidget* parent = nullptr);
    ~ShortcutRecorder() override;

    std::optional<Shortcut> shortcut() const { return m_shortcut; }
    void setShortcut(std::optional<Shortcut> shortcut);

    // Shows the shortcut stored under key and stores every recorded one there,
    // following changes made elsewhere.
    void bind(std::shared_ptr<platform::UserDefaults> defaults, const QString& key);
    void unbind();

    void setValidator(std::unique_ptr<ShortcutValidator> validator);
    ShortcutValidator* validator() const { return m_validator.get(); }

    bool isRecording() const { return m_recording; }
    void startRecording();
    void cancelRecording();

    // Why the last combination was refused; empty after an accepted one.
    QString explanation() const { return m_explanation; }

    // The shortcut as the desktop writes it ("Ctrl+Shift+T").
    static QString displayString(const std::optional<Shortcut>& shortcut);

    QSize sizeHint() const override;

Q_SIGNALS:
    void shortcutChanged(const std::optional<platform::ui::Shortcut>& shortcut);
    void shortcutRefused(const QString& explanation);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    void record(const Shortcut& shortcut);
    void commit(std::optional<Shortcut> shortcut);
    void readStored();
    void updateText();

    std::optional<Shortcut> m_shortcut;
    std::unique_ptr<ShortcutValidator> m_validator;
    std::shared_ptr<platform::UserDefaults> m_defaults;
    QString m_key;
    QMetaObject::Connection m_defaultsConnection;
    bool m_recording = false;
    Qt::KeyboardModifiers m_heldModifiers;
    QString m_explanation;
};

} // namespace platform::ui
