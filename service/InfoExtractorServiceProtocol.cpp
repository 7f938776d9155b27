#include "service/InfoExtractorServiceProtocol.h"

#include "platform/foundation/Log.h"
#include "platform/xpc/DetailServiceNames.h"

#include <QDBusError>

namespace names = platform::xpc::detailService;

platform::xpc::ExportedInterface InfoExtractorServiceProtocol::interface()
{
    return {QString::fromLatin1(names::interfaceName),
            {{QString::fromLatin1(names::getDetailsMethod),
              QString::fromLatin1(names::getDetailsInSignature),
              QString::fromLatin1(names::getDetailsOutSignature),
              {QStringLiteral("details"), QStringLiteral("processIdentifier")},
              {QStringLiteral("details")}}}};
}

InfoExtractorServiceProtocolExport::InfoExtractorServiceProtocolExport(
    std::shared_ptr<InfoExtractorServiceProtocol> service)
    : m_service(std::move(service))
{
}

void InfoExtractorServiceProtocolExport::invoke(const QString& member,
                                                const platform::xpc::IncomingCall& call)
{
    if (member != QLatin1String(names::getDetailsMethod)) {
        call.replyWithError(QDBusError::errorString(QDBusError::UnknownMethod), member);
        return;
    }
    const QVariantList arguments = call.arguments();
    QString error;
    auto decoded = ZRActivityDetails::decode(arguments.at(0).toByteArray(), &error);
    if (!decoded) {
        qCWarning(lcZelmor) << "Refused details that do not decode:" << error;
        call.replyWithError(QDBusError::errorString(QDBusError::InvalidArgs),
                            QString(QStringLiteral("The details do not decode: ") + error));
        return;
    }
    m_service->getDetails(std::make_shared<ZRActivityDetails>(std::move(*decoded)), arguments.at(1).toInt(),
                          [call](const ZRActivityDetails& details) { call.reply({details.encode()}); });
}
