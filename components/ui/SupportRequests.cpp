#include "components/ui/SupportRequests.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PrivateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUuid>

namespace ZelmorUI {

namespace {

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0)) &&
           name != QLatin1String("request.json");
}

bool writeFile(const QString& path, const QByteArray& data, QString* error)
{
    return platform::files::writePrivateFile(path, data, error);
}

QJsonValue optionalText(const std::optional<QString>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

} // namespace

std::optional<SupportRequestAttachment> SupportRequestAttachment::text(const QString& text,
                                                                       const QString& fileName)
{
    if (!isPlainFileName(fileName)) return std::nullopt;
    return SupportRequestAttachment{fileName, text.toUtf8()};
}

SupportRequests& SupportRequests::sharedInstance()
{
    static SupportRequests requests(defaultDirectory());
    return requests;
}

SupportRequests::SupportRequests(QString directory) : m_directory(std::move(directory)) {}

QString SupportRequests::defaultDirectory()
{
    return QDir(platform::paths::stateDirectory()).filePath(QStringLiteral("SupportRequests"));
}

std::optional<QString> SupportRequests::createRequest(const std::optional<QString>& body,
                                                      const std::optional<QString>& customSubject,
                                                      const QList<SupportRequestAttachment>& extraAttachments,
                                                      const std::optional<QString>& threadId)
{
    std::lock_guard lock(m_mutex);
    QSet<QString> names;
    QJsonArray attachmentNames;
    for (const auto& attachment : extraAttachments) {
        if (!isPlainFileName(attachment.fileName) || names.contains(attachment.fileName)) {
            qCWarning(lcZelmor) << "Support request refused: unusable attachment name" << attachment.fileName;
            return std::nullopt;
        }
        names.insert(attachment.fileName);
        attachmentNames.append(attachment.fileName);
    }

    const QDateTime now = platform::Clock::current().now();
    const QString name = now.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QLatin1Char('-') +
                         QUuid::createUuid().toString(QUuid::Id128).left(8);
    QDir root(m_directory);
    const QString partial = root.filePath(QString(QStringLiteral(".") + name + QStringLiteral(".partial")));
    const QString finished = root.filePath(name);
    QString error;
    auto fail = [&]() -> std::optional<QString> {
        QDir(partial).removeRecursively();
        qCWarning(lcZelmor).noquote() << "Writing a support request failed:" << error;
        return std::nullopt;
    };
    if (!platform::files::makePrivateDirectory(m_directory) ||
        !platform::files::makePrivateDirectory(partial)) {
        error = QStringLiteral("cannot create ") + partial;
        return fail();
    }

    QJsonObject request{
        {QStringLiteral("createdAt"), now.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("subject"), optionalText(customSubject)},
        {QStringLiteral("threadId"), optionalText(threadId)},
        {QStringLiteral("body"), optionalText(body)},
        {QStringLiteral("attachments"), attachmentNames},
    };
    for (const auto& attachment : extraAttachments) {
        if (!writeFile(QDir(partial).filePath(attachment.fileName), attachment.data, &error)) return fail();
    }
    if (!writeFile(QDir(partial).filePath(QStringLiteral("request.json")),
                   QJsonDocument(request).toJson(QJsonDocument::Indented), &error))
        return fail();
    if (!QDir().rename(partial, finished)) {
        error = QStringLiteral("cannot move ") + partial;
        return fail();
    }
    qCInfo(lcZelmor).noquote() << "Support request saved in" << finished;
    return finished;
}

} // namespace ZelmorUI
