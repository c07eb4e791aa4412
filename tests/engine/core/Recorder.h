/*
 * Turns lifecycle calls into text entries of the form "name.step", appended in the order they
 * happen. Several recorders can share one log, which makes the order between objects visible as
 * well as within one.
 */
#pragma once
// A behaviour that writes each lifecycle call into a shared log, for order checks.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace test {

struct CallLog {
    std::vector<std::string> calls;
    std::string Joined() const {
        std::string s;
        // The separator goes in only once there is text before it, so the result has no leading
        // space and can be compared directly.
        for (const auto& c : calls) s += (s.empty() ? "" : " ") + c;
        return s;
    }
};

class Recorder : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "Recorder";
    std::string_view TypeName() const override { return StaticTypeName; }
    Recorder(CallLog* log, std::string name) : _log(log), _name(std::move(name)) {}

    // The entry is written before the hook runs, so whatever the hook triggers appears after it in
    // the log.
    void EarlySetup() override { Note("early"); if (onEarly) onEarly(); }
    void Create() override { Note("create"); }
    void Frame() override { Note("frame"); if (onFrame) onFrame(); }
    void LateFrame() override { if (noteLate) Note("late"); }
    void FixedStep() override { Note("fixed"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }

    std::function<void()> onEarly;
    std::function<void()> onFrame;
    // Off by default, so tests that don't look at late steps need not list them.
    bool noteLate = false;

private:
    void Note(const char* what) { _log->calls.push_back(_name + "." + what); }
    // Borrowed and not owned; the test keeps the log and reads it.
    CallLog* _log;
    std::string _name;
};

}  // namespace test
