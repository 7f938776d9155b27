#include "app/shell/views/OverflowIndicatingScrollView.h"

#include "app/shell/views/WholeLength.h"

#include "components/ui/Appearance.h"
#include "components/ui/BlockDrawingView.h"

#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QPropertyAnimation>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// As long as the platform's own implicit animations take.
constexpr int fadeDurationMs = 250;

} // namespace

OverflowIndicatingScrollView::ShadowAlphas
OverflowIndicatingScrollView::shadowAlphas(VerticalRange document, VerticalRange visible, double bottomInset)
{
    // NaN compares false: no shadow rather than a stuck one.
    return ShadowAlphas{document.minY < visible.minY ? 1.0 : 0.0,
                        visible.maxY < document.maxY + bottomInset ? 1.0 : 0.0};
}

OverflowIndicatingScrollView::OverflowIndicatingScrollView(QWidget* parent) : QScrollArea(parent)
{
    m_topShadow = new ZelmorUI::BlockDrawingView({}, this);
    m_bottomShadow = new ZelmorUI::BlockDrawingView({}, this);
    setUpShadowView(m_topShadow, m_topEffect, m_topAnimation, true);
    setUpShadowView(m_bottomShadow, m_bottomEffect, m_bottomAnimation, false);
    track(verticalScrollBar());
}

OverflowIndicatingScrollView::~OverflowIndicatingScrollView() = default;

void OverflowIndicatingScrollView::setUpShadowView(ZelmorUI::BlockDrawingView* view,
                                                   QGraphicsOpacityEffect*& effect,
                                                   QPropertyAnimation*& animation, bool top)
{
    // Floats over the content: children of the area, not of its viewport, so they
    // stay put while the content scrolls, and let every click through.
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->setFocusPolicy(Qt::NoFocus);
    effect = new QGraphicsOpacityEffect(view);
    effect->setOpacity(0);
    view->setGraphicsEffect(effect);
    animation = new QPropertyAnimation(effect, "opacity", view);
    animation->setDuration(fadeDurationMs);

    QPointer<OverflowIndicatingScrollView> weakSelf(this);
    view->setDrawBlock([weakSelf, view, top](QPainter& painter, const QRect&) {
        if (!weakSelf) return;
        // The shadow a white strip just beyond the area's edge would cast into the
        // view; the strip itself lies outside and is never seen.
        const ZelmorUI::Appearance::Shadow shadow = ZelmorUI::Appearance::scrollViewOverflow();
        const double reach = std::max(1.0, shadow.blurRadius + std::abs(shadow.offset.y()));
        const double width = view->width() + 2 * leftAndRightShadowOverlap;
        painter.save();
        QColor transparent = shadow.color;
        transparent.setAlpha(0);
        const double edge = top ? 0 : view->height();
        QLinearGradient gradient(0, edge, 0, top ? edge + reach : edge - reach);
        gradient.setColorAt(0, shadow.color);
        gradient.setColorAt(1, transparent);
        painter.fillRect(QRectF(-leftAndRightShadowOverlap, top ? 0 : view->height() - reach, width, reach),
                         gradient);
        painter.restore();
    });
    view->show();
}

void OverflowIndicatingScrollView::placeShadowViews()
{
    const int height = wholeLength(shadowViewHeight);
    m_topShadow->setGeometry(0, 0, width(), height);
    m_bottomShadow->setGeometry(0, this->height() - height, width(), height);
    m_topShadow->raise();
    m_bottomShadow->raise();
}

void OverflowIndicatingScrollView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    placeShadowViews();
    boundsChanged();
}

void OverflowIndicatingScrollView::setDocumentView(QWidget* document)
{
    auto* scrollsItself = qobject_cast<QAbstractScrollArea*>(document);
    // One scroll bar, the document's own: ours would only ever show an empty range.
    const Qt::ScrollBarPolicy policy = scrollsItself ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    setVerticalScrollBarPolicy(policy);
    setHorizontalScrollBarPolicy(policy);
    if (scrollsItself) setWidgetResizable(true);
    setWidget(document);
    track(scrollsItself ? scrollsItself->verticalScrollBar() : verticalScrollBar());
    placeShadowViews();
    boundsChanged();
}

void OverflowIndicatingScrollView::track(QScrollBar* bar)
{
    for (const QMetaObject::Connection& connection : m_trackedConnections)
        disconnect(connection);
    m_trackedConnections.clear();
    if (m_tracked && m_tracked != bar) {
        m_adjustingRange = true; // the bar we leave gets its own range back
        m_tracked->setMaximum(m_baseMaximum);
        m_adjustingRange = false;
    }
    m_tracked = bar;
    if (!bar) return;
    m_baseMaximum = bar->maximum();
    m_trackedConnections << connect(bar, &QScrollBar::valueChanged, this, [this] { boundsChanged(); });
    m_trackedConnections << connect(bar, &QScrollBar::rangeChanged, this, [this](int, int maximum) {
        if (m_adjustingRange) return;
        m_baseMaximum = maximum;
        applyInset();
        boundsChanged();
    });
    applyInset();
}

void OverflowIndicatingScrollView::applyInset()
{
    if (!m_tracked) return;
    m_adjustingRange = true;
    m_tracked->setMaximum(m_baseMaximum + static_cast<int>(m_bottomInset));
    m_adjustingRange = false;
}

void OverflowIndicatingScrollView::setBottomContentInset(double inset)
{
    const double whole = wholeLength(inset);
    if (whole == m_bottomInset) return;
    m_bottomInset = whole;
    applyInset();
    boundsChanged();
}

void OverflowIndicatingScrollView::boundsChanged()
{
    ShadowAlphas alphas;
    if (m_tracked) {
        // The bar's range covers the document less one page: the page is what shows.
        const double page = m_tracked->pageStep();
        const double value = m_tracked->value();
        alphas = shadowAlphas({double(m_tracked->minimum()), m_baseMaximum + page}, {value, value + page},
                              m_bottomInset);
    }
    if (alphas == m_target) return;
    m_target = alphas;
    fade(m_topEffect, m_topAnimation, alphas.top);
    fade(m_bottomEffect, m_bottomAnimation, alphas.bottom);
}

void OverflowIndicatingScrollView::fade(QGraphicsOpacityEffect* effect, QPropertyAnimation* animation,
                                        double alpha)
{
    if (animation->endValue().isValid() && animation->endValue().toDouble() == alpha &&
        animation->state() == QAbstractAnimation::Running)
        return;
    animation->stop();
    if (effect->opacity() == alpha) return;
    animation->setStartValue(effect->opacity());
    animation->setEndValue(alpha);
    animation->start();
}
