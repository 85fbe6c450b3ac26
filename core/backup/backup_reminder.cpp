/*
 * Turns the last backup time into the dashboard's reminder text, or "" when none is due.
 */
#include "backup/backup_reminder.hpp"

#include "store/iso_time.hpp"

namespace bativa::core {

std::string backup_reminder(std::string_view last_backup, std::int64_t now_ms, bool has_records) {
    constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;
    const auto last_ms = parse_iso_utc_ms(last_backup);
    if (!last_ms) return has_records ? "Aucune sauvegarde n'a encore été faite sur cet appareil." : "";
    // A gap of exactly 7 days stays silent, and so does a negative gap from a clock set back. A
    // gap of 7 days plus 1 ms reads 7, because the count is cut to whole days.
    if (now_ms - *last_ms <= kBackupReminderDays * kDayMs) return "";
    return "Dernière sauvegarde : il y a " + std::to_string((now_ms - *last_ms) / kDayMs) + " jours";
}

}  // namespace bativa::core
