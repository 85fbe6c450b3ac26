#pragma once
// The server's copy of the module tables: a map from table name to a JSON value (in
// practice an array of record objects), with the JSON text of each record and of each
// table kept until they change, so that the snapshot route writes cached text and a
// change re-writes one record and re-joins one table only.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "wifi/text_rules.hpp"

namespace bativa::wifi {

class TableStore {
public:
    struct Record {
        Json value;
        std::shared_ptr<const std::string> text;
    };
    struct Table {
        bool is_array = true;
        Json other;                    // the value when it is not an array
        std::vector<Record> records;   // the elements when it is one
        std::shared_ptr<const std::string> text;  // null while stale
    };
    using Map = std::map<std::string, Table>;

    // A `tables` object made ready for replace(): every element already written as
    // text, so that this work happens before the server's lock is taken.
    static Map prepare(Json tables);

    // The new map, in place of the old one.
    void replace(Map tables);

    bool has(const std::string& table) const;

    // Puts an empty array under `table` when the map has no such key; true when the
    // value under it is an array.
    bool ensure_array(const std::string& table);

    // The first element of the array under `table` whose `id` is the text `id`;
    // null when there is none, or no array under `table`.
    const Json* find(const std::string& table, std::string_view id) const;

    // Replaces the first element of the array under `table` with the same `id` text as
    // `record`, or appends `record`; does nothing when `table` holds no array.
    void put(const std::string& table, Json record);

    // Removes every element with the `id` text `id` from the array under `table`;
    // does nothing when `table` holds no array.
    void remove(const std::string& table, std::string_view id);

    // The whole map as compact JSON text (keys in order), in pieces to be written one
    // after the other; only the tables changed since the last call are re-joined.
    std::vector<std::shared_ptr<const std::string>> text_pieces();

    // The whole map as a JSON value.
    Json to_json() const;

private:
    Map m_tables;
};

// A JSON array with its compact text kept until it changes.
class CachedArray {
public:
    const Json& value() const { return m_value; }
    // The array, to change; the cached text is dropped.
    Json& change();
    std::shared_ptr<const std::string> text();

private:
    Json m_value = Json::array();
    std::shared_ptr<const std::string> m_text;
};

}  // namespace bativa::wifi
