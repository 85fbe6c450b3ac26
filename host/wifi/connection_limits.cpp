/*
 * Counts live connections per client address and overall under one mutex: try_enter reserves a
 * place and returns a slot, and destroying that slot calls leave to give the place back.
 */
#include "wifi/connection_limits.hpp"

namespace bativa::wifi {

ConnectionSlot::~ConnectionSlot() {
    // A moved-from slot has a null pointer, so only the last owner gives the place back.
    if (m_limits != nullptr) m_limits->leave(m_address);
}

std::optional<ConnectionSlot> ConnectionLimits::try_enter(const std::string& address) {
    std::lock_guard lock(m_mutex);
    if (m_total >= m_overall) return std::nullopt;
    std::size_t& from_address = m_by_address[address];
    if (from_address >= m_per_address) return std::nullopt;
    ++from_address;
    ++m_total;
    return std::optional<ConnectionSlot>(std::in_place, *this, address);
}

void ConnectionLimits::leave(const std::string& address) {
    std::lock_guard lock(m_mutex);
    const auto found = m_by_address.find(address);
    if (found == m_by_address.end()) return;
    // Erasing at zero keeps the map limited to addresses that still hold places.
    if (--found->second == 0) m_by_address.erase(found);
    --m_total;
}

}  // namespace bativa::wifi
