#pragma once

#include "platform/accessibility/AtspiConnection.h"
#include "platform/accessibility/AtspiMapping.h"
#include "platform/accessibility/Element.h"
#include "platform/accessibility/Value.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace platform::ax {

// An element served through AT-SPI: an object of an application, the
// application element of a process (looked up on its first call), or the
// element that stands for all applications. Every call is made on the
// caller's thread within the element's messaging timeout; the attributes are
// read as AtspiMapping describes.
class AtspiElement final : public ElementImpl, public std::enable_shared_from_this<AtspiElement> {
public:
    // Where an element sits, which decides whether it is a window.
    enum class Placement { unknown, topLevel, inner };

    static std::shared_ptr<AtspiElement> wrap(const std::shared_ptr<AtspiConnection>& connection,
                                              const AtspiObject& object, Placement placement);
    static std::shared_ptr<AtspiElement> application(const std::shared_ptr<AtspiConnection>& connection,
                                                     pid_t processIdentifier);
    static std::shared_ptr<AtspiElement> systemWide(const std::shared_ptr<AtspiConnection>& connection);

    Result<Value> attributeValue(const QString& attribute) override;
    Result<QStringList> attributeNames() override;
    Result<qint64> attributeValueCount(const QString& attribute) override;
    Result<bool> isAttributeSettable(const QString& attribute) override;
    Error setAttributeValue(const QString& attribute, const Value& value) override;
    Result<QStringList> actionNames() override;
    Result<QString> actionDescription(const QString& action) override;
    Error performAction(const QString& action) override;
    Result<pid_t> processIdentifier() override;
    Result<Element> elementAtPosition(float x, float y) override;
    Error setMessagingTimeout(float seconds) override;
    QString debugDescription() const override;

private:
    enum class Kind { element, process, systemWide };
    struct States;
    struct Action {
        QString name;
        QString description;
    };
    AtspiElement(std::shared_ptr<AtspiConnection> connection, Kind kind);

    template <typename T> Result<T> perform(const std::function<Result<T>(AtspiBudget&)>& work);
    AtspiReply call(DBusMessage* message, AtspiBudget& budget) const;

    Error resolve(AtspiBudget& budget);
    AtspiObject object() const;
    Result<AtspiRole> atspiRole(AtspiBudget& budget);
    Result<atspi::AXRole> axRole(AtspiBudget& budget);
    Result<States> states(AtspiBudget& budget);
    Result<QHash<QString, QString>> objectAttributes(AtspiBudget& budget);
    Result<bool> implements(const char* interface, AtspiBudget& budget);
    Result<QString> stringProperty(const char* interface, const char* property, bool optional,
                                   AtspiBudget& budget);
    Result<QString> stringCall(DBusMessage* message, bool optional, AtspiBudget& budget);
    Result<bool> isApplication(AtspiBudget& budget);
    Result<QList<std::shared_ptr<AtspiElement>>> children(AtspiBudget& budget);
    // The application's windows, with the states each had when it was listed.
    Result<QList<std::shared_ptr<AtspiElement>>> windows(AtspiBudget& budget,
                                                         QList<States>* states = nullptr);
    Result<bool> applies(const atspi::AttributeMapping& mapping, AtspiBudget& budget);
    Result<Value> read(const atspi::AttributeMapping& mapping, AtspiBudget& budget);
    Result<Value> readValue(AtspiBudget& budget);
    Result<Value> readDocumentUrl(AtspiBudget& budget);
    Result<QString> ownDocumentUrl(AtspiBudget& budget);
    // The first target of the element's relation of that type.
    Result<std::shared_ptr<AtspiElement>> relationTarget(AtspiRelationType type, AtspiBudget& budget);
    Result<Value> readExtents(AtspiBudget& budget, bool position);
    Result<Value> readParent(AtspiBudget& budget);
    Result<Value> readWindow(AtspiBudget& budget, bool mainWindow);
    Result<Value> readDisclosingRow(AtspiBudget& budget);
    Result<Value> readFilteredChildren(AtspiBudget& budget,
                                       const std::function<Result<bool>(AtspiElement&)>& keep);
    Result<QList<Action>> actions(AtspiBudget& budget);
    Result<Element> hitTest(float x, float y, AtspiBudget& budget);

    std::shared_ptr<AtspiElement> wrapped(const AtspiObject& object, Placement placement) const;

    const std::shared_ptr<AtspiConnection> m_connection;
    const Kind m_kind;
    pid_t m_pid = 0;
    std::atomic<float> m_timeout{0};

    // What is found out once and kept: the object of a process's application,
    // where the element sits, its roles and interfaces.
    mutable std::mutex m_mutex;
    AtspiObject m_object;
    Placement m_placement = Placement::unknown;
    std::optional<AtspiRole> m_role;
    std::optional<atspi::AXRole> m_axRole;
    std::optional<QStringList> m_interfaces;
};

} // namespace platform::ax
