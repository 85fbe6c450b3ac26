/*
 * Writes and reads the two layers of a backup: the payload text built from the catalogue tables,
 * the structure and the journal, and the envelope text that wraps the salt, IV and ciphertext as
 * integer lists. The envelope is written by hand and read by a SAX handler, EnvelopeReader. The
 * handler tracks depth and the current root key and collects only the three byte lists, so large
 * ciphertexts never become a JSON tree. plan_restore parses the decrypted payload as a tree and
 * turns the catalogue tables it holds into a plan with a journal entry and a message.
 */
#include "backup/backup_file.hpp"

#include <array>
#include <limits>
#include <utility>

#include "catalogue/catalogue.hpp"
#include "store/iso_time.hpp"

namespace bativa::core {
namespace {

// Appends `"key": [`, then one byte per line indented by four spaces, then `\n  ]`, or `[]` when
// empty; `last` decides whether a comma follows, so only the final key may pass true.
void append_byte_list(std::string& out, std::string_view key, const Bytes& bytes, bool last) {
    // Megabytes of bytes: each one's decimal text is written from a table.
    static const std::array<std::string, 256> decimal = [] {
        std::array<std::string, 256> texts;
        for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = std::to_string(i);
        return texts;
    }();
    out += "  \"";
    out += key;
    out += "\": [";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out += i == 0 ? "\n    " : ",\n    ";
        out += decimal[bytes[i]];
    }
    out += bytes.empty() ? "]" : "\n  ]";
    out += last ? "\n" : ",\n";
}

// Reads only what a restore needs from an envelope: the root object's `sel`, `iv`,
// `donnees` and `iterations`, at any size, without a JSON tree.
class EnvelopeReader : public nlohmann::json_sax<Json> {
public:
    // Each of the three keys must have ended with a list, the IV must be 12 bytes and the data at
    // least the 16 tag bytes; any refusal during parsing also voids the result.
    std::optional<BackupEnvelope> result() const {
        if (!m_valid || !m_salt || !m_iv || !m_data) return std::nullopt;
        if (m_iv->size() != kBackupIvBytes || m_data->size() < kBackupTagBytes) return std::nullopt;
        return BackupEnvelope{*m_salt, *m_iv, *m_data, m_iterations};
    }

    bool null() override { return scalar(); }
    bool boolean(bool) override { return scalar(); }
    bool number_integer(number_integer_t value) override {
        // A negative integer counts as not a byte: inside a list it refuses, and under
        // `iterations` it leaves the default.
        if (value < 0) return whole_number(std::nullopt);
        return whole_number(static_cast<std::uint64_t>(value));
    }
    bool number_unsigned(number_unsigned_t value) override { return whole_number(value); }
    bool number_float(number_float_t, const string_t&) override { return whole_number(std::nullopt); }
    bool string(string_t&) override { return scalar(); }
    bool binary(binary_t&) override { return scalar(); }

    // An object is allowed at depth 0 only as the root. Inside a byte list it refuses; under a
    // root key it clears that key's list like any other non-list value. Deeper objects are walked
    // but ignored.
    bool start_object(std::size_t) override {
        if (m_depth == 0) m_root_is_object = true;
        else if (m_collecting) return refuse();
        else value_in_root();
        ++m_depth;
        return true;
    }
    bool end_object() override {
        --m_depth;
        return true;
    }
    bool key(string_t& name) override {
        // Keys are remembered only at depth 1, so keys of nested objects never redirect
        // collection.
        if (m_depth == 1) m_key = name;
        return true;
    }
    // A list is refused as the root and inside a list being collected. A list under sel, iv or
    // donnees starts a fresh collection, replacing an earlier one for a repeated key; other lists
    // are walked and ignored.
    bool start_array(std::size_t) override {
        if (m_depth == 0) return refuse();
        if (m_collecting) return refuse();
        if (m_depth == 1) {
            std::optional<Bytes>* target = list_for(m_key);
            if (target) {
                *target = Bytes();
                m_collecting = &**target;
            }
        }
        ++m_depth;
        return true;
    }
    bool end_array() override {
        --m_depth;
        if (m_depth == 1) m_collecting = nullptr;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return refuse();
    }

private:
    bool refuse() {
        m_valid = false;
        return false;
    }

    std::optional<Bytes>* list_for(const std::string& key) {
        if (key == "sel") return &m_salt;
        if (key == "iv") return &m_iv;
        if (key == "donnees") return &m_data;
        return nullptr;
    }

    // A value other than a list directly under a root key: that key holds no list.
    void value_in_root() {
        if (m_depth != 1) return;
        // A later non-list value for the same key clears what was collected, so the last
        // occurrence of a key decides.
        if (std::optional<Bytes>* target = list_for(m_key)) target->reset();
        // Any value under `iterations` first resets the count, so a later unusable value undoes an
        // earlier valid one.
        if (m_key == "iterations") m_iterations = kBackupIterations;
    }

    bool scalar() {
        if (m_depth == 0) return refuse();
        if (m_collecting) return refuse();
        value_in_root();
        return true;
    }

    bool whole_number(std::optional<std::uint64_t> value) {
        if (m_depth == 0) return refuse();
        if (m_collecting) {
            if (!value || *value > 255) return refuse();
            m_collecting->push_back(static_cast<std::uint8_t>(*value));
            return true;
        }
        value_in_root();
        // Only integers 1..2^32−1 set the count; 0, negatives, floats and larger numbers keep
        // 600000.
        if (m_depth == 1 && m_key == "iterations" && value && *value >= 1 &&
            *value <= std::numeric_limits<std::uint32_t>::max())
            m_iterations = static_cast<std::uint32_t>(*value);
        return true;
    }

    bool m_valid = true;
    bool m_root_is_object = false;
    int m_depth = 0;
    std::string m_key;
    std::optional<Bytes> m_salt, m_iv, m_data;
    Bytes* m_collecting = nullptr;
    std::uint32_t m_iterations = kBackupIterations;

public:
    bool root_is_object() const { return m_root_is_object; }
};

std::string lower_ascii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

std::string backup_payload_text(const Json& tables, const Json& structure, const Json& journal,
                                std::int64_t now_ms) {
    Json payload = Json::object();
    payload["application"] = product_configuration().identifiant_paquet;
    payload["exporte_le"] = format_iso_utc_ms(now_ms);
    payload["structure"] = structure;
    for (const ModuleDefinition& module : catalogue()) {
        // A missing table, a table that is not a list, or a `tables` that is not an object all
        // give an empty list, so every catalogue table appears in the payload.
        const auto found = tables.is_object() ? tables.find(module.table) : tables.end();
        payload[module.table] = found != tables.end() && found->is_array() ? *found : Json::array();
    }
    payload["journal"] = journal.is_array() ? journal : Json::array();
    // -1 gives compact output; the replace handler puts U+FFFD in place of invalid UTF-8 instead
    // of throwing.
    return payload.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string backup_file_name(std::int64_t now_ms) {
    return lower_ascii(product_configuration().prefixe_court) + "-sauvegarde-" + std::to_string(now_ms) +
           ".kolvar.json";
}

std::string backup_envelope_text(const Bytes& salt, const Bytes& iv, const Bytes& data) {
    std::string out;
    out.reserve(200 + 6 * (salt.size() + iv.size() + data.size()));
    out += "{\n  \"version\": 1,\n  \"algorithme\": \"AES-256-GCM\",\n  \"kdf\": \"PBKDF2-SHA-256\",\n";
    out += "  \"iterations\": " + std::to_string(kBackupIterations) + ",\n";
    append_byte_list(out, "sel", salt, false);
    append_byte_list(out, "iv", iv, false);
    append_byte_list(out, "donnees", data, true);
    out += "}";
    return out;
}

std::optional<BackupEnvelope> read_backup_envelope(std::string_view text) {
    EnvelopeReader reader;
    // The last two arguments make the parse strict, so the whole text must be consumed, and leave
    // comments disallowed.
    const bool parsed = Json::sax_parse(text.begin(), text.end(), &reader, nlohmann::detail::input_format_t::json,
                                        true, false);
    if (!parsed || !reader.root_is_object()) return std::nullopt;
    return reader.result();
}

std::optional<RestorePlan> plan_restore(std::string_view payload_text, std::string_view user) {
    // Parsing without exceptions yields a discarded value on bad text, which is refused like any
    // non-object.
    Json payload = Json::parse(payload_text, nullptr, false);
    if (payload.is_discarded() || !payload.is_object()) return std::nullopt;
    RestorePlan plan;
    for (const ModuleDefinition& module : catalogue()) {
        const auto found = payload.find(module.table);
        if (found == payload.end() || !found->is_array()) continue;
        plan.rows += found->size();
        plan.tables.push_back({module.table, std::move(*found)});
    }
    const auto structure = payload.find("structure");
    if (structure != payload.end() && structure->is_object()) plan.structure = std::move(*structure);
    const auto journal = payload.find("journal");
    if (journal != payload.end() && journal->is_array()) plan.file_journal = std::move(*journal);
    const auto exported = payload.find("exporte_le");
    if (exported != payload.end() && exported->is_string()) plan.exported_at = exported->get<std::string>();
    const std::string tables = std::to_string(plan.tables.size());
    const std::string rows = std::to_string(plan.rows);
    // Counts come from the kept tables only: 5 lists holding 3 rows in all give tables=5;lignes=3.
    plan.journal = {std::string(user), "RESTAURATION_SAUVEGARDE", "base_locale", "tables=" + tables + ";lignes=" + rows};
    plan.message = "Sauvegarde restaurée : " + tables + " module(s), " + rows + " fiche(s).";
    return plan;
}

}  // namespace bativa::core
