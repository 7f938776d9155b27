#pragma once

#include "platform/rx/Binder.h"
#include "platform/rx/Observable.h"

#include <QButtonGroup>
#include <QList>
#include <QToolButton>
#include <QWidget>

#include <functional>

namespace platform::ui {

// A row of segments of which at most one is selected (-1: none). The action runs
// and userChangedSelection is emitted only when the user picks a segment; setting
// the selection in code tells nobody.
class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    enum class Size { regular, small };
    enum class Style { joined, separated };

    explicit SegmentedControl(QWidget* parent = nullptr);
    explicit SegmentedControl(const QStringList& labels, QWidget* parent = nullptr);

    int segmentCount() const { return int(m_buttons.size()); }
    void setSegmentCount(int count);
    void setLabel(const QString& label, int segment);
    QString label(int segment) const;
    void setToolTip(const QString& toolTip, int segment);
    void setSegmentEnabled(bool enabled, int segment);
    bool isSegmentEnabled(int segment) const;

    int selectedSegment() const { return m_selected; }
    // Out-of-range values select nothing.
    void setSelectedSegment(int segment);

    void setControlSize(Size size);
    Size controlSize() const { return m_size; }
    void setSegmentStyle(Style style);
    Style segmentStyle() const { return m_style; }

    void setAction(std::function<void(int selectedSegment)> action) { m_action = std::move(action); }

    // The selected segment at subscription, then after each change the user makes;
    // ends when the control goes away.
    rx::Observable<int> value();
    // Sets the label of one segment.
    rx::Binder<QString> labelBinder(int segment);

    // The button drawing a segment, for tests and accessibility.
    QToolButton* segmentButton(int segment) const;

Q_SIGNALS:
    void userChangedSelection(int selectedSegment);

private:
    void userClicked(int segment);
    void applyLook();

    QList<QToolButton*> m_buttons;
    int m_selected = -1;
    Size m_size = Size::regular;
    Style m_style = Style::joined;
    std::function<void(int)> m_action;
};

} // namespace platform::ui
