#include "components/database/TaskActivity.h"

namespace ZelmorDatabase {

TaskActivity::SuggestionSource TaskActivity::SuggestionSource::calendar()
{
    return {QStringLiteral("calendar")};
}

TaskActivity::SuggestionSource TaskActivity::SuggestionSource::meeting()
{
    return {QStringLiteral("meeting")};
}

const QList<TaskActivity::SuggestionSource>& TaskActivity::SuggestionSource::knownCases()
{
    static const QList<SuggestionSource> cases{calendar(), meeting()};
    return cases;
}

bool TaskActivity::SuggestionSource::isKnown() const
{
    return knownCases().contains(*this);
}

bool TaskActivity::ProvenanceMetadata::isEmpty() const
{
    return !suggestionSource && !meetingApp && !meetingService && !meetingTitle && !calendarTitle &&
           !calendarItemExternalIdentifier;
}

}  // namespace ZelmorDatabase
