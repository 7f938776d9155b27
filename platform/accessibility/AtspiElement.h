#pragma once

#include "platform/accessibility/AtspiConnection.h"
#include "platform/accessibility/AtspiMapping.h"
#include "platform/accessibility/Element.h"
#include "platform/accessibility/Value.h"

#include <QHash>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace platform::ax {

// An element served through AT-SPI: an element of an application, the
// application element of a process (looked up on its first call), or the
// element that stands for all applications. Every call runs on the AT-SPI
// thread (AtspiConnection) within the element's messaging timeout; the
// attributes are read as AtspiMapping describes.
class AtspiElement final : public ElementImpl, public std::enable_shared_from_this<AtspiElement> {
public:
    // Where an element sits, which decides whether it is a window.
    enum class Placement { unknown, topLevel, inner };

    // On the AT-SPI thread; takes a reference of its own to accessible.
    static std::shared_ptr<AtspiElement> wrap(const std::shared_ptr<AtspiConnection>& connection,
                                              AtspiAccessible* accessible, Placement placement);
    static std::shared_ptr<AtspiElement> application(const std::shared_ptr<AtspiConnection>& connection,
                                                     pid_t processIdentifier);
    static std::shared_ptr<AtspiElement> systemWide(const std::shared_ptr<AtspiConnection>& connection);
    ~AtspiElement() override;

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
    AtspiElement(std::shared_ptr<AtspiConnection> connection, Kind kind);

    template <typename T> Result<T> perform(std::function<Result<T>(AtspiElement&, AtspiBudget&)> work);

    // The rest runs on the AT-SPI thread.
    struct States;
    Error resolve(AtspiBudget& budget);
    Error failure(AtspiBudget& budget, bool optional) const;
    Result<AtspiRole> atspiRole(AtspiBudget& budget);
    Result<atspi::AXRole> axRole(AtspiBudget& budget);
    Result<States> states(AtspiBudget& budget);
    Result<QHash<QString, QString>> objectAttributes(AtspiBudget& budget);
    bool isApplication(AtspiBudget& budget, Error& error);
    Result<QList<Element>> children(AtspiBudget& budget, const std::function<bool(AtspiElement&)>& keep = {});
    Result<QList<std::shared_ptr<AtspiElement>>> windows(AtspiBudget& budget);
    Result<bool> applies(const atspi::AttributeMapping& mapping, AtspiBudget& budget);
    Result<Value> read(const atspi::AttributeMapping& mapping, AtspiBudget& budget);
    Result<Value> readValue(AtspiBudget& budget);
    Result<Value> readDocumentUrl(AtspiBudget& budget);
    Result<Value> readExtents(AtspiBudget& budget, bool position);
    Result<Value> readWindow(AtspiBudget& budget, bool mainWindow);
    Result<Value> readDisclosingRow(AtspiBudget& budget);
    Result<std::optional<int>> actionIndex(const QString& action, AtspiBudget& budget);
    Result<Element> hitTest(float x, float y, AtspiBudget& budget);
    Element wrapped(AtspiAccessible* accessible, Placement placement) const;

    const std::shared_ptr<AtspiConnection> m_connection;
    const Kind m_kind;
    pid_t m_pid = 0;
    QString m_description;
    std::atomic<float> m_timeout{0};

    // AT-SPI thread only.
    AtspiAccessible* m_accessible = nullptr;
    Placement m_placement = Placement::unknown;
    std::optional<AtspiRole> m_role;
    std::optional<atspi::AXRole> m_axRole;
};

} // namespace platform::ax
