#pragma once

#include "platform/accessibility/Error.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <memory>

namespace platform::ax {

class Value;
class ElementImpl;

// A reference to a user-interface element of another process, as a backend
// gives it. Cheap to copy; copies share the reference. A null element stands for
// "no element" and fails every call with invalidElement.
//
// Every call is a synchronous exchange with the element's application and is
// bounded by the messaging timeout: the element's own one when set, else the one
// set on the system-wide element; a slower answer fails with timedOut.
class Element {
public:
    Element() = default;
    explicit Element(std::shared_ptr<ElementImpl> impl);

    // The application element of a process, the element that stands for all
    // applications, both from the current backend (see Backend.h).
    static Element application(pid_t processIdentifier);
    static Element systemWide();

    bool isNull() const { return !m_impl; }
    explicit operator bool() const { return !isNull(); }

    Result<Value> attributeValue(const QString& attribute) const;
    Result<QStringList> attributeNames() const;
    // The number of values of a list attribute, without fetching them.
    Result<qint64> attributeValueCount(const QString& attribute) const;
    Result<bool> isAttributeSettable(const QString& attribute) const;
    // Strings, numbers and geometric values only; other values fail with illegalArgument.
    Error setAttributeValue(const QString& attribute, const Value& value) const;

    Result<QStringList> actionNames() const;
    Result<QString> actionDescription(const QString& action) const;
    Error performAction(const QString& action) const;

    Result<pid_t> processIdentifier() const;

    // The element at a point of the screen (top-left origin, as positions are
    // given), looked up within this application element, or within all
    // applications for the system-wide element.
    Result<Element> elementAtPosition(float x, float y) const;

    // Seconds; 0 returns to the default. Set on the system-wide element, it
    // applies to every element without a timeout of its own.
    Error setMessagingTimeout(float seconds) const;

    // The backend's generic text for the element (no call to the application).
    QString debugDescription() const;

    ElementImpl* impl() const { return m_impl.get(); }
    const std::shared_ptr<ElementImpl>& sharedImpl() const { return m_impl; }

private:
    std::shared_ptr<ElementImpl> m_impl;
};

// What a backend implements for each element it hands out.
class ElementImpl {
public:
    virtual ~ElementImpl();

    virtual Result<Value> attributeValue(const QString& attribute) = 0;
    virtual Result<QStringList> attributeNames() = 0;
    virtual Result<qint64> attributeValueCount(const QString& attribute) = 0;
    virtual Result<bool> isAttributeSettable(const QString& attribute) = 0;
    virtual Error setAttributeValue(const QString& attribute, const Value& value) = 0;
    virtual Result<QStringList> actionNames() = 0;
    virtual Result<QString> actionDescription(const QString& action) = 0;
    virtual Error performAction(const QString& action) = 0;
    virtual Result<pid_t> processIdentifier() = 0;
    virtual Result<Element> elementAtPosition(float x, float y) = 0;
    virtual Error setMessagingTimeout(float seconds) = 0;
    virtual QString debugDescription() const = 0;
};

}  // namespace platform::ax
