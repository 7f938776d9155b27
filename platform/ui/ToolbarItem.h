#pragma once

#include "platform/ui/Toolbar.h"

#include <QIcon>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QToolButton>
#include <QWidget>

class QWidgetAction;

namespace platform::ui {

class Responder;

// One item of a Toolbar, known by its identifier: a button made of label, image and
// tool tip, or a custom view, sending its action (with the item as sender) to its
// target or along the responder chain. The toolbar validates items with an action
// after every action the application sends and when the focus or the active window
// changes; a disabled item cannot be clicked.
//
// The item owns its view. It stands in at most one toolbar at a time.
class ToolbarItem : public QObject {
    Q_OBJECT

public:
    // Built-in identifiers the toolbar makes items for itself.
    static QString flexibleSpaceIdentifier();
    static QString spaceIdentifier();

    // Visibility priorities (kept for the delegate; a narrow window moves items into
    // the toolbar's overflow menu from the end).
    static constexpr int visibilityPriorityStandard = 0;
    static constexpr int visibilityPriorityLow = -1000;
    static constexpr int visibilityPriorityHigh = 1000;
    static constexpr int visibilityPriorityUser = 2000;

    explicit ToolbarItem(const QString& identifier, QObject* parent = nullptr);
    ~ToolbarItem() override;

    QString itemIdentifier() const { return m_identifier; }
    bool isFlexibleSpace() const { return m_identifier == flexibleSpaceIdentifier(); }
    bool isSpace() const { return m_identifier == spaceIdentifier(); }

    QString label() const { return m_label; }
    void setLabel(const QString& label);
    // The name in customisation lists; the label when unset.
    QString paletteLabel() const { return m_paletteLabel.isEmpty() ? m_label : m_paletteLabel; }
    void setPaletteLabel(const QString& label) { m_paletteLabel = label; }
    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString& toolTip);
    QIcon image() const { return m_image; }
    void setImage(const QIcon& image);
    int visibilityPriority() const { return m_visibilityPriority; }
    void setVisibilityPriority(int priority) { m_visibilityPriority = priority; }

    // A custom view in place of the button; owned by the item.
    QWidget* view() const { return m_view; }
    void setView(QWidget* view);
    // Bounds for the custom view; an invalid size leaves that bound alone.
    QSize minSize() const { return m_minSize; }
    void setMinSize(const QSize& size);
    QSize maxSize() const { return m_maxSize; }
    void setMaxSize(const QSize& size);

    QString action() const { return m_action; }
    void setAction(const QString& action);
    Responder* target() const { return m_target; }
    void setTarget(Responder* target) { m_target = target; }
    qint64 tag() const { return m_tag; }
    void setTag(qint64 tag) { m_tag = tag; }

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Whether the toolbar's validation sets isEnabled(); true by default.
    bool autovalidates() const { return m_autovalidates; }
    void setAutovalidates(bool autovalidates) { m_autovalidates = autovalidates; }

    Toolbar* toolbar() const { return m_toolbar; }

    // Sends the action as a click does; false when disabled or nobody handled it.
    bool sendAction();

    // The widget that stands for the item in the toolbar.
    QWidget* hostWidget();
    // The button of an item without a custom view, for tests.
    QToolButton* button()
    {
        hostWidget();
        return m_button;
    }

Q_SIGNALS:
    void changed();

protected:
    // Rebuilds the host's contents; subclasses with their own view override it.
    virtual void updateHost();

private:
    friend class Toolbar;
    QWidgetAction* widgetAction();
    void setToolbar(Toolbar* toolbar);

    QString m_identifier;
    QString m_label;
    QString m_paletteLabel;
    QString m_toolTip;
    QIcon m_image;
    int m_visibilityPriority = visibilityPriorityStandard;
    QPointer<QWidget> m_view;
    QSize m_minSize;
    QSize m_maxSize;
    QString m_action;
    Responder* m_target = nullptr;
    qint64 m_tag = 0;
    bool m_enabled = true;
    bool m_autovalidates = true;
    QPointer<Toolbar> m_toolbar;

    QWidgetAction* m_widgetAction = nullptr;
    // Inside the QToolBar while the item is in one, which may destroy them with it.
    QPointer<QWidget> m_host;
    QPointer<QToolButton> m_button;
    QPointer<QLabel> m_labelWidget;
};

} // namespace platform::ui
