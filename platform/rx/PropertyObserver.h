#pragma once

#include <QMetaProperty>
#include <QObject>
#include <QVariant>

#include <functional>

namespace platform::rx::detail {

// Calls back with the property's value whenever its change signal fires. A child of
// the observed object, so it goes with it; deleting it ends the observation.
class PropertyObserver : public QObject {
    Q_OBJECT

public:
    // Null, with the reason in *error, when the object has no such property or the
    // property has no change signal.
    static PropertyObserver* create(QObject* object, const char* property,
                                    std::function<void(const QVariant&)> changed, QString* error);

    QVariant value() const;

public Q_SLOTS:
    void notified();

private:
    PropertyObserver(QObject* object, QMetaProperty property, std::function<void(const QVariant&)> changed);

    QMetaProperty m_property;
    std::function<void(const QVariant&)> m_changed;
};

} // namespace platform::rx::detail
