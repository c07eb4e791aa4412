// Mutated scene and template files through the loader: parsing, templates and building, then
// two frames of the scene. Every refusal must be a SceneError (which names file, object and
// field); anything else thrown, and any crash or hang, is a fault.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/SceneError.h"
#include "tests/fuzz/Mutator.h"
#include "tests/support/TestApp.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Nested(int depth) {
    std::string s = "{\"objects\": [";
    for (int i = 0; i < depth; ++i) s += "{\"name\": \"n\", \"children\": [";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
}

// Inputs that once crashed or hung the game, and small real files.
std::vector<std::string> SceneSeeds() {
    std::vector<std::string> seeds = {
        R"({"objects": [{"name": "Box", "components": [{"type": "BoxCollider", "size": [1, 1e400, 1]}]}]})",
        R"({"settings": {"fixedDeltaTime": 1e-400}, "objects": [{"name": "A", "position": [1e39, 0, -1e39]}]})",
        Nested(20000),
        R"({"objects": [
            {"name": "Navigation", "components": [{"type": "NavMeshSurface"}]},
            {"name": "Ground", "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
            {"name": "FarWall", "position": [2147483648, 0, 0], "components": [{"type": "BoxCollider"}]}]})",
        R"({"objects": [
            {"name": "Navigation", "components": [{"type": "NavMeshSurface", "cellSize": 0.4}]},
            {"name": "Ground", "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
            {"name": "FarWall", "position": [0, 0, 30000000], "components": [{"type": "BoxCollider"}]}]})",
    };
    for (const char* scene : {"Intro", "About"})
        seeds.push_back(Read(fs::path(SCRAPRUN_ASSETS) / "scenes" / (std::string(scene) + ".json")));
    return seeds;
}

std::vector<std::string> TemplateSeeds() {
    std::vector<std::string> seeds = {
        R"({"name": "T", "components": [{"type": "BoxCollider", "center": [0, 1e400, 0]}]})",
        R"({"name": "T", "children": [{"template": "props/Rock"}, {"name": "U", "scale": [1e38, 1e38, 1e38]}]})",
    };
    for (const char* name : {"props/Rock", "props/Sign", "pickups/Capsule", "level/Finish", "enemies/Explosion"})
        seeds.push_back(Read(fs::path(SCRAPRUN_ASSETS) / "templates" / (std::string(name) + ".json")));
    return seeds;
}

const std::vector<std::string> JsonTokens = {
    "{", "}", "[", "]", ",", ":", "\"", "null", "true", "false", "0", "-0", "1e400", "-1e400", "1e39",
    "2147483648", "18446744073709551616", "-2147483649", "1e-400", "0.5", "NaN", "\"name\": ",
    "\"children\": [", "\"components\": [", "\"template\": \"props/Rock\"", "\"template\": \"f0\"",
    "\"type\": \"BoxCollider\"", "\"type\": \"NavMeshSurface\"", "\"set\": {", "\"position\": [",
    "\"scale\": [0, 0, 0]", "\\u0000", "\xff", "\"\\ud800\""};

// A game data folder of its own: the fuzzed files at the top, the game's templates beside them.
class FuzzAssets {
public:
    FuzzAssets() {
        fs::create_directories(_dir.Path() / "scenes");
        fs::create_directories(_dir.Path() / "templates");
        const fs::path game(SCRAPRUN_ASSETS);
        for (const auto& entry : fs::directory_iterator(game))
            if (entry.is_directory() && entry.path().filename() != "scenes" && entry.path().filename() != "templates")
                fs::create_directory_symlink(entry.path(), _dir.Path() / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(game / "templates"))
            if (entry.is_directory())
                fs::create_directory_symlink(entry.path(), _dir.Path() / "templates" / entry.path().filename());
    }
    std::string Root() const { return _dir.Path().string(); }
    void Write(const std::string& relative, const std::string& text) const {
        std::ofstream(_dir.Path() / relative, std::ios::binary) << text;
    }

private:
    test::TempDir _dir;
};

struct Outcome {
    bool loaded = false;
    std::string thrown;   // what was thrown other than a SceneError
};

// Builds scene "Fuzz" and, when it loads, runs it for two frames.
Outcome LoadAndRun(test::TestApp& app) {
    Outcome outcome;
    try {
        app.Scenes().Activate(app.Scenes().Build("Fuzz"));
        outcome.loaded = true;
        app.RunFrames(2);
        app.OpenEmpty();   // the next case starts from nothing
    } catch (const engine::SceneError&) {
    } catch (const std::exception& e) {
        outcome.thrown = e.what();
    }
    return outcome;
}

void RunCases(int cases, bool templates) {
    const std::uint32_t seed = RunSeed();
    SCOPED_TRACE("SCRAPRUN_FUZZ_SEED=" + std::to_string(seed));
    const std::vector<std::string> seeds = templates ? TemplateSeeds() : SceneSeeds();
    Mutator mutator(seed, JsonTokens);
    FuzzAssets assets;
    test::TestApp app(assets.Root());
    int refused = 0;
    for (int i = 0; i < cases; ++i) {
        // The first cases are the seeds themselves.
        const std::string& base = seeds[static_cast<std::size_t>(i) % seeds.size()];
        const std::string input = i < static_cast<int>(seeds.size()) ? base : mutator.Mutate(base);
        if (templates) {
            // A new name each case: the library keeps what it parsed once.
            const std::string name = "f" + std::to_string(i);
            assets.Write("templates/" + name + ".json", input);
            assets.Write("scenes/Fuzz.json", R"({"objects": [{"template": ")" + name + R"("}]})");
        } else {
            assets.Write("scenes/Fuzz.json", input);
        }
        const Outcome outcome = LoadAndRun(app);
        const std::string& thrown = outcome.thrown;
        if (!thrown.empty()) {
            const std::string kept = (fs::temp_directory_path() / ("fuzz-case-" + std::to_string(seed) + "-" + std::to_string(i) + ".json")).string();
            std::ofstream(kept, std::ios::binary) << input;
            ADD_FAILURE() << "case " << i << " threw something other than a SceneError: " << thrown << " (input kept in " << kept << ")";
        }
        if (!outcome.loaded) ++refused;
    }
    std::cout << (templates ? "FuzzTemplate: " : "FuzzScene: ") << cases << " cases, " << refused << " refused\n";
}

TEST(Fuzz, SceneFiles) { RunCases(CaseCount(1500), false); }
TEST(Fuzz, TemplateFiles) { RunCases(CaseCount(1500), true); }

}  // namespace
}  // namespace fuzz
