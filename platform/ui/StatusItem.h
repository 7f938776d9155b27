#pragma once

#include "platform/ui/Menu.h"

#include <QFont>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QSystemTrayIcon;

namespace platform::ui {

// An item of the system status bar (the tray), made by StatusBar. The model keeps
// everything a menu-bar button would show (title, image, width limit, disabled
// look, highlight) so that it can be read whether or not a tray is there; the
// tray shows the image, the menu and a tooltip. A tray cannot show text, so the
// title goes into the tooltip.
class StatusItem : public QObject {
    Q_OBJECT

public:
    // Lengths as the status bar takes them.
    static constexpr double variableLength = -1;
    static constexpr double squareLength = -2;
    // Room the image takes beside the title, in points.
    static constexpr double imageWidth = 20;

    ~StatusItem() override;

    double length() const { return m_length; }
    void setLength(double length);

    QString autosaveName() const { return m_autosaveName; }
    void setAutosaveName(const QString& name) { m_autosaveName = name; }

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QIcon image() const { return m_image; }
    void setImage(const QIcon& image);
    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString& toolTip);

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);

    // The button shows as disabled (greyed) while it still works.
    bool appearsDisabled() const { return m_appearsDisabled; }
    void setAppearsDisabled(bool appearsDisabled);

    // A mark on the image for a state the greyed look alone does not tell apart.
    enum class Badge { none, paused, idle };
    Badge badge() const { return m_badge; }
    void setBadge(Badge badge);
    // The image as the tray shows it: greyed while the item appears disabled,
    // with the badge drawn on.
    QIcon displayedImage() const;

    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

    // The button's width at most this many points; none sets no limit.
    std::optional<double> maximumWidth() const { return m_maximumWidth; }
    void setMaximumWidth(std::optional<double> points);
    // A stored width setting read as a limit: unset or 0 is the default of 200
    // points, a negative value sets no limit, any other value is the limit.
    static std::optional<double> maximumWidthForSetting(std::optional<double> setting);

    // Font of the title; the application's font unless set.
    QFont font() const { return m_font; }
    void setFont(const QFont& font);

    // The title as the button shows it: truncated in the middle so that it and the
    // image fit the width limit.
    QString displayedTitle() const;
    // The button's width in points: title and image, within the limit.
    double displayedWidth() const;
    // What the tray shows on hover: the title, then the tooltip.
    QString trayToolTip() const;

    // Not owned; the tray shows it on a click (and on a context click).
    Menu* menu() const { return m_menu; }
    void setMenu(Menu* menu);

    // Called on a click when the item has no menu.
    void setButtonClickHandler(std::function<void()> handler) { m_clickHandler = std::move(handler); }
    // What a click on the button does: opens the menu, or calls the handler.
    void performClick();

    // The tray icon behind the item; null while no tray is available.
    QSystemTrayIcon* trayIcon() const { return m_tray.get(); }

Q_SIGNALS:
    void changed();
    // The item went into a tray that appeared after it was made.
    void trayIconChanged();
    // The desktop's colours changed (light or dark theme), so the button's look
    // may have changed with them.
    void effectiveAppearanceChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class StatusBar;
    explicit StatusItem(double length);
    void makeTrayIcon();
    void refreshTray();
    void setRemoved();

    double m_length;
    QString m_autosaveName;
    QString m_title;
    QIcon m_image;
    QString m_toolTip;
    bool m_visible = true;
    bool m_appearsDisabled = false;
    bool m_highlighted = false;
    Badge m_badge = Badge::none;
    bool m_removed = false;
    std::optional<double> m_maximumWidth;
    QFont m_font;
    QPointer<Menu> m_menu;
    std::function<void()> m_clickHandler;
    std::unique_ptr<QSystemTrayIcon> m_tray;
};

} // namespace platform::ui
