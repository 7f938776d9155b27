#pragma once

// How AT-SPI's vocabulary maps onto the accessibility names the rest of the
// system reads (Names.h): roles, attributes, states and actions, in one place.
// The tables are in AtspiMapping.cpp, with the reasons for each choice that is
// not a plain translation.

#include <atspi/atspi-constants.h>

#include <QList>
#include <QString>

namespace platform::ax::atspi {

// What a role depends on besides AT-SPI's role.
struct RoleFacts {
    AtspiRole role = ATSPI_ROLE_INVALID;
    // A direct child of its application: a top-level window whatever its role.
    bool topLevel = false;
    bool multiLine = false;
    bool editable = false;
    // The object attribute "xml-roles" (the ARIA roles of web content).
    QString xmlRoles;
};

struct AXRole {
    QString role;
    QString subrole; // empty: none
    bool operator==(const AXRole&) const = default;
};

AXRole axRole(const RoleFacts& facts);

// Whether the role needs states (multi-line, editable) or object attributes
// (xml-roles) to be mapped; the backend reads them only then.
bool roleNeedsStates(AtspiRole role);
bool roleNeedsObjectAttributes(AtspiRole role);

// Where the value of an attribute comes from.
enum class Source {
    role,
    subrole,
    roleDescription,
    name,
    description,
    value,
    accessibleId,
    domId,
    domClasses,
    documentUrl,
    children,
    parent,
    windows,
    activeWindow,
    mainWindow,
    position,
    size,
    state,
    rows,
    selectedRows,
    contents,
    disclosedByRow,
    // A window's "embeds" relation.
    embeddedDocument,
    // The desktop's accessibility switch (org.a11y.Status IsEnabled).
    desktopAccessibility,
};

struct AttributeMapping {
    QString attribute;
    Source source;
    // For Source::state: the state read as a Boolean, and the state without
    // which the attribute does not apply (ATSPI_STATE_INVALID: always applies).
    AtspiStateType state = ATSPI_STATE_INVALID;
    AtspiStateType appliesWhen = ATSPI_STATE_INVALID;
    // Only windows have it.
    bool windowsOnly = false;
};

// Every attribute the backend answers, in the order the attribute names are
// listed.
const QList<AttributeMapping>& attributeTable();
// Null for an attribute AT-SPI has nothing for.
const AttributeMapping* attributeMapping(const QString& attribute);

// How an AT-SPI element's value is read, by its mapped role.
enum class ValueKind { none, text, number, checked };
ValueKind valueKind(const AXRole& role, AtspiRole atspiRole);

// The action name for an AT-SPI action (names vary by toolkit and letter case);
// names without a counterpart are passed on unchanged.
QString axAction(const QString& atspiAction);

} // namespace platform::ax::atspi
