#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <mutex>
#include <optional>

namespace ZelmorUI {

// A file that goes with a support request.
struct SupportRequestAttachment {
    QString fileName;
    QByteArray data;

    // The text as UTF-8 under the file name. None when the name is not a plain
    // file name (empty, ".", "..", or with a folder separator), so nothing is
    // ever written outside the request's folder.
    static std::optional<SupportRequestAttachment> text(const QString& text, const QString& fileName);
};

// Support requests, kept as folders under "<state folder>/SupportRequests" for
// the user to send on: each holds "request.json" (time, subject, thread, body,
// the names of the attachments) and the attachment files. Nothing leaves the
// machine. A request folder appears whole or not at all.
class SupportRequests {
public:
    static SupportRequests& sharedInstance();

    explicit SupportRequests(QString directory);

    static QString defaultDirectory();
    const QString& directory() const { return m_directory; }

    // Writes the request and answers its folder, or none when it could not be
    // written (the reason is logged and nothing is left behind). Two attachments
    // with the same file name cannot both be kept: the request is refused.
    std::optional<QString> createRequest(const std::optional<QString>& body,
                                         const std::optional<QString>& customSubject,
                                         const QList<SupportRequestAttachment>& extraAttachments,
                                         const std::optional<QString>& threadId);

private:
    QString m_directory;
    std::mutex m_mutex;
};

} // namespace ZelmorUI
