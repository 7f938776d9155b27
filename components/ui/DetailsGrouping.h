#pragma once

#include "components/ui/GroupingMode.h"

namespace ZelmorUI {

// What was done in each application, by web site or folder, then title; time
// entries by their title in a section of their own. A group with a single child
// takes the child's place (its row shows both), unless skipAbsorbSingleElementChildren.
//
//   Firefox                        2h 00m   application
//     example.org                  1h 30m     location
//       "Docs – Example"           1h 00m       title
//       "Login – Example"             30m
//     news.example › "Front page"     30m     location and its only title, absorbed
//   Time entries                   1h 00m   section of time entries
//     "Call with Anna"             1h 00m     time-entry title
class DetailsGrouping final : public HierarchicalGroupingMode {
public:
    explicit DetailsGrouping(bool skipAbsorbSingleElementChildren = false)
        : m_skipAbsorbSingleElementChildren(skipAbsorbSingleElementChildren)
    {
    }

    bool skipAbsorbSingleElementChildren() const { return m_skipAbsorbSingleElementChildren; }

    bool showsDateRanges() const override { return false; }
    QString title() const override;
    QString printedName() const override { return QStringLiteral("ZelmorUI.DetailsGrouping"); }
    platform::ui::SortDescriptor sortDescriptor() const override;
    void build(const HierarchyInput& input, HierarchyBuilder& builder) const override;
    bool absorbsSingleElementChildren() const override { return !m_skipAbsorbSingleElementChildren; }

private:
    bool m_skipAbsorbSingleElementChildren;
};

} // namespace ZelmorUI
