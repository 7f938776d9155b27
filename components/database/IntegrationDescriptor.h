#pragma once

#include <QString>

#include <array>
#include <optional>

namespace ZelmorDatabase {

// The kinds of integration, by the identifiers links and stored set-ups name
// them with.
enum class IntegrationDescriptor { reminders, screenTime, callHistory };

// Every kind, in the order of the cases.
inline constexpr std::array<IntegrationDescriptor, 3> allIntegrationDescriptors{
    IntegrationDescriptor::reminders, IntegrationDescriptor::screenTime, IntegrationDescriptor::callHistory};

QString rawValue(IntegrationDescriptor descriptor);
// The kind with exactly that identifier (letter case included); none otherwise.
std::optional<IntegrationDescriptor> integrationDescriptor(const QString& rawValue);

} // namespace ZelmorDatabase
