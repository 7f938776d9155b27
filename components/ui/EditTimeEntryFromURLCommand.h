#pragma once

#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>

namespace ZelmorUI {

// The link that opens the editor of one time entry: "zelmor2://editTimeEntry/<id>".
// It only opens the editor; nothing is written until the user saves there.
class EditTimeEntryFromURLCommand {
public:
    static QString host() { return QStringLiteral("editTimeEntry"); }
    static QString url(int64_t timeEntryID);

    // Whether the link is an edit link with a valid id (then the block gets the
    // id). The host is compared without regard to letter case; the id is exactly
    // one path part of 1 to 19 ASCII digits within a 64-bit integer; a query, a
    // fragment, user, port or any further part make the link not an edit link.
    static bool handle(const QUrl& url, const std::function<void(int64_t)>& editTaskActivityBlock);
};

} // namespace ZelmorUI
