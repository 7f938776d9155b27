#pragma once

#include <QPointer>
#include <QScrollArea>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QScrollBar;

namespace ZelmorUI {
class BlockDrawingView;
}

// A scroll area that shows a soft shadow along its top edge while content lies
// scrolled away above, and along its bottom edge while more lies below. The
// shadows float over the content, let clicks through, and fade in and out.
//
// A document that scrolls itself (an outline, a table) is put in with
// setDocumentView: it then fills the area and its own vertical scroll bar tells
// where the content is; any other document scrolls in the area.
class OverflowIndicatingScrollView : public QScrollArea {
    Q_OBJECT
public:
    // A span along the vertical axis, in the units of the scroll bar.
    struct VerticalRange {
        double minY = 0;
        double maxY = 0;
    };
    struct ShadowAlphas {
        double top = 0;
        double bottom = 0;
        friend bool operator==(const ShadowAlphas&, const ShadowAlphas&) = default;
    };
    // Top shadow while the document begins above the visible part; bottom shadow
    // while the visible part ends before the document and its bottom inset do.
    static ShadowAlphas shadowAlphas(VerticalRange document, VerticalRange visible, double bottomInset);

    explicit OverflowIndicatingScrollView(QWidget* parent = nullptr);
    ~OverflowIndicatingScrollView() override;

    static constexpr double shadowViewHeight = 10;
    static constexpr double leftAndRightShadowOverlap = 5;
    static constexpr double fillHeight = 5;

    ZelmorUI::BlockDrawingView* topOverflowShadowView() const { return m_topShadow; }
    ZelmorUI::BlockDrawingView* bottomOverflowShadowView() const { return m_bottomShadow; }

    // The alpha each shadow shows, or is fading to.
    ShadowAlphas targetShadowAlphas() const { return m_target; }

    // Space below the document that it scrolls past, so that the end of the
    // content can be scrolled clear of what covers the area's bottom. Whole pixels.
    double bottomContentInset() const { return m_bottomInset; }
    void setBottomContentInset(double inset);

    // Not owned by the caller from then on, as with setWidget.
    void setDocumentView(QWidget* document);
    QWidget* documentView() const { return widget(); }

    // Re-reads where the content is and fades the shadows to match.
    void boundsChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setUpShadowView(ZelmorUI::BlockDrawingView* view, QGraphicsOpacityEffect*& effect,
                         QPropertyAnimation*& animation, bool top);
    void placeShadowViews();
    void track(QScrollBar* bar);
    void applyInset();
    void fade(QGraphicsOpacityEffect* effect, QPropertyAnimation* animation, double alpha);

    ZelmorUI::BlockDrawingView* m_topShadow = nullptr;
    ZelmorUI::BlockDrawingView* m_bottomShadow = nullptr;
    QGraphicsOpacityEffect* m_topEffect = nullptr;
    QGraphicsOpacityEffect* m_bottomEffect = nullptr;
    QPropertyAnimation* m_topAnimation = nullptr;
    QPropertyAnimation* m_bottomAnimation = nullptr;
    ShadowAlphas m_target;
    double m_bottomInset = 0;
    QPointer<QScrollBar> m_tracked;
    QList<QMetaObject::Connection> m_trackedConnections;
    int m_baseMaximum = 0;
    bool m_adjustingRange = false;
};
