#pragma once

#include "platform/rx/Driver.h"
#include "platform/rx/Observable.h"

#include <QString>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace platform::ui {

class OutlineView;
class SegmentedControl;
class WindowController;

// What controls and windows tell, as streams; each ends when its object goes away.
class ControlEvents {
public:
    // The field's text now, then after every change (typed or set by code).
    static rx::Driver<QString> text(QLineEdit* field);
    // Every click.
    static rx::Observable<rx::Unit> taps(QAbstractButton* button);
    // Every change of the outline's selection, by the user or by code.
    static rx::Observable<rx::Unit> selectionChanges(OutlineView* outline);
    // The window's first responder now, then after every change (null: the window).
    static rx::Driver<QWidget*> firstResponder(WindowController* window);
    // The selected segment now, then after each change the user makes.
    static rx::Observable<int> selectedSegment(SegmentedControl* control);
    // Every time the window becomes the active window.
    static rx::Observable<rx::Unit> didBecomeKey(WindowController* window);
};

} // namespace platform::ui
