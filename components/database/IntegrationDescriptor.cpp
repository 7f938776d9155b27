#include "components/database/IntegrationDescriptor.h"

namespace ZelmorDatabase {

QString rawValue(IntegrationDescriptor descriptor)
{
    switch (descriptor) {
    case IntegrationDescriptor::reminders:
        return QStringLiteral("com.apple.Reminders");
    case IntegrationDescriptor::screenTime:
        return QStringLiteral("com.apple.ScreenTime");
    case IntegrationDescriptor::callHistory:
        return QStringLiteral("com.apple.CallHistory");
    }
    return {};
}

std::optional<IntegrationDescriptor> integrationDescriptor(const QString& value)
{
    for (const IntegrationDescriptor descriptor : allIntegrationDescriptors)
        if (rawValue(descriptor) == value) return descriptor;
    return std::nullopt;
}

} // namespace ZelmorDatabase
