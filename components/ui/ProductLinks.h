#pragma once

#include <QString>
#include <QUrl>

namespace ZelmorUI {

// Addresses of our web site that the programs open in the browser.
class ProductLinks {
public:
    ProductLinks() = delete;

    // The site's root, without a trailing slash.
    static QString websiteAddress();
    // The site at a path ("/appHelp/webApp") and an optional query ("?a=b").
    static QUrl websiteURL(const QString& path = {}, const QString& query = {});
    // The help pages' base address.
    static QString baseHelpURL();
    // Where in-app notices would be listed (nothing fetches them here).
    static QString noticesBaseAddress();
};

} // namespace ZelmorUI
