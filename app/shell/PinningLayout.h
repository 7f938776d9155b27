#pragma once

#include "app/shell/PinToSuperview.h"

#include <QLayout>

#include <vector>

// Places each of its widgets by the edges pinned to the parent, by its size hint
// along an axis that is not pinned at both ends.
class PinningLayout : public QLayout {
    Q_OBJECT
public:
    explicit PinningLayout(QWidget* parent);
    ~PinningLayout() override;

    // Pins view again when it is pinned already.
    void pin(QWidget* view, PinnedEdges edges, EdgeInsets insets);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Entry {
        QLayoutItem* item = nullptr;
        PinnedEdges edges;
        EdgeInsets insets;
    };
    std::vector<Entry> m_entries;
};
