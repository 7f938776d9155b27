#include "platform/rx/PropertyObserver.h"

namespace platform::rx::detail {

PropertyObserver* PropertyObserver::create(QObject* object, const char* property,
                                           std::function<void(const QVariant&)> changed, QString* error)
{
    const QMetaObject* meta = object->metaObject();
    const int index = meta->indexOfProperty(property);
    if (index < 0) {
        *error = QStringLiteral("%1 has no property \"%2\"")
                     .arg(QString::fromLatin1(meta->className()), QString::fromLatin1(property));
        return nullptr;
    }
    const QMetaProperty metaProperty = meta->property(index);
    if (!metaProperty.hasNotifySignal()) {
        *error = QStringLiteral("property \"%2\" of %1 has no change signal")
                     .arg(QString::fromLatin1(meta->className()), QString::fromLatin1(property));
        return nullptr;
    }
    auto* observer = new PropertyObserver(object, metaProperty, std::move(changed));
    const int slot = observer->metaObject()->indexOfSlot("notified()");
    QObject::connect(object, metaProperty.notifySignal(), observer, observer->metaObject()->method(slot));
    return observer;
}

PropertyObserver::PropertyObserver(QObject* object, QMetaProperty property,
                                   std::function<void(const QVariant&)> changed)
    : QObject(object), m_property(property), m_changed(std::move(changed))
{
}

QVariant PropertyObserver::value() const
{
    return m_property.read(parent());
}

void PropertyObserver::notified()
{
    if (m_changed) m_changed(value());
}

} // namespace platform::rx::detail
