#pragma once

#include <QRegularExpression>
#include <QStringList>

class ZRActivity;

// Microsoft Teams (classic and new): the places named in the window title
// become the sample's path components, a channel's team before the channel.
class MicrosoftTeamsInfoExtractor {
public:
    MicrosoftTeamsInfoExtractor() = delete;

    static QStringList bundleIdentifiers();
    static void writeDetailsForActivity(ZRActivity& activity);

    // "General (Design)": the channel (group 1) and its team (group 2).
    static const QRegularExpression& channelAndTeamExpression();
};
