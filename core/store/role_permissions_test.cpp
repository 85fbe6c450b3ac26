/*
 * Tests each role's permission set and label. Names that differ only in case or accents, the empty
 * name and unknown names must all be treated as a reader.
 */
#include "store/role_permissions.hpp"

#include <gtest/gtest.h>

namespace bativa::core {
namespace {

TEST(RolePermissions, EachRoleHasItsSetAndLabel) {
    struct Case {
        const char* role;
        Permissions permissions;
        const char* label;
    };
    const Case cases[] = {
        {"proprietaire", {true, true, true, true, true}, "Propriétaire"},
        {"gestionnaire", {true, true, false, false, true}, "Gestionnaire"},
        {"operateur", {true, false, false, false, false}, "Opérateur"},
        {"lecteur", {false, false, false, false, false}, "Lecteur"},
        // Any other role counts as a reader, case and accents included.
        {"", {}, "Lecteur"},
        {"Proprietaire", {}, "Lecteur"},
        {"propriétaire", {}, "Lecteur"},
        {"admin", {}, "Lecteur"},
    };
    // Each case checks both functions with the same role, so the two cannot disagree on which
    // names are recognised.
    for (const auto& c : cases) {
        EXPECT_EQ(permissions_for_role(c.role), c.permissions) << c.role;
        EXPECT_EQ(role_label(c.role), c.label) << c.role;
    }
}

}  // namespace
}  // namespace bativa::core
