#include "platform/charts/ChartSurface.h"

#include "platform/charts/ChartView.h"

#include <QtCharts/QChart>
#include <QtCharts/QLegend>

namespace platform::charts {

ChartSurface::ChartSurface(ChartView& owner) : QChartView(&owner), m_owner(owner)
{
    // The view's own chart: setChart would release it without deleting it.
    QChart* chart = this->chart();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundVisible(false);
    chart->setBackgroundRoundness(0);
    chart->setDropShadowEnabled(false);
    chart->setPlotAreaBackgroundVisible(false);
    chart->setMargins(QMargins());
    chart->setContentsMargins(0, 0, 0, 0);
    chart->legend()->hide();
    // Qt holds the view at the chart's minimum size and centres a smaller scene:
    // the chart takes whatever size its chart view has, drawn from the top left.
    chart->setMinimumSize(0, 0);
    setMinimumSize(0, 0);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);

    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(Qt::NoBrush);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    setInteractive(false);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // The chart view above takes the pointer: hover and hit tests are its own.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ChartSurface::paintEvent(QPaintEvent* event)
{
    // A picture taken while hidden leaves the chart at the picture's size.
    // The chart view's size, not this view's: Qt may hold this one at the chart's
    // minimum size, while hit tests and pictures lay out at the chart view's.
    const QRectF own{QPointF(), QSizeF(m_owner.size())};
    if (chart()->geometry() != own) {
        chart()->setGeometry(own);
        setSceneRect(own);
    }
    m_owner.applyLayout(own.size());
    QChartView::paintEvent(event);
}

void ChartSurface::drawBackground(QPainter* painter, const QRectF& /*rect*/)
{
    m_owner.paintBackground(*painter);
}

void ChartSurface::drawForeground(QPainter* painter, const QRectF& /*rect*/)
{
    m_owner.paintForeground(*painter, QSizeF(m_owner.size()));
}

} // namespace platform::charts
