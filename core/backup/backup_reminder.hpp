#pragma once
// The dashboard's reminder to make a backup: the business lives only on this device
// until it is copied elsewhere.
#include <cstdint>
#include <string>
#include <string_view>

namespace bativa::core {

inline constexpr int kBackupReminderDays = 7;

// The reminder, or "" when none is due: "Dernière sauvegarde : il y a {n} jours" when the
// last backup (`last_backup`, an ISO 8601 UTC time) is more than 7 days older than
// `now_ms` (n whole days); "Aucune sauvegarde n'a encore été faite sur cet appareil."
// when there is no readable time and the device holds records (`has_records`).
std::string backup_reminder(std::string_view last_backup, std::int64_t now_ms, bool has_records);

}  // namespace bativa::core
