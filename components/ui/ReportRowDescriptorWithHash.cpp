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
    size_t seed = ::qHash(m_groupedBy);
    seed = qHashMulti(seed, m_projectID.has_value(), m_projectID.value_or(0), m_title, m_notes,
                      m_timespan.start, m_timespan.end);
    m_hash = seed;
}

} // namespace ZelmorUI
