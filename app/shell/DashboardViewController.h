#pragma once

#include "app/shell/DashboardSection.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <vector>

class DashboardViewFlowLayout;
class QScrollArea;

// Shows a page's dashboard: its sections in a vertically scrolling flow of cards.
// Every assignment of sections rebuilds all cards; every resize measures them
// anew. The cards never own what they show.
class DashboardViewController : public platform::ui::ViewController {
    Q_OBJECT
public:
    // With the insets the look of the application gives the dashboard and its cards.
    explicit DashboardViewController(QObject* parent = nullptr);
    // dashboardViewInset: around the sections unless the first card is full
    // width; itemInset, titleInset: of each card.
    DashboardViewController(double dashboardViewInset, double itemInset, double titleInset,
                            QObject* parent = nullptr);
    ~DashboardViewController() override;

    const std::vector<DashboardSection>& sections() const { return m_sections; }
    void setSections(std::vector<DashboardSection> sections);

    // Device pixels per logical pixel; by default that of the window's screen, 1 without.
    void setScaleProvider(std::function<double()> provider);

    QScrollArea* scrollArea() const;
    DashboardViewFlowLayout* flowLayout() const { return m_flow; }

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void releaseCards();
    void updateMeasures();
    double scale() const;

    double m_dashboardViewInset;
    double m_itemInset;
    double m_titleInset;
    std::vector<DashboardSection> m_sections;
    std::vector<std::unique_ptr<platform::ui::ViewController>> m_cards;
    DashboardViewFlowLayout* m_flow = nullptr;
    QWidget* m_document = nullptr;
    std::function<double()> m_scaleProvider;
};
