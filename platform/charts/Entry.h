#pragma once

#include <any>

namespace platform::charts {

// One value of a chart. Entries are handed around as shared pointers: the hover
// overlay tells entries apart by identity, so a rebuilt chart has new entries.
class Entry {
public:
    Entry(double x, double y, std::any data = {});
    virtual ~Entry();

    double x() const { return m_x; }
    void setX(double x) { m_x = x; }
    double y() const { return m_y; }
    // Whatever the builder attached; the kit never reads it.
    const std::any& data() const { return m_data; }
    void setData(std::any data) { m_data = std::move(data); }

protected:
    void setYValue(double y) { m_y = y; }

private:
    double m_x;
    double m_y;
    std::any m_data;
};

} // namespace platform::charts
