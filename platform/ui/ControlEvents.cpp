#include "platform/ui/ControlEvents.h"

#include "platform/ui/OutlineView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/WindowController.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>

namespace platform::ui {

namespace {

// A stream of a Qt signal of source: start() may deliver a first value; the stream
// completes when source is destroyed and stops listening when disposed.
template <typename T, typename Source, typename Connect>
rx::Observable<T> signalStream(Source* source, Connect connect)
{
    QPointer<Source> weak(source);
    return rx::Observable<T>::create([weak, connect](rx::Observer<T> observer) {
        Source* object = weak.data();
        if (!object) {
            observer.onCompleted();
            return rx::Disposable();
        }
        const QMetaObject::Connection changed = connect(*object, observer);
        const QMetaObject::Connection gone =
            QObject::connect(object, &QObject::destroyed, [observer] { observer.onCompleted(); });
        return rx::Disposable::create([changed, gone] {
            QObject::disconnect(changed);
            QObject::disconnect(gone);
        });
    });
}

} // namespace

rx::Driver<QString> ControlEvents::text(QLineEdit* field)
{
    return rx::Driver<QString>::fromInfallible(
        signalStream<QString>(field, [](QLineEdit& object, rx::Observer<QString> observer) {
            observer.onNext(object.text());
            return QObject::connect(&object, &QLineEdit::textChanged,
                                    [observer](const QString& text) { observer.onNext(text); });
        }));
}

rx::Observable<rx::Unit> ControlEvents::taps(QAbstractButton* button)
{
    return signalStream<rx::Unit>(button, [](QAbstractButton& object, rx::Observer<rx::Unit> observer) {
        return QObject::connect(&object, &QAbstractButton::clicked, [observer] { observer.onNext({}); });
    });
}

rx::Observable<int> ControlEvents::selectedSegment(SegmentedControl* control)
{
    return signalStream<int>(control, [](SegmentedControl& object, rx::Observer<int> observer) {
        observer.onNext(object.selectedSegment());
        return QObject::connect(&object, &SegmentedControl::userChangedSelection,
                                [observer](int segment) { observer.onNext(segment); });
    });
}

rx::Observable<rx::Unit> ControlEvents::selectionChanges(OutlineView* outline)
{
    return signalStream<rx::Unit>(outline, [](OutlineView& object, rx::Observer<rx::Unit> observer) {
        return QObject::connect(&object, &OutlineView::selectionDidChange,
                                [observer] { observer.onNext({}); });
    });
}

rx::Driver<QWidget*> ControlEvents::firstResponder(WindowController* window)
{
    return rx::Driver<QWidget*>::fromInfallible(
        signalStream<QWidget*>(window, [](WindowController& object, rx::Observer<QWidget*> observer) {
            observer.onNext(object.firstResponder());
            return QObject::connect(&object, &WindowController::firstResponderChanged,
                                    [observer](QWidget* widget) { observer.onNext(widget); });
        }));
}

rx::Observable<rx::Unit> ControlEvents::didBecomeKey(WindowController* window)
{
    return signalStream<rx::Unit>(window, [](WindowController& object, rx::Observer<rx::Unit> observer) {
        return QObject::connect(&object, &WindowController::windowDidBecomeKey,
                                [observer] { observer.onNext({}); });
    });
}

} // namespace platform::ui
