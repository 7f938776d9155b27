#pragma once

#include "app/shell/DashboardSection.h"
#include "platform/ui/ViewController.h"

#include <QMetaObject>
#include <QPointer>

#include <optional>

class QBoxLayout;
class TailTruncatingLabel;

// The card of a controller: a title row (the controller's own title view, else
// its title as text, and an accessory view at the trailing end, over a 1-pixel
// underline) above the controller's view. The card never owns what it shows: it
// gives the controller's view back and unlinks the controller before every
// rebuild and when it goes away.
class DashboardViewItem : public platform::ui::ViewController {
    Q_OBJECT
public:
    // The insets the look of the application gives cards.
    explicit DashboardViewItem(QObject* parent = nullptr);
    // itemInset: around the contents; titleInset: around the title row.
    DashboardViewItem(double itemInset, double titleInset, QObject* parent = nullptr);
    ~DashboardViewItem() override;

    bool isFullWidth() const { return m_isFullWidth; }
    // Set before the contents; read when the card installs.
    void setFullWidth(bool fullWidth) { m_isFullWidth = fullWidth; }

    const std::optional<DashboardSection::Item::Kind>& contents() const { return m_contents; }
    void setContents(std::optional<DashboardSection::Item::Kind> contents);

    QWidget* titleRow() const { return m_titleRow; }
    QWidget* underline() const { return m_underline; }
    TailTruncatingLabel* titleLabel() const { return m_titleLabel; }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void install();
    void tearDown();
    void emptyStack(QBoxLayout* stack);

    double m_itemInset;
    double m_titleInset;
    bool m_isFullWidth = false;
    std::optional<DashboardSection::Item::Kind> m_contents;
    QBoxLayout* m_mainStack = nullptr;
    QWidget* m_titleRow = nullptr;
    QBoxLayout* m_titleStack = nullptr;
    TailTruncatingLabel* m_titleLabel = nullptr;
    QPointer<QWidget> m_underline;
    QPointer<platform::ui::ViewController> m_shown;
    QMetaObject::Connection m_titleSubscription;
};
