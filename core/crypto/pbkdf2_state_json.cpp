/*
 * Writes a PBKDF2 derivation in progress as JSON and reads it back, so a run can be paused and
 * resumed across calls that pass only text. Byte and word fields travel as lower-case hex, counts
 * as JSON numbers. Reading rejects any field of the wrong kind, size or range, and any combination
 * of counts that pbkdf2_run could not have left. A state read back therefore keeps the invariants
 * pbkdf2_run relies on.
 */
#include "crypto/pbkdf2_state_json.hpp"

#include <cstdint>
#include <limits>
#include <string>

#include "crypto/hex.hpp"
#include "crypto/sha256_block.hpp"

namespace bativa::core {
namespace {

using Words = std::array<std::uint32_t, 8>;

// Each word is written big-endian, 64 hex characters in all.
std::string words_hex(const Words& words) {
    std::uint8_t bytes[32];
    for (int i = 0; i < 8; ++i) sha256_detail::store_be32(bytes + 4 * i, words[i]);
    return hex_encode(std::span<const std::uint8_t>(bytes, 32));
}

std::optional<std::string> hex_field(const Json& json, const char* key) {
    const auto found = json.find(key);
    // A missing key or a non-string value gives nothing; hex_decode then refuses bad text.
    if (found == json.end() || !found->is_string()) return std::nullopt;
    return hex_decode(found->get_ref<const std::string&>());
}

std::optional<Words> words_field(const Json& json, const char* key) {
    const std::optional<std::string> bytes = hex_field(json, key);
    // Midstates and U and T values must be exactly 32 bytes, that is 64 hex characters.
    if (!bytes || bytes->size() != 32) return std::nullopt;
    Words words;
    for (int i = 0; i < 8; ++i)
        words[i] = sha256_detail::load_be32(reinterpret_cast<const std::uint8_t*>(bytes->data()) + 4 * i);
    return words;
}

std::optional<std::uint64_t> count_field(const Json& json, const char* key, std::uint64_t max) {
    const auto found = json.find(key);
    // Only values held as unsigned integers pass, so negative, fractional, text and boolean values
    // give nothing.
    if (found == json.end() || !found->is_number_unsigned()) return std::nullopt;
    const auto value = found->get<std::uint64_t>();
    // A count above its field's range, such as a length over kPbkdf2MaxLength, is refused rather
    // than cut.
    if (value > max) return std::nullopt;
    return value;
}

}  // namespace

Json pbkdf2_state_json(const Pbkdf2State& state) {
    Json json = Json::object();
    json["inner"] = words_hex(state.key.inner);
    json["outer"] = words_hex(state.key.outer);
    json["sel"] = hex_encode(state.salt);
    json["iterations"] = state.iterations;
    json["length"] = state.length;
    json["derived"] = hex_encode(state.derived);
    json["block"] = state.block;
    json["done"] = state.done;
    json["u"] = words_hex(state.u);
    json["t"] = words_hex(state.t);
    return json;
}

std::optional<Pbkdf2State> pbkdf2_state_from_json(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    constexpr std::uint64_t kMax32 = std::numeric_limits<std::uint32_t>::max();
    const auto inner = words_field(json, "inner");
    const auto outer = words_field(json, "outer");
    const auto u = words_field(json, "u");
    const auto t = words_field(json, "t");
    const auto salt = hex_field(json, "sel");
    const auto derived = hex_field(json, "derived");
    const auto iterations = count_field(json, "iterations", kMax32);
    const auto length = count_field(json, "length", kPbkdf2MaxLength);
    const auto block = count_field(json, "block", kMax32);
    const auto done = count_field(json, "done", kMax32);
    if (!inner || !outer || !u || !t || !salt || !derived || !iterations || !length || !block || !done)
        return std::nullopt;
    // An iteration count of 0 is refused, not raised as pbkdf2_start does. done must stay below
    // iterations because a finished block resets it to 0. derived cannot be longer than length.
    if (*iterations == 0 || *done >= *iterations || derived->size() > *length) return std::nullopt;
    // Finished blocks are whole 32-byte blocks until the last one, which may be cut.
    const bool complete = derived->size() == *length;
    // An unfinished state must hold whole blocks with block as the next index, so 64 derived bytes
    // require block 3.
    if (!complete && (derived->size() % 32 != 0 || *block != derived->size() / 32 + 1)) return std::nullopt;

    Pbkdf2State state;
    state.key = {*inner, *outer};
    state.salt = *salt;
    state.iterations = static_cast<std::uint32_t>(*iterations);
    state.length = static_cast<std::size_t>(*length);
    state.derived = *derived;
    state.block = static_cast<std::uint32_t>(*block);
    state.done = static_cast<std::uint32_t>(*done);
    state.u = *u;
    state.t = *t;
    return state;
}

}  // namespace bativa::core
