/*
 * Keeps each table as parsed records, each beside a shared pointer to its compact JSON text.
 * make_record writes a record's text once. table_text joins a table's texts into "[a,b]" and
 * caches the result until put or remove clears it. text_pieces hands out the cached table texts
 * between key pieces, so the whole map can be written without re-writing unchanged tables. prepare
 * does all this work on a local map, and replace swaps that map in whole. A value that is not an
 * array is kept whole in other and written as one unit; find, put and remove ignore it.
 */
#include "wifi/table_store.hpp"

namespace bativa::wifi {
namespace {

// Matches only when text_at yields text under "id" equal to id; numbers, null and strings without
// an id never match.
bool has_id(const Json& element, std::string_view id) {
    const std::string* text = text_at(element, "id");
    return text != nullptr && *text == id;
}

TableStore::Record make_record(Json value) {
    auto text = std::make_shared<const std::string>(compact(value));
    return {std::move(value), std::move(text)};
}

// The reservation counts two brackets plus one byte per record for commas, one more than is used.
// For example, three 10-byte records reserve 35 bytes for 34.
std::shared_ptr<const std::string> table_text(TableStore::Table& table) {
    if (table.text) return table.text;
    if (!table.is_array) {
        table.text = std::make_shared<const std::string>(compact(table.other));
        return table.text;
    }
    std::size_t size = 2 + table.records.size();
    for (const auto& record : table.records) size += record.text->size();
    std::string text;
    text.reserve(size);
    text += '[';
    for (std::size_t i = 0; i < table.records.size(); ++i) {
        if (i > 0) text += ',';
        text += *table.records[i].text;
    }
    text += ']';
    table.text = std::make_shared<const std::string>(std::move(text));
    return table.text;
}

}  // namespace

TableStore::Map TableStore::prepare(Json tables) {
    Map prepared;
    if (!tables.is_object()) return prepared;
    for (auto& [name, value] : tables.items()) {
        Table table;
        if (value.is_array()) {
            table.records.reserve(value.size());
            for (Json& element : value) table.records.push_back(make_record(std::move(element)));
        } else {
            table.is_array = false;
            table.other = std::move(value);
        }
        // Fills the cache now, so the first text_pieces after replace joins nothing.
        table_text(table);
        prepared.emplace(name, std::move(table));
    }
    return prepared;
}

void TableStore::replace(Map tables) { m_tables = std::move(tables); }

bool TableStore::has(const std::string& table) const { return m_tables.count(table) > 0; }

bool TableStore::ensure_array(const std::string& table) {
    auto found = m_tables.find(table);
    if (found == m_tables.end()) {
        // A default Table is an empty array, so true is right for a newly added key.
        m_tables.emplace(table, Table{});
        return true;
    }
    return found->second.is_array;
}

const Json* TableStore::find(const std::string& table, std::string_view id) const {
    const auto found = m_tables.find(table);
    if (found == m_tables.end() || !found->second.is_array) return nullptr;
    for (const Record& record : found->second.records) {
        if (has_id(record.value, id)) return &record.value;
    }
    return nullptr;
}

void TableStore::put(const std::string& table, Json record) {
    const auto found = m_tables.find(table);
    if (found == m_tables.end() || !found->second.is_array) return;
    Table& target = found->second;
    // The id is read before the record is moved into make_record.
    const std::string id = text_or(record, "id", "");
    Record made = make_record(std::move(record));
    // The table's cache is dropped before the search, since both replacing and appending change
    // the table.
    target.text.reset();
    for (Record& existing : target.records) {
        if (has_id(existing.value, id)) {
            existing = std::move(made);
            return;
        }
    }
    target.records.push_back(std::move(made));
}

void TableStore::remove(const std::string& table, std::string_view id) {
    const auto found = m_tables.find(table);
    if (found == m_tables.end() || !found->second.is_array) return;
    auto& records = found->second.records;
    const auto before = records.size();
    std::erase_if(records, [&](const Record& record) { return has_id(record.value, id); });
    // When nothing matched, the cached table text is still valid and is kept.
    if (records.size() == before) return;
    found->second.text.reset();
}

std::vector<std::shared_ptr<const std::string>> TableStore::text_pieces() {
    // The brace pieces are shared across calls and never rebuilt.
    static const auto open = std::make_shared<const std::string>("{");
    static const auto close = std::make_shared<const std::string>("}");
    std::vector<std::shared_ptr<const std::string>> pieces;
    pieces.reserve(2 + 2 * m_tables.size());
    pieces.push_back(open);
    bool first = true;
    for (auto& [name, table] : m_tables) {
        // The key goes through compact as a JSON string, so its quotes and escapes match compact
        // of the whole map. std::map order gives the keys sorted.
        pieces.push_back(std::make_shared<const std::string>((first ? "" : ",") + compact(Json(name)) + ":"));
        pieces.push_back(table_text(table));
        first = false;
    }
    pieces.push_back(close);
    return pieces;
}

Json TableStore::to_json() const {
    Json map = Json::object();
    for (const auto& [name, table] : m_tables) {
        if (!table.is_array) {
            map[name] = table.other;
            continue;
        }
        Json array = Json::array();
        for (const Record& record : table.records) array.push_back(record.value);
        map[name] = std::move(array);
    }
    return map;
}

Json& CachedArray::change() {
    // Dropped up front, because the caller may change the array through the returned reference.
    m_text.reset();
    return m_value;
}

std::shared_ptr<const std::string> CachedArray::text() {
    if (!m_text) m_text = std::make_shared<const std::string>(compact(m_value));
    return m_text;
}

}  // namespace bativa::wifi
