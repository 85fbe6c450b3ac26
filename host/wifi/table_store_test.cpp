// The cached text of the tables always writes the same JSON as the tables themselves,
// after every kind of change.
#include "wifi/table_store.hpp"

#include <gtest/gtest.h>

namespace bativa::wifi {
namespace {

std::string joined(TableStore& store) {
    std::string text;
    for (const auto& piece : store.text_pieces()) text += *piece;
    return text;
}

TEST(TableStore, TextFollowsEveryChange) {
    const Json maps[] = {
        Json::object(),
        Json::parse(R"({"b":[{"id":"1","v":"é"},{"id":"2"}],"a":[],"c":{"pas":"un tableau"},"d":[3,null,"x"]})"),
    };
    for (const Json& map : maps) {
        TableStore store;
        store.replace(TableStore::prepare(map));
        EXPECT_EQ(store.to_json(), map);
        EXPECT_EQ(joined(store), compact(map));
    }

    TableStore store;
    store.replace(TableStore::prepare(maps[1]));
    EXPECT_EQ(joined(store), compact(maps[1]));  // cached texts in place
    store.put("b", Json{{"id", "1"}, {"v", 2}});     // replaced in place
    store.put("b", Json{{"id", "3"}});               // appended
    store.remove("b", "2");
    EXPECT_TRUE(store.ensure_array("e"));            // created empty
    EXPECT_FALSE(store.ensure_array("c"));
    store.put("c", Json{{"id", "9"}});               // not an array: unchanged
    store.remove("d", "x");                          // elements without ids stay
    const Json expected = Json::parse(
        R"({"a":[],"b":[{"id":"1","v":2},{"id":"3"}],"c":{"pas":"un tableau"},"d":[3,null,"x"],"e":[]})");
    EXPECT_EQ(store.to_json(), expected);
    EXPECT_EQ(joined(store), compact(expected));
    ASSERT_NE(store.find("b", "3"), nullptr);
    EXPECT_EQ(store.find("c", "9"), nullptr);
    EXPECT_EQ(store.find("absente", "1"), nullptr);
}

}  // namespace
}  // namespace bativa::wifi
