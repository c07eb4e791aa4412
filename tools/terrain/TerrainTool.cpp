// scraprun-terrain: answers height questions about one Terrain with the engine's own code, so
// the content generators put things on the ground the game will build, to the last bit.
//
// Reads lines on stdin, answers each on stdout with one line:
//   terrain {JSON}   the Terrain component's fields, as in a scene file  -> "ok"
//   h X Z            ground height at terrain-local (X, Z), as the game samples it
//   r X Z            the road's level at (X, Z): the height the road would have there
//   s I J            the heightfield sample at column I, row J
//   edge             the lowest sample on the terrain's border
// A bad line answers "error: <reason>" and the tool carries on.

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/scene/Reflect.h"
#include "engine/terrain/Terrain.h"

namespace {

using nlohmann::json;

// Sets a component's plain fields from a JSON object through its Reflect declaration, so a
// field added to Terrain is understood here without a change.
class JsonFields final : public engine::FieldVisitor {
public:
    explicit JsonFields(json j) : _j(std::move(j)) {}

    void Value(std::string_view n, bool& v, const engine::FieldInfo&) override { Read(n, v); }
    void Value(std::string_view n, int& v, const engine::FieldInfo&) override { Read(n, v); }
    void Value(std::string_view n, float& v, const engine::FieldInfo&) override { Read(n, v); }
    void Value(std::string_view n, std::string& v, const engine::FieldInfo&) override { Read(n, v); }
    void Value(std::string_view n, glm::vec2& v, const engine::FieldInfo&) override { ReadVec(n, &v.x, 2); }
    void Value(std::string_view n, glm::vec3& v, const engine::FieldInfo&) override { ReadVec(n, &v.x, 3); }
    void Value(std::string_view n, glm::vec4& v, const engine::FieldInfo&) override { ReadVec(n, &v.x, 4); }
    void EnumValue(std::string_view n, int&, const engine::EnumDesc&, const engine::FieldInfo&) override {
        Unsupported(n);
    }
    void Reference(std::string_view n, engine::RefField&, const engine::FieldInfo&) override { Unsupported(n); }
    void List(std::string_view n, engine::ListField& list, const engine::FieldInfo&) override {
        const json* a = Find(n);
        if (!a) return;
        if (!a->is_array()) throw std::runtime_error(std::string(n) + " is not a list");
        list.Resize(a->size());
        for (size_t i = 0; i < a->size(); ++i) {
            JsonFields element(json::object({{"item", (*a)[i]}}));
            list.VisitElement(i, element, "item");
        }
    }
    void Group(std::string_view n, const std::function<void(FieldVisitor&)>& fields,
               const engine::FieldInfo&) override {
        if (const json* g = Find(n)) {
            JsonFields inner(*g);
            fields(inner);
        }
    }

private:
    const json* Find(std::string_view n) const {
        auto it = _j.find(std::string(n));
        return it == _j.end() ? nullptr : &*it;
    }
    template <class T>
    void Read(std::string_view n, T& v) {
        if (const json* x = Find(n)) v = x->get<T>();
    }
    void ReadVec(std::string_view n, float* v, size_t count) {
        const json* x = Find(n);
        if (!x) return;
        if (!x->is_array() || x->size() != count)
            throw std::runtime_error(std::string(n) + " needs " + std::to_string(count) + " numbers");
        for (size_t i = 0; i < count; ++i) v[i] = (*x)[i].get<float>();
    }
    void Unsupported(std::string_view n) const {
        if (Find(n)) throw std::runtime_error(std::string(n) + " cannot be set here");
    }
    json _j;
};

// Shortest text that reads back as the same float.
std::string Number(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
    return buffer;
}

std::string Answer(const std::string& line, std::unique_ptr<engine::Terrain>& terrain) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    if (command == "terrain") {
        auto fresh = std::make_unique<engine::Terrain>();
        JsonFields fields(json::parse(line.substr(command.size())));
        fresh->Reflect(fields);
        terrain = std::move(fresh);
        return "ok";
    }
    if (!terrain) throw std::runtime_error("no terrain yet");
    if (command == "h" || command == "r") {
        float x = 0.0f, z = 0.0f;
        if (!(in >> x >> z)) throw std::runtime_error("needs X Z");
        return Number(command == "h" ? terrain->HeightAtLocal(x, z) : terrain->RoadLevelAt(x, z));
    }
    const engine::HeightfieldShape& shape = terrain->Heights();
    if (command == "s") {
        int i = 0, j = 0;
        if (!(in >> i >> j) || i < 0 || j < 0 || i >= shape.columns || j >= shape.rows)
            throw std::runtime_error("needs I J inside the heightfield");
        return Number(shape.heights[static_cast<size_t>(j) * shape.columns + i]);
    }
    if (command == "edge") {
        float low = std::numeric_limits<float>::infinity();
        for (int j = 0; j < shape.rows; ++j)
            for (int i = 0; i < shape.columns; ++i)
                if (i == 0 || j == 0 || i == shape.columns - 1 || j == shape.rows - 1)
                    low = std::min(low, shape.heights[static_cast<size_t>(j) * shape.columns + i]);
        return Number(low);
    }
    throw std::runtime_error("unknown command \"" + command + "\"");
}

}  // namespace

int main() {
    std::ios::sync_with_stdio(false);
    std::unique_ptr<engine::Terrain> terrain;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.empty()) continue;
        std::string reply;
        try {
            reply = Answer(line, terrain);
        } catch (const std::exception& e) {
            reply = std::string("error: ") + e.what();
        }
        std::cout << reply << '\n' << std::flush;
    }
    return 0;
}
