#pragma once

#include "app/shell/DashboardSection.h"

#include <QLayout>

#include <vector>

// Lays out a dashboard's sections: each section's header across the whole width
// at its preferred height, then its cards left to right, wrapping into rows, one
// inset on all four edges of every section and no spacing between cards (their
// own insets make the gaps). Every pass measures every card anew from the floored
// bounds; nothing is cached.
class DashboardViewFlowLayout : public QLayout {
    Q_OBJECT
public:
    // The widgets of one section: its header (or none) and one card per item.
    struct SectionWidgets {
        QWidget* header = nullptr;
        std::vector<QWidget*> cards;
    };

    explicit DashboardViewFlowLayout(QWidget* parent = nullptr);
    ~DashboardViewFlowLayout() override;

    // Replaces every section; widgets[i] shows sections[i] (cards beyond the
    // items are not placed). The widgets become children of the parent widget.
    void setSections(std::vector<DashboardSection> sections, const std::vector<SectionWidgets>& widgets);

    void setSectionInset(double inset);
    double sectionInset() const { return m_sectionInset; }
    // The height of the visible area that cards sized by a fraction of the
    // container share; 0 where there is no scrolling area.
    void setViewportHeight(int height);
    // Device pixels per logical pixel for the pixel grid.
    void setScale(double scale);

    // The bounds of the last pass, each value rounded down to a whole pixel.
    QRect collectionViewBounds() const { return m_bounds; }

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    void setGeometry(const QRect& rect) override;

private:
    struct Section {
        QLayoutItem* header = nullptr;
        std::vector<QLayoutItem*> cards;
    };

    // Places every item in rect when apply is set; answers the height used.
    int arrange(const QRect& rect, bool apply) const;
    void clear();
    QLayoutItem** slotAt(int index);

    std::vector<DashboardSection> m_sections;
    std::vector<Section> m_items;
    double m_sectionInset = 0;
    int m_viewportHeight = 0;
    double m_scale = 1;
    QRect m_bounds;
};
