#include "platform/charts/Entry.h"

namespace platform::charts {

Entry::Entry(double x, double y, std::any data) : m_x(x), m_y(y), m_data(std::move(data)) {}

Entry::~Entry() = default;

} // namespace platform::charts
