#include "api/command_groups.hpp"
#include "util/base64.hpp"

namespace bativa::core {
namespace {

CommandAnswer encode(const Json& arguments) {
    return CommandAnswer::success(base64_encode(text_argument(arguments, "texte")));
}

// Decodes leniently; the bytes come back as text (the page's own texts are UTF-8).
CommandAnswer decode(const Json& arguments) {
    const auto bytes = base64_decode_lenient(text_argument(arguments, "base64"));
    if (!bytes) return CommandAnswer::failure(std::string(kBase64InvalidCharacter));
    return CommandAnswer::success(*bytes);
}

}  // namespace

void add_utility_commands(std::vector<CommandEntry>& entries) {
    entries.insert(entries.end(), {
        {"base64_encoder", encode},
        {"base64_decoder", decode},
    });
}

}  // namespace bativa::core
