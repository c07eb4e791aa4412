// Scene JSON the library would take on trust, refused with the place: file, line and column,
// and the object, component and field around it.

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/SceneError.h"
#include "engine/scene/SceneFile.h"

namespace {

// Builds a chain of objects, each the sole child of the one before. A link adds two JSON levels,
// its object and its children array, on top of the two that open the file.
std::string Nested(int depth) {
    std::string s = "{\"objects\": [";
    for (int i = 0; i < depth; ++i) s += "{\"name\": \"n\", \"children\": [";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
}

struct JsonCase {
    const char* name;
    std::string text;
    const char* message;   // part of the refusal; null when it parses
};

class JsonParseTest : public ::testing::TestWithParam<JsonCase> {};

TEST_P(JsonParseTest, RefusesWithThePlaceOrParses) {
    const JsonCase& c = GetParam();
    if (!c.message) {
        EXPECT_NO_THROW(engine::ParseJson(c.text, "S.json"));
        return;
    }
    try {
        engine::ParseJson(c.text, "S.json");
        ADD_FAILURE() << "parsed";
    } catch (const engine::SceneError& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

const char* const BoxWith = R"({"objects": [
  {"name": "Cars", "children": [
    {"name": "Sedan", "components": [
      {"type": "Vehicle", "motorTorque": %s}]}]}]})";

std::string Box(const std::string& number) {
    std::string s = BoxWith;
    return s.replace(s.find("%s"), 2, number);
}

// The depth limit counts objects and arrays alike: Nested(63) gives 2 + 63 * 2 = 128 levels and
// parses. In the 20000 case the opening takes 13 characters and a link 27, so the first brace too
// deep is at 13 + 63 * 27 + 1 = column 1715. The float cases sit on either side of the largest
// float, about 3.4028e38. The case names become test names, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, JsonParseTest,
    ::testing::Values(
        JsonCase{"OverflowsADouble", Box("1e400"),
                 "S.json:4:42: object \"Cars/Sedan\", component Vehicle, field \"motorTorque\": number 1e400 is out of range"},
        JsonCase{"OverflowsADoubleNegative", Box("-1e400"), "S.json:4:42: object \"Cars/Sedan\""},
        JsonCase{"OverflowsAFloat", Box("3.5e38"), "field \"motorTorque\": number 3.5e38 is out of range"},
        JsonCase{"OverflowsAnInt64", Box("18446744073709551615"), "field \"motorTorque\": number 18446744073709551615"},
        JsonCase{"InsideAVector", R"({"objects": [{"name": "A", "position": [0, 1e999, 0]}]})",
                 "S.json:1:44: object \"A\", field \"position\""},
        JsonCase{"LargestFloat", Box("3.4e38"), nullptr},
        JsonCase{"SmallestFloatGoesToZero", Box("1e-400"), nullptr},
        JsonCase{"NestedTwentyThousandDeep", Nested(20000), "S.json:1:1715: object \"n/n/n"},
        JsonCase{"NestedTooDeepSaysSo", Nested(200), "nested deeper than 128 levels"},
        JsonCase{"NestedAsDeepAsAllowed", Nested(63), nullptr},
        JsonCase{"SyntaxErrorKeepsItsPlace", "{\"objects\": [\n  {\"name\": \"A\",,}]}", "S.json:2:16: object \"A\""}),
    [](const ::testing::TestParamInfo<JsonCase>& c) { return std::string(c.param.name); });

}  // namespace
