/*
 * Reads a script of timed inputs and checks and plays it against the running game. Parse() turns
 * the text into word lists tagged with their line number and refuses unknown verbs, short steps
 * and bad waits before anything runs. Advance() carries out the steps in order until one has to
 * wait, keeping its place in _next between calls, and Run() does the work of the verbs other than
 * wait. Steps between two waits therefore happen in the same call, before the same frame. The
 * first step to fail leaves its message in _error.
 */
#include "app/Script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/EnumNames.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/FieldProbe.h"
#include "engine/scene/SceneManager.h"

namespace app {

namespace {

// The names are case-sensitive, and the table is built once, on first use.
const std::map<std::string, engine::Key>& KeyNames() {
    using engine::Key;
    static const std::map<std::string, Key> names = {
        {"Left", Key::Left}, {"Right", Key::Right}, {"Up", Key::Up}, {"Down", Key::Down},
        {"W", Key::W}, {"A", Key::A}, {"S", Key::S}, {"D", Key::D}, {"Q", Key::Q}, {"E", Key::E},
        {"R", Key::R}, {"F", Key::F}, {"C", Key::C}, {"Space", Key::Space}, {"Escape", Key::Escape},
        {"Return", Key::Return}, {"Tab", Key::Tab}, {"LeftShift", Key::LeftShift},
        {"Backspace", Key::Backspace}, {"F1", Key::F1}, {"F2", Key::F2}, {"F3", Key::F3},
        {"F4", Key::F4}, {"F10", Key::F10}, {"F11", Key::F11}, {"F12", Key::F12}};
    return names;
}

// True only if the whole text is a number. "12abc" returns false but leaves 12 in out, so out is
// meaningful only on true. stod also reads "inf" and "nan"; callers that cannot use them test for
// them.
bool ToDouble(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

// Screen coordinates: a number that can be drawn.
bool ToFinite(const std::string& s, double& out) {
    return ToDouble(s, out) && std::isfinite(out) && std::fabs(out) < 1e9;
}

// Longest waits a script may ask for: anything longer is a typo that would hang the run.
constexpr double MaxWaitSeconds = 86400.0;
constexpr double MaxWaitFrames = 10'000'000.0;

// Why "wait N" or "wait N frames" cannot run, or empty.
std::string CheckWait(const std::vector<std::string>& w) {
    const bool frames = w.size() == 3 && w[2] == "frames";
    if (w.size() > 3 || (w.size() == 3 && !frames)) return "write wait N (seconds) or wait N frames";
    double amount = 0.0;
    // w[1] must exist; Parse() makes sure of that with its minimum of two words for wait.
    if (!ToDouble(w[1], amount) || !std::isfinite(amount) || amount < 0.0)
        return "wait needs a number of seconds or frames, 0 or more; got \"" + w[1] + "\"";
    // "wait 1.5" is fine as seconds, but "wait 1.5 frames" stops here, so Advance() can turn the
    // amount into a frame count without losing a fraction.
    if (frames && amount != std::floor(amount)) return "wait " + w[1] + " frames: frames are whole";
    if (amount > (frames ? MaxWaitFrames : MaxWaitSeconds))
        return "wait " + w[1] + (frames ? " frames is more than 10000000 frames" : " is more than a day");
    return {};
}

// Compares `actual` with `expected` by `op`; numbers numerically, anything else as text.
bool Compare(const std::string& actual, const std::string& op, const std::string& expected) {
    double a, e;
    // Both sides must be numbers to compare as numbers: "1" equals "1.0", while "on" and "1" are
    // compared as text.
    const bool numeric = ToDouble(actual, a) && ToDouble(expected, e);
    if (op == "=") return numeric ? a == e : actual == expected;
    if (op == "!=") return numeric ? a != e : actual != expected;
    // Text has no order here, so the remaining operators fail on it. A missing saved key, which
    // arrives as "(missing)", thus fails <, > and ~, but passes != against a number.
    if (!numeric) return false;
    if (op == "<") return a < e;
    if (op == "<=") return a <= e;
    if (op == ">") return a > e;
    if (op == ">=") return a >= e;
    // The tolerance is 1% of the expected value and at least 0.0001: 198 to 202 pass for 200, and
    // for 0 only values within 0.0001 do.
    if (op == "~") return std::fabs(a - e) <= std::max(1e-4, std::fabs(e) * 0.01);
    return false;
}

// Keep this list in step with Compare(): an operator missing here would be taken for the expected
// value, and one missing there would never hold.
bool IsOperator(const std::string& s) {
    return s == "=" || s == "!=" || s == "<" || s == "<=" || s == ">" || s == ">=" || s == "~";
}

// Splits "... finger N" off the end of a step.
int TakeFinger(std::vector<std::string>& w) {
    // "press Gas finger 2" becomes "press Gas" and returns 2; a step without the ending uses
    // finger 0, and so does an id that is not a number. The clamp keeps the cast to int in range.
    if (w.size() >= 2 && w[w.size() - 2] == "finger") {
        const long id = std::strtol(w.back().c_str(), nullptr, 10);   // saturates, unlike atoi
        w.resize(w.size() - 2);
        return static_cast<int>(std::clamp(id, -1000L, 1000L));
    }
    return 0;
}


}  // namespace

// out carries the value on true and the reason on false, which callers hand straight to Fail().
bool ReadField(engine::App& app, const std::string& target, std::string& out) {
    const auto hash = target.find('#');
    // The dot is looked for from the '#' on, so object paths may contain dots: "A.b#C.d" splits
    // into path "A.b", type "C" and field "d".
    const auto dot = target.find('.', hash == std::string::npos ? 0 : hash);
    if (hash == std::string::npos || dot == std::string::npos) {
        out = "write the field as Path#Component.field";
        return false;
    }
    const std::string path = target.substr(0, hash);
    const std::string type = target.substr(hash + 1, dot - hash - 1);
    const std::string field = target.substr(dot + 1);
    engine::Scene* scene = app.scenes ? app.scenes->Active() : nullptr;
    engine::SceneObject* o = scene ? scene->Find(path) : nullptr;
    if (!o) {
        out = "no object \"" + path + "\" in the scene";
        return false;
    }
    for (const auto& comp : o->Components()) {
        // The first component of the named type decides; a second one of the same type is not
        // looked at.
        if (comp->TypeName() != type) continue;
        if (auto value = engine::FieldAsText(*comp, field)) {
            out = *value;
            return true;
        }
        out = type + " has no field \"" + field + "\"";
        return false;
    }
    out = "object \"" + path + "\" has no " + type;
    return false;
}

std::optional<Script> Script::Load(const std::string& path, std::string& error) {
    std::error_code ec;
    // On Linux a folder can be opened as a stream and would then read as an empty script. A path
    // that does not exist is simply no folder here and fails at the open below.
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": is a folder, not a script";
        return std::nullopt;
    }
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path, error);
}

// name appears only in messages, so a script can also be parsed from text that never was a file.
std::optional<Script> Script::Parse(const std::string& text, const std::string& name, std::string& error) {
    Script script;
    script._name = name;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // The counts include the verb. "set saved int coins 5" has five words, and Run() reads up to
    // w[4] for set without testing the size again.
    static const std::map<std::string, size_t> minimumWords = {
        {"wait", 2}, {"key", 3}, {"pointer", 4}, {"press", 2}, {"drag", 4}, {"release", 1},
        {"expect", 3}, {"screenshot", 2}, {"log", 1}, {"show", 2},
        {"set", 5}, {"load", 3}};
    while (std::getline(lines, line)) {
        // Blank and comment lines count too, so the numbers in messages match the file.
        ++number;
        // A comment starts with '#' at the start of a word ("Car#Vehicle.speed" is not one).
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
                // This holds for all verbs, so "log lap #2" prints only "lap".
                line.resize(i);
                break;
            }
        std::istringstream words(line);
        ScriptStep step{number, {}};
        // Splitting on whitespace also drops the '\r' of Windows line ends. Runs of spaces are
        // lost, so log and saved strings are later joined with single spaces.
        for (std::string w; words >> w;) step.words.push_back(w);
        if (step.words.empty()) continue;
        auto it = minimumWords.find(step.words[0]);
        if (it == minimumWords.end()) {
            error = name + ":" + std::to_string(number) + ": unknown step \"" + step.words[0] + "\"";
            return std::nullopt;
        }
        if (step.words.size() < it->second) {
            error = name + ":" + std::to_string(number) + ": \"" + step.words[0] + "\" needs more words";
            return std::nullopt;
        }
        // Checked at load, so a mistyped wait fails at once and not after minutes of play.
        if (step.words[0] == "wait") {
            if (std::string why = CheckWait(step.words); !why.empty()) {
                error = name + ":" + std::to_string(number) + ": " + why;
                return std::nullopt;
            }
        }
        script._steps.push_back(std::move(step));
    }
    return script;
}

// Returns false so that a step can store its message and fail in one statement.
bool Script::Fail(const ScriptStep& step, const std::string& message) {
    _error = _name + ":" + std::to_string(step.line) + ": " + message;
    return false;
}

std::string Script::CutShortMessage(const std::string& cause) const {
    // Must come before the lookup below: once all the steps are done, _next is one past the last.
    if (Finished()) return {};
    const ScriptStep& step = _steps[_next];
    return _name + ":" + std::to_string(step.line) + ": the run was cut short by " + cause +
           (_waiting ? " while this step waited" : " before this step");
}

// False means a step failed. True means either that a wait is still running or that all the steps
// are done; the caller tells them apart with Finished().
bool Script::Advance(engine::App& app, const ScriptHost& host) {
    while (_next < _steps.size()) {
        if (_waiting) {
            // "wait 3 frames" reached at frame count 10 sets _waitFrame to 13, so three frames run
            // before the script goes on. A wait of 0 is over within the same call.
            const bool over = _waitFrames ? app.time.frameCount >= _waitFrame
                                          : app.time.unscaledTime + 1e-9 >= _waitUntil;
            if (!over) return true;
            _waiting = false;
            ++_next;
            continue;
        }
        const ScriptStep& step = _steps[_next];
        if (step.words[0] == "wait") {
            double amount;
            if (std::string why = CheckWait(step.words); !why.empty()) return Fail(step, why);
            // The result can be ignored, because CheckWait() has just accepted the same word.
            ToDouble(step.words[1], amount);
            _waiting = true;
            _waitFrames = step.words.size() >= 3 && step.words[2] == "frames";
            // A wait counts from the moment it is reached, so overshoot adds up. With frames of
            // 0.3 s, "wait 1" begun at 2.0 ends at 3.2, and a second one runs from there.
            if (_waitFrames) _waitFrame = app.time.frameCount + static_cast<unsigned long long>(amount);
            else _waitUntil = app.time.unscaledTime + amount;
            continue;
        }
        // On failure _next stays on this step, so the script does not move past it.
        if (!Run(step, app, host)) return false;
        ++_next;
    }
    return true;
}

bool Script::Run(const ScriptStep& s, engine::App& app, const ScriptHost& host) {
    // A copy, because TakeFinger() shortens the list and the stored step has to stay as parsed.
    // verb points into the copy and stays valid, since words are only cut from the end.
    std::vector<std::string> w = s.words;
    const std::string& verb = w[0];
    // app.input must be set; unlike the scenes and the save store it is not tested for null.
    engine::Input& input = *app.input;
    // _fingers remembers where each finger last was, so release can lift it there. The returned
    // pointer is good only until the next emplace_back.
    auto fingerAt = [this](int id) -> glm::vec2* {
        for (auto& [f, p] : _fingers)
            if (f == id) return &p;
        return nullptr;
    };
    auto setFinger = [&](int id, glm::vec2 p) {
        if (glm::vec2* at = fingerAt(id)) *at = p;
        else _fingers.emplace_back(id, p);
    };
    auto uiPoint = [&](const std::string& path, glm::vec2& out) {
        return host.uiPoint && host.uiPoint(path, out);
    };

    if (verb == "log") {
        std::string text;
        for (size_t i = 1; i < w.size(); ++i) text += (i > 1 ? " " : "") + w[i];
        if (app.log) *app.log << "script: " << text << "\n";
        return true;
    }
    if (verb == "key") {
        auto it = KeyNames().find(w[2]);
        if (it == KeyNames().end()) return Fail(s, "unknown key \"" + w[2] + "\"");
        if (w[1] != "down" && w[1] != "up") return Fail(s, "key down or key up");
        input.SetKey(it->second, w[1] == "down");
        return true;
    }
    if (verb == "pointer") {
        const int id = TakeFinger(w);
        double x, y;
        // The size is tested again because the finger words are gone by now: "pointer down 5
        // finger 1" has five words for Parse() but only three here.
        if (w.size() < 4 || !ToFinite(w[2], x) || !ToFinite(w[3], y)) return Fail(s, "pointer needs x and y");
        const glm::vec2 p(static_cast<float>(x), static_cast<float>(y));
        if (w[1] == "down") input.PointerDown(id, p);
        else if (w[1] == "drag") input.PointerMove(id, p);
        else if (w[1] == "up") input.PointerUp(id, p);
        else return Fail(s, "pointer down, drag or up");
        setFinger(id, p);
        return true;
    }
    if (verb == "press") {
        const int id = TakeFinger(w);
        glm::vec2 p;
        if (!uiPoint(w[1], p)) return Fail(s, "no UI object \"" + w[1] + "\" on screen");
        // This only puts the finger down; a later release step lifts it, so a wait between the two
        // makes a long press.
        input.PointerDown(id, p);
        setFinger(id, p);
        return true;
    }
    if (verb == "drag") {
        const int id = TakeFinger(w);
        glm::vec2 p;
        double dx, dy;
        if (w.size() < 4 || !ToFinite(w[2], dx) || !ToFinite(w[3], dy)) return Fail(s, "drag needs an object and dx dy");
        if (!uiPoint(w[1], p)) return Fail(s, "no UI object \"" + w[1] + "\" on screen");
        // The offset starts from the object's own point, not from the finger's last place. Two
        // "drag Stick 50 0" steps in a row end at the same spot if the object has not moved.
        p += glm::vec2(static_cast<float>(dx), static_cast<float>(dy));
        input.PointerMove(id, p);
        setFinger(id, p);
        return true;
    }
    if (verb == "release") {
        const int id = TakeFinger(w);
        glm::vec2 p(0.0f);
        // A remembered place wins over a named object, which serves only a finger that has none
        // yet. With neither, the finger goes up at (0, 0).
        if (glm::vec2* at = fingerAt(id)) p = *at;
        else if (w.size() >= 2 && !uiPoint(w[1], p)) return Fail(s, "no UI object \"" + w[1] + "\" on screen");
        input.PointerUp(id, p);
        return true;
    }
    if (verb == "set") {
        // set saved <int|float|string> <key> <value>: as a settings screen would store it
        if (w[1] != "saved") return Fail(s, "set saved <kind> <key> <value>");
        if (!app.prefs) return Fail(s, "no save store");
        const std::string& kind = w[2];
        const std::string& key = w[3];
        if (kind == "string") {
            std::string value = w[4];
            for (size_t i = 5; i < w.size(); ++i) value += " " + w[i];
            app.prefs->SetString(key, value);
            return true;
        }
        double value;
        if (!ToDouble(w[4], value)) return Fail(s, "\"" + w[4] + "\" is not a number");
        if (kind == "int") {
            // Tested before the cast, because converting an out-of-range double to int is
            // undefined. "5.0" is stored as 5, while "5.5", "nan" and "3000000000" are refused;
            // NaN fails the first test, as it never equals itself.
            if (value != std::floor(value) || value < -2147483648.0 || value > 2147483647.0)
                return Fail(s, "\"" + w[4] + "\" is not an int");
            app.prefs->SetInt(key, static_cast<int>(value));
        } else if (kind == "float") {
            app.prefs->SetFloat(key, static_cast<float>(value));
        } else {
            return Fail(s, "saved values are int, float or string");
        }
        return true;
    }
    if (verb == "load") {
        // load scene NAME: replaces the scene at the end of this frame, so settings read at
        // creation take effect
        if (w[1] != "scene") return Fail(s, "load scene <name>");
        // A mistyped name fails at this step, with its line number, and not later at the scene
        // change.
        if (!app.scenes || !app.scenes->Exists(w[2])) return Fail(s, "no scene \"" + w[2] + "\"");
        // The old scene stays active until then, so an "expect scene" for the new one needs a
        // "wait 1 frames" in between.
        app.scenes->LoadScene(w[2]);
        return true;
    }
    if (verb == "screenshot") {
        std::string error;
        if (!host.screenshot || !host.screenshot(w[1], error)) return Fail(s, "screenshot failed: " + error);
        return true;
    }
    if (verb == "show") {
        // show Path#Component.field ...: prints the values, for finding out what to expect
        std::string line = "show t=" + std::to_string(app.time.time);
        for (size_t i = 1; i < w.size(); ++i) {
            std::string value;
            if (!ReadField(app, w[i], value)) return Fail(s, value);
            // The label is the part after the last dot: "Car#Vehicle.speed" prints as "speed=" and
            // the value.
            line += " " + w[i].substr(w[i].rfind('.') + 1) + "=" + value;
        }
        if (app.log) *app.log << line << "\n";
        return true;
    }
    if (verb == "expect") {
        if (w[1] == "scene") {
            engine::Scene* scene = app.scenes ? app.scenes->Active() : nullptr;
            const std::string name = scene ? scene->Name() : "(none)";
            if (name != w[2]) return Fail(s, "expected scene " + w[2] + ", found " + name);
            return true;
        }
        if (w[1] == "saved") {
            // expect saved <int|float|string> <key> [op] <value>
            if (w.size() < 5) return Fail(s, "expect saved <kind> <key> [op] <value>");
            const std::string& kind = w[2];
            const std::string& key = w[3];
            std::string op = "=";
            std::string expected = w[4];
            // The operator may be left out, which means "=". It counts as one only if a value
            // follows, so "expect saved string sign ~" looks for the text "~" itself.
            if (IsOperator(w[4]) && w.size() >= 6) {
                op = w[4];
                expected = w[5];
            }
            if (!app.prefs) return Fail(s, "no save store");
            std::string actual;
            // Tested before the getters, so an absent key is reported as such and not as a default
            // value.
            if (!app.prefs->HasKey(key)) actual = "(missing)";
            else if (kind == "int") actual = std::to_string(app.prefs->GetInt(key));
            else if (kind == "float") {
                std::ostringstream o;
                // Nine digits are enough for a float to read back unchanged; the default six would
                // print 16777216 as 1.67772e+07. A saved 0.1 then reads 0.100000001, so compare
                // fractions with ~ and not with =.
                o.precision(9);
                o << app.prefs->GetFloat(key);
                actual = o.str();
            } else if (kind == "string") actual = app.prefs->GetString(key);
            else return Fail(s, "saved values are int, float or string");
            if (!Compare(actual, op, expected))
                return Fail(s, "expected saved " + key + " " + op + " " + expected + ", found " + actual);
            return true;
        }
        if (w[1] == "field") {
            // expect field Path#Component.field [op] value
            if (w.size() < 4) return Fail(s, "expect field Path#Component.field [op] value");
            std::string op = "=";
            std::string expected = w[3];
            if (IsOperator(w[3]) && w.size() >= 5) {
                op = w[3];
                expected = w[4];
            }
            std::string actual;
            if (!ReadField(app, w[2], actual)) return Fail(s, actual);
            if (!Compare(actual, op, expected))
                return Fail(s, "expected " + w[2] + " " + op + " " + expected + ", found " + actual);
            return true;
        }
        return Fail(s, "expect scene, saved or field");
    }
    // wait never gets here, as Advance() handles it. A new verb needs both an entry in Parse()'s
    // table and a branch above, or it ends up on this line.
    return Fail(s, "unknown step \"" + verb + "\"");
}

}  // namespace app
