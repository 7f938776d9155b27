#pragma once

#include <QPainter>
#include <QWidget>

#include <functional>

namespace ZelmorUI {

// A view that draws by calling its draw block with the painter and the rectangle
// to repaint; without a block it draws nothing.
class BlockDrawingView : public QWidget {
    Q_OBJECT
public:
    using DrawBlock = std::function<void(QPainter& painter, const QRect& dirtyRect)>;
    explicit BlockDrawingView(DrawBlock drawBlock = {}, QWidget* parent = nullptr);

    void setDrawBlock(DrawBlock drawBlock);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DrawBlock m_draw;
};

} // namespace ZelmorUI
