#include "components/ui/ReportRowDescriptorWithHash.h"

namespace ZelmorUI {

ReportRowDescriptorWithHash::ReportRowDescriptorWithHash(ColumnMask groupedBy,
                                                         std::optional<int64_t> projectID, QString title,
                                                         QString notes, ZelmorDatabase::DateRange timespan)
    : m_groupedBy(groupedBy),
      m_projectID(groupedBy & bit(ReportColumnType::project) ? projectID : std::nullopt),
      m_title(groupedBy & bit(ReportColumnType::title) ? std::move(title) : QString()),
      m_notes(groupedBy & bit(ReportColumnType::notes) ? std::move(notes) : QString()),
      m_timespan(groupedBy & bit(ReportColumnType::timespan) ? timespan : ZelmorDatabase::DateRange{})
{
    m_hash = qHashMulti(size_t(0), m_groupedBy & ~bit(ReportColumnType::timespan), m_projectID.has_value(),
                        m_projectID.value_or(0), m_title, m_notes);
    if (isGroupedBy(ReportColumnType::timespan)) m_hash = timespanHash(m_hash, m_timespan);
}

size_t ReportRowDescriptorWithHash::timespanHash(size_t hash, const ZelmorDatabase::DateRange& timespan)
{
    return qHashMulti(hash, timespan.start, timespan.end);
}

ReportRowDescriptorWithHash
ReportRowDescriptorWithHash::withTimespan(const ZelmorDatabase::DateRange& timespan) const
{
    if (isGroupedBy(ReportColumnType::timespan))
        return ReportRowDescriptorWithHash(m_groupedBy, m_projectID, m_title, m_notes, timespan);
    ReportRowDescriptorWithHash descriptor = *this;
    descriptor.m_hash = timespanHash(m_hash, timespan);
    descriptor.m_groupedBy |= bit(ReportColumnType::timespan);
    descriptor.m_timespan = timespan;
    return descriptor;
}

} // namespace ZelmorUI
