#pragma once

#include <QString>
#include <QUrl>

#include <memory>

namespace platform::ui {

// Where opened links and files go: the desktop, or a recording fake in tests.
class UrlOpenerBackend {
public:
    virtual ~UrlOpenerBackend() = default;
    virtual bool openUrl(const QUrl& url) = 0;
    // Shows the file selected in the file manager.
    virtual bool revealInFileManager(const QString& path) = 0;
};

// Opens links in the browser, files with their application, and shows files in the
// file manager. Only http and https links are opened: a link of any other scheme
// (file, javascript, a custom handler) is refused and logged, as is one without a
// host.
class UrlOpener {
public:
    static bool isOpenableLink(const QUrl& url);
    static bool openLink(const QUrl& url);
    // An existing local file; false otherwise.
    static bool openFile(const QString& path);
    static bool revealInFileManager(const QString& path);

    static std::shared_ptr<UrlOpenerBackend> backend();
    static void setBackend(std::shared_ptr<UrlOpenerBackend> backend);
};

// QDesktopServices for links and files; the file manager's
// org.freedesktop.FileManager1 ShowItems on the session bus, else the file's folder.
class DesktopUrlOpenerBackend : public UrlOpenerBackend {
public:
    bool openUrl(const QUrl& url) override;
    bool revealInFileManager(const QString& path) override;
};

} // namespace platform::ui
