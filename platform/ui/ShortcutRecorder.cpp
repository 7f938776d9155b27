#include "platform/ui/ShortcutRecorder.h"

#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace platform::ui {

namespace {
const char* const kContext = "ShortcutRecorder";
}

ShortcutRecorder::ShortcutRecorder(QWidget* parent)
    : QAbstractButton(parent), m_validator(std::make_unique<ShortcutValidator>())
{
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_recording)
            cancelRecording();
        else
            startRecording();
    });
    updateText();
}

ShortcutRecorder::~ShortcutRecorder()
{
    disconnect(m_defaultsConnection);
}

QString ShortcutRecorder::displayString(const std::optional<Shortcut>& shortcut)
{
    if (!shortcut) return {};
    return shortcut->keySequence().toString(QKeySequence::NativeText);
}

void ShortcutRecorder::setShortcut(std::optional<Shortcut> shortcut)
{
    if (shortcut && !shortcut->isValid()) shortcut.reset();
    if (m_shortcut == shortcut) return;
    m_shortcut = shortcut;
    m_validator->setCurrentShortcut(m_shortcut);
    updateText();
    Q_EMIT shortcutChanged(m_shortcut);
}

void ShortcutRecorder::bind(std::shared_ptr<platform::UserDefaults> defaults, const QString& key)
{
    unbind();
    m_defaults = std::move(defaults);
    m_key = key;
    if (!m_defaults) return;
    m_defaultsConnection = connect(m_defaults.get(), &platform::UserDefaults::valueChanged, this,
                                   [this](const QString& changed) {
                                       if (changed == m_key) readStored();
                                   });
    readStored();
}

void ShortcutRecorder::unbind()
{
    disconnect(m_defaultsConnection);
    m_defaults.reset();
    m_key.clear();
}

void ShortcutRecorder::readStored()
{
    if (!m_defaults) return;
    setShortcut(Shortcut::fromDictionary(m_defaults->object(m_key)));
}

void ShortcutRecorder::setValidator(std::unique_ptr<ShortcutValidator> validator)
{
    m_validator = validator ? std::move(validator) : std::make_unique<ShortcutValidator>();
    m_validator->setCurrentShortcut(m_shortcut);
}

void ShortcutRecorder::startRecording()
{
    m_recording = true;
    m_heldModifiers = Qt::NoModifier;
    setFocus(Qt::MouseFocusReason);
    grabKeyboard();
    updateText();
}

void ShortcutRecorder::cancelRecording()
{
    if (!m_recording) return;
    m_recording = false;
    releaseKeyboard();
    updateText();
}

void ShortcutRecorder::keyPressEvent(QKeyEvent* event)
{
    if (!m_recording) {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
            event->key() == Qt::Key_Enter) {
            startRecording();
            return;
        }
        QAbstractButton::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & Shortcut::allowedModifiers;
    const int key = event->key();
    if (modifiers == Qt::NoModifier && key == Qt::Key_Escape) {
        cancelRecording();
        return;
    }
    if (modifiers == Qt::NoModifier && (key == Qt::Key_Backspace || key == Qt::Key_Delete)) {
        m_explanation.clear();
        cancelRecording();
        commit(std::nullopt);
        return;
    }
    // A modifier being held is the start of a combination, not yet one to judge.
    if (Shortcut::isModifierKey(key)) {
        updateText();
        return;
    }
    record(Shortcut{key, modifiers});
}

bool ShortcutRecorder::event(QEvent* event)
{
    // While recording, the held modifiers show as the user presses them; Tab and
    // the window's own shortcuts must reach keyPressEvent instead of acting.
    if (m_recording && event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (m_recording && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        m_heldModifiers = keyEvent->modifiers() & Shortcut::allowedModifiers;
        if (event->type() == QEvent::KeyPress) {
            keyPressEvent(keyEvent);
        } else {
            updateText();
        }
        return true;
    }
    return QAbstractButton::event(event);
}

void ShortcutRecorder::focusOutEvent(QFocusEvent* event)
{
    cancelRecording();
    QAbstractButton::focusOutEvent(event);
}

void ShortcutRecorder::record(const Shortcut& shortcut)
{
    QString why;
    if (!m_validator->isShortcutValid(shortcut, &why)) {
        m_explanation = why;
        cancelRecording();
        setToolTip(why);
        Q_EMIT shortcutRefused(why);
        return;
    }
    m_explanation.clear();
    setToolTip({});
    cancelRecording();
    commit(shortcut);
}

void ShortcutRecorder::commit(std::optional<Shortcut> shortcut)
{
    if (m_defaults) {
        // The stored value is the truth; readStored follows the change.
        const bool written =
            shortcut ? m_defaults->set(m_key, shortcut->toDictionary()) : m_defaults->remove(m_key);
        if (!written) {
            m_explanation = QCoreApplication::translate(
                kContext, "The shortcut could not be saved.",
                "Shortcut recorder: explanation when the settings file could not be written.");
            Q_EMIT shortcutRefused(m_explanation);
            return;
        }
    }
    setShortcut(shortcut);
}

void ShortcutRecorder::updateText()
{
    QString text;
    if (m_recording) {
        const QString held = QKeySequence(m_heldModifiers.toInt()).toString(QKeySequence::NativeText);
        text = held.isEmpty() ? QCoreApplication::translate(kContext, "Type Shortcut",
                                                            "Shortcut recorder: shown while recording.")
                              : held;
    } else if (m_shortcut) {
        text = displayString(m_shortcut);
    } else {
        text = QCoreApplication::translate(kContext, "Record Shortcut",
                                           "Shortcut recorder: shown when no shortcut is set.");
    }
    setText(text);
    update();
}

QSize ShortcutRecorder::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(std::max(metrics.horizontalAdvance(text()), metrics.horizontalAdvance("Ctrl+Shift+Alt+W")) +
                     24,
                 std::max(metrics.height() + 10, 22));
}

void ShortcutRecorder::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = text();
    option.features = QStyleOptionButton::None;
    if (m_recording) option.state |= QStyle::State_On | QStyle::State_Sunken;
    painter.drawControl(QStyle::CE_PushButton, option);
}

} // namespace platform::ui
