#pragma once

#include "platform/ui/UrlOpener.h"

#include <QList>
#include <QStringList>

namespace platform::ui {

// Keeps what would have been opened or shown: the backend tests install.
class RecordingUrlOpenerBackend : public UrlOpenerBackend {
public:
    bool openUrl(const QUrl& url) override
    {
        openedUrls.append(url);
        return answer;
    }
    bool revealInFileManager(const QString& path) override
    {
        revealedPaths.append(path);
        return answer;
    }

    QList<QUrl> openedUrls;
    QStringList revealedPaths;
    bool answer = true;
};

} // namespace platform::ui
