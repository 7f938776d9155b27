#include "platform/ui/UrlOpener.h"

#include "platform/foundation/Log.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>

namespace platform::ui {

namespace {
std::shared_ptr<UrlOpenerBackend>& currentBackend()
{
    static std::shared_ptr<UrlOpenerBackend> backend;
    return backend;
}
} // namespace

bool UrlOpener::isOpenableLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool UrlOpener::openLink(const QUrl& url)
{
    if (!isOpenableLink(url)) {
        qCWarning(lcZelmor) << "Refused to open a link that is not http or https:"
                            << url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
        return false;
    }
    return backend()->openUrl(url);
}

bool UrlOpener::openFile(const QString& path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists()) {
        qCWarning(lcZelmor) << "Cannot open missing file" << path;
        return false;
    }
    return backend()->openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

bool UrlOpener::revealInFileManager(const QString& path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists()) {
        qCWarning(lcZelmor) << "Cannot show missing file" << path;
        return false;
    }
    return backend()->revealInFileManager(file.absoluteFilePath());
}

std::shared_ptr<UrlOpenerBackend> UrlOpener::backend()
{
    std::shared_ptr<UrlOpenerBackend>& backend = currentBackend();
    if (!backend) backend = std::make_shared<DesktopUrlOpenerBackend>();
    return backend;
}

void UrlOpener::setBackend(std::shared_ptr<UrlOpenerBackend> backend)
{
    currentBackend() = std::move(backend);
}

bool DesktopUrlOpenerBackend::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool DesktopUrlOpenerBackend::revealInFileManager(const QString& path)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
    if (reply.type() == QDBusMessage::ReplyMessage) return true;
    // No file manager on the bus: its folder at least.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

} // namespace platform::ui
