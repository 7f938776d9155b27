#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>

// The get-URL command and the dispatch of "zelmor2://" links, whichever road they
// came by (the desktop, a later start, the session bus). Links only open or
// select what they name; nothing is written or imported. Main thread only.
class GetURLCommand {
public:
    // Longer links are dropped with a log line.
    static constexpr qsizetype kMaximumLinkBytes = 8 * 1024;

    // The command with its direct parameter, as a script sends it.
    explicit GetURLCommand(QVariant directParameter) : m_directParameter(std::move(directParameter)) {}
    // Dispatches a text parameter; any other is ignored. Scripts get no value.
    void performDefaultImplementation() const;

    // Offers the link, in order, to ZelmorUI's URL handler, the recap link, the
    // Screen Time link, the edit-time-entry link, project selection, preference
    // panes and onboarding; the first that takes it ends the dispatch. Links that
    // do not begin with "zelmor2://" (letter case as written) are ignored.
    static void handleURLString(const QString& urlString);
    // Opens the editor of that time entry in the main window, if there is one.
    static void editTaskActivityFromURL(int64_t timeEntryID);

private:
    QVariant m_directParameter;
};
