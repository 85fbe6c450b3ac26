/*
 * Builds team invitations on the host: a six-digit code drawn from caller-supplied random values,
 * the joining link, the invitation object with its 15-minute expiry, and the text sent to the
 * collaborator. make_invitation calls invitation_code and joining_link and stamps the expiry both
 * as ISO text and as milliseconds. invitation_message reads the expiry back through
 * invitation_expiry_ms, which prefers the ISO text, and renders it as local HH:MM. JSON members
 * are read as text, so absent keys or non-object inputs give empty strings rather than failures.
 */
#include "collab/invitation.hpp"

#include <cstdio>
#include <unordered_set>

#include "catalogue/catalogue.hpp"
#include "store/iso_time.hpp"
#include "util/value.hpp"

namespace bativa::core {
namespace {

// Gives empty text when the value is not an object or lacks the key, otherwise value_text of the
// member. This lets make_invitation read accounts with missing fields and list entries that are
// not objects.
std::string text_of(const Json& object, const char* key) {
    if (!object.is_object()) return {};
    const auto found = object.find(key);
    return found == object.end() ? std::string() : value_text(*found);
}

// "HH:MM" of a Unix time shifted by `offset_minutes`.
std::string local_hours_minutes(std::int64_t epoch_ms, int offset_minutes) {
    constexpr std::int64_t day_ms = 86400000;
    // The remainder is taken after the shift, so an offset can move the hour across midnight. For
    // example, 00:10 UTC with offset -60 lands 1390 minutes into the day, which is written 23:10.
    // A negative total before the epoch leaves a negative remainder, which the next step brings
    // into 0..day_ms.
    std::int64_t in_day = (epoch_ms + std::int64_t{offset_minutes} * 60000) % day_ms;
    if (in_day < 0) in_day += day_ms;
    const auto minutes = static_cast<int>(in_day / 60000);
    char text[8];
    // minutes stays below 1440, so the text is five characters plus the terminator and fits the
    // 8-byte buffer.
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
    return text;
}

}  // namespace

std::string invitation_code(std::uint32_t random_value) {
    char text[8];
    // The modulo keeps the value below 1,000,000 and %06u pads it with zeros, so the text is
    // always six digits. For example, 4294967295 gives 967295.
    std::snprintf(text, sizeof text, "%06u", static_cast<unsigned>(random_value % 1000000u));
    return text;
}

// Every trailing slash is stripped first, so exactly one slash comes before the path whatever the
// base ends with. An empty base yields the path alone.
std::string joining_link(std::string_view base, std::string_view code) {
    while (!base.empty() && base.back() == '/') base.remove_suffix(1);
    std::string link(base);
    link += "/rejoindre-equipe?invite=";
    link += code;
    return link;
}

Json make_invitation(const NewInvitation& input) {
    // Codes already in the list. An entry without a code adds an empty string, which a six-digit
    // code never equals.
    std::unordered_set<std::string> taken;
    if (input.list.is_array())
        for (const Json& invitation : input.list) taken.insert(text_of(invitation, "code"));
    std::string code;
    // Values are tried in order and the first free code wins. If every code is taken, the last
    // value's code stays. The caller must supply at least one value, or the code stays empty.
    for (const std::uint32_t value : input.random_values) {
        code = invitation_code(value);
        if (!taken.contains(code)) break;
    }
    // The expiry is stored both as ISO UTC text and as milliseconds. invitation_expiry_ms reads
    // the text first.
    const std::int64_t expiry_ms = input.now_ms + kInvitationLifetimeMs;
    return Json{
        {"code", code},
        {"collaborateur_id", text_of(input.account, "id")},
        {"identifiant", text_of(input.account, "identifiant")},
        {"nom_complet", text_of(input.account, "nom_complet")},
        {"telephone_whatsapp", text_of(input.account, "telephone_whatsapp")},
        {"lien_local", joining_link(input.base, code)},
        {"cree_le", format_iso_utc_ms(input.now_ms)},
        {"expire_le", format_iso_utc_ms(expiry_ms)},
        {"expire_le_ms", expiry_ms},
        {"statut", "active"},
    };
}

std::optional<std::int64_t> invitation_expiry_ms(const Json& invitation) {
    if (!invitation.is_object()) return std::nullopt;
    // The ISO text wins whenever it parses. expire_le_ms is only a fallback and must be an integer
    // JSON number, so 5.5 gives nothing.
    if (const auto from_text = parse_iso_utc_ms(text_of(invitation, "expire_le"))) return from_text;
    const auto found = invitation.find("expire_le_ms");
    if (found != invitation.end() && found->is_number_integer()) return found->get<std::int64_t>();
    return std::nullopt;
}

std::string invitation_message(const Json& invitation, const InvitationMessageContext& context) {
    // The name is trimmed, so a name of only spaces falls back to the generic network phrase.
    const std::string wifi = trim_js(context.wifi_name);
    const auto expiry = invitation_expiry_ms(invitation);
    // Without a readable expiry the message is still built, with --:-- in place of the hour.
    const std::string until = expiry ? local_hours_minutes(*expiry, context.utc_offset_minutes) : "--:--";
    const std::string lines[] = {
        "*KOLVAR | Invitation à rejoindre l'équipe*",
        "",
        "Bonjour *" + text_of(invitation, "nom_complet") + "*,",
        "",
        "Votre accès collaborateur à *" + product_configuration().nom + "* est prêt.",
        "",
        "*1. Rejoignez le Wi-Fi de l'équipe*",
        "Connectez votre appareil à " + (wifi.empty() ? std::string("le réseau Wi-Fi de l'équipe") : wifi) +
            ". L'appareil maître doit être allumé et le partage local actif.",
        "",
        "*2. Ouvrez votre invitation*",
        text_of(invitation, "lien_local"),
        "Code d'invitation : *" + text_of(invitation, "code") + "*",
        "Valable jusqu'à *" + until + "*, soit 15 minutes après sa génération.",
        "",
        "*3. Connectez-vous à votre compte*",
        "Sur « Rejoindre l'équipe », saisissez le code d'invitation. Sur « Connexion collaborateur », utilisez "
        "votre identifiant *" + text_of(invitation, "identifiant") +
            "*, votre mot de passe et votre PIN personnel à six chiffres.",
        "",
        "Si votre invitation a expiré, demandez-en une nouvelle à " + std::string(context.owner_name) + ".",
    };
    std::string message;
    for (const std::string& line : lines) {
        // A line feed goes before every line except the first, which is found by address, so the
        // message has no trailing line feed. Empty entries become blank lines.
        if (&line != &lines[0]) message += '\n';
        message += line;
    }
    return message;
}

}  // namespace bativa::core
