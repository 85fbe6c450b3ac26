/*
 * Tests invitation creation and the message text against a fixed now, a sample account and a
 * helper that splits text into lines. Cases cover code padding and wrap-around, trailing slashes
 * in links, and choosing a free code among random values. They also cover the order in which the
 * expiry is read, the full 18-line message, and the local hour across offsets and midnight.
 */
#include "collab/invitation.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace bativa::core {
namespace {

// 2026-11-05T09:14:03.512Z
constexpr std::int64_t kNow = 1793870043512;

// role is present but not copied into the invitation, as the expected object of the creation test
// shows.
const Json kAccount = Json::parse(R"({"id": "c-1", "identifiant": "paul", "nom_complet": "Paul Mabiala",
    "telephone_whatsapp": "+242 06 111 22 33", "role": "operateur"})");

// std::getline yields no final empty line after a trailing line feed, so one is added back. The
// count then equals the number of line feeds plus one.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (!text.empty() && text.back() == '\n') lines.emplace_back();
    return lines;
}

TEST(Invitation, CodeIsTheRandomValueModuloAMillionOnSixDigits) {
    // 1000000 wraps to 000000, and the largest 32-bit value keeps only its last six digits.
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0, "000000"}, {42, "000042"}, {999999, "999999"}, {1000000, "000000"}, {4294967295u, "967295"},
    };
    for (const auto& [value, code] : cases) EXPECT_EQ(invitation_code(value), code) << value;
}

TEST(Invitation, JoiningLinkDropsTheBaseTrailingSlashes) {
    EXPECT_EQ(joining_link("http://192.168.1.20:47820", "004217"),
              "http://192.168.1.20:47820/rejoindre-equipe?invite=004217");
    // Several trailing slashes collapse into the single slash of the path.
    EXPECT_EQ(joining_link("http://127.0.0.1:5000///", "123456"), "http://127.0.0.1:5000/rejoindre-equipe?invite=123456");
    EXPECT_EQ(joining_link("", "123456"), "/rejoindre-equipe?invite=123456");
}

TEST(Invitation, NewInvitationLastsFifteenMinutesAndAvoidsCodesInTheList) {
    // 000001 and 000002 are taken. The string entry has no code and blocks nothing.
    const Json list = Json::parse(R"([{"code": "000001"}, {"code": "000002"}, "illisible"])");
    // 1000001 gives 000001, which is taken, so 7 gives 000007 and 8 is never tried.
    const std::vector<std::uint32_t> values{1000001, 7, 8};
    // The base ends with a slash, which the link drops. The expiry is kNow plus 900000 ms.
    const Json invitation = make_invitation({kAccount, "http://10.0.0.4:47820/", values, kNow, list});
    EXPECT_EQ(invitation, Json::parse(R"({
        "code": "000007", "collaborateur_id": "c-1", "identifiant": "paul", "nom_complet": "Paul Mabiala",
        "telephone_whatsapp": "+242 06 111 22 33",
        "lien_local": "http://10.0.0.4:47820/rejoindre-equipe?invite=000007",
        "cree_le": "2026-11-05T09:14:03.512Z", "expire_le": "2026-11-05T09:29:03.512Z",
        "expire_le_ms": 1793870943512, "statut": "active"})"));

    // Every value taken: the last one is used all the same; an account without a number gives "".
    const std::vector<std::uint32_t> taken{1, 2};
    // Both codes are taken, so the last value's code 000002 is kept even though the list already
    // holds it.
    const Json again = make_invitation({Json::parse(R"({"id": "c-2"})"), "b", taken, kNow, list});
    EXPECT_EQ(again["code"], "000002");
    EXPECT_EQ(again["telephone_whatsapp"], "");
}

TEST(Invitation, ExpiryReadsTheIsoTimeFirstThenTheMilliseconds) {
    EXPECT_EQ(invitation_expiry_ms(Json::parse(R"({"expire_le": "2026-11-05T09:29:03.512Z", "expire_le_ms": 5})")),
              1793870943512);
    // An ISO text that does not parse falls back to the milliseconds.
    EXPECT_EQ(invitation_expiry_ms(Json::parse(R"({"expire_le": "bientôt", "expire_le_ms": 5})")), 5);
    // A number that is not an integer is refused, and with no usable text the result is empty.
    EXPECT_EQ(invitation_expiry_ms(Json::parse(R"({"expire_le_ms": 5.5})")), std::nullopt);
    EXPECT_EQ(invitation_expiry_ms(Json("texte")), std::nullopt);
}

TEST(Invitation, MessageHasEighteenLinesWithBoldMarkersAndTheLocalExpiry) {
    const std::vector<std::uint32_t> values{4217};
    // 4217 gives code 004217. With offset 60 the expiry, 15 minutes after kNow, is shown one hour
    // ahead of UTC, as 10:29.
    const Json invitation = make_invitation({kAccount, "http://192.168.1.20:47820", values, kNow, Json::array()});
    const std::vector<std::string> lines =
        lines_of(invitation_message(invitation, {"Chantier Bacongo", "Jean Kaya", 60}));
    const std::vector<std::string> expected{
        "*KOLVAR | Invitation à rejoindre l'équipe*",
        "",
        "Bonjour *Paul Mabiala*,",
        "",
        "Votre accès collaborateur à *KOLVAR Bativa* est prêt.",
        "",
        "*1. Rejoignez le Wi-Fi de l'équipe*",
        "Connectez votre appareil à Chantier Bacongo. L'appareil maître doit être allumé et le partage local actif.",
        "",
        "*2. Ouvrez votre invitation*",
        "http://192.168.1.20:47820/rejoindre-equipe?invite=004217",
        "Code d'invitation : *004217*",
        "Valable jusqu'à *10:29*, soit 15 minutes après sa génération.",
        "",
        "*3. Connectez-vous à votre compte*",
        "Sur « Rejoindre l'équipe », saisissez le code d'invitation. Sur « Connexion collaborateur », utilisez "
        "votre identifiant *paul*, votre mot de passe et votre PIN personnel à six chiffres.",
        "",
        "Si votre invitation a expiré, demandez-en une nouvelle à Jean Kaya.",
    };
    EXPECT_EQ(lines, expected);
}

TEST(Invitation, MessageHourFollowsTheOffsetAcrossMidnightAndNamesTheNetworkWhenNoneIsTyped) {
    // The expiry is 00:10 UTC. The invitation has no name or link, yet the message still has 18
    // lines.
    const Json invitation = Json::parse(R"({"expire_le": "2026-11-05T00:10:00.000Z", "code": "1"})");
    const struct {
        int offset;
        const char* hour;
    } cases[] = {{0, "*00:10*"}, {-60, "*23:10*"}, {-600, "*14:10*"}, {840, "*14:10*"}, {1430, "*00:00*"}};
    for (const auto& c : cases) {
        // A Wi-Fi name of two spaces trims to empty, so the generic network phrase is used.
        const auto lines = lines_of(invitation_message(invitation, {"  ", "Chef", c.offset}));
        ASSERT_EQ(lines.size(), 18u);
        // Index 12 is the validity line and index 7 the Wi-Fi step.
        EXPECT_NE(lines[12].find(c.hour), std::string::npos) << c.offset << " " << lines[12];
        EXPECT_EQ(lines[7], "Connectez votre appareil à le réseau Wi-Fi de l'équipe. L'appareil maître doit être "
                            "allumé et le partage local actif.");
    }
}

}  // namespace
}  // namespace bativa::core
