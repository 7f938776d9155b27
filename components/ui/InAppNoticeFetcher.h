#pragma once

#include <QUrl>

#include <optional>

namespace ZelmorUI {

// In-app notices of the maker's update server. This system fetches nothing
// from the network: the fetcher keeps its settings and a check only logs.
class InAppNoticeFetcher {
public:
    static InAppNoticeFetcher& sharedInstance();

    std::optional<QUrl> noticesURL() const { return m_url; }
    void setNoticesURL(const QUrl& url) { m_url = url; }
    bool showsNoticesOnFirstLaunch() const { return m_showOnFirstLaunch; }
    void setShowsNoticesOnFirstLaunch(bool show) { m_showOnFirstLaunch = show; }

    void checkForNotices();
    int checkCount() const { return m_checks; }

    // Back to unconfigured (for tests).
    void reset();

private:
    InAppNoticeFetcher() = default;
    std::optional<QUrl> m_url;
    bool m_showOnFirstLaunch = false;
    int m_checks = 0;
};

} // namespace ZelmorUI
