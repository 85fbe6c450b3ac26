#include "backup/backup_reminder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/iso_time.hpp"

namespace bativa::core {
namespace {

TEST(BackupReminder, DueMoreThanSevenDaysAfterTheLastBackup) {
    const std::int64_t now = parse_iso_utc_ms("2026-12-15T08:00:00.000Z").value();
    struct Case {
        std::string last;
        bool has_records;
        std::string reminder;
    };
    const std::vector<Case> cases = {
        {"2026-12-14T08:00:00.000Z", true, ""},
        {"2026-12-08T08:00:00.000Z", true, ""},  // exactly 7 days
        {"2026-12-08T07:59:59.999Z", true, "Dernière sauvegarde : il y a 7 jours"},
        {"2026-11-05T09:14:03.512Z", true, "Dernière sauvegarde : il y a 39 jours"},
        {"2026-11-05T09:14:03.512Z", false, "Dernière sauvegarde : il y a 39 jours"},
        // Never made (or an unreadable time): only a device that holds records is reminded.
        {"", true, "Aucune sauvegarde n'a encore été faite sur cet appareil."},
        {"hier", true, "Aucune sauvegarde n'a encore été faite sur cet appareil."},
        {"", false, ""},
        // A clock set back before the last backup reminds of nothing.
        {"2027-01-01T00:00:00.000Z", true, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(backup_reminder(c.last, now, c.has_records), c.reminder) << c.last;
}

}  // namespace
}  // namespace bativa::core
