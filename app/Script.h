#pragma once
// Scripted runs: a text file of timed steps, one per line ('#' at the start of a word
// begins a comment).
//
//   wait 2.5                  seconds of app time (unscaled, so waits run on while paused)
//   wait 10 frames
//   key down Space            key up Space        (names: Left Right Up Down W A S D Q E R F
//                                                  C Space Escape Return Tab F11 ...)
//   pointer down 640 360      pointer drag 700 360      pointer up 700 360
//                             (screen pixels from the bottom-left; "finger N" picks a finger)
//   press Canvas/Gas          pointer down at the centre of a named UI object
//   drag Canvas/Wheel 60 -20  move that finger to the object's centre plus an offset
//   release Canvas/Gas        pointer up where that finger is
//   expect scene Menu
//   expect saved int Motor = 5          (also float, string; operators = != < <= > >= ~)
//   expect field Cars/Sedan#Vehicle.currentGear >= 2
//   set saved string SteeringType Button   (also int, float: stored as a settings screen would)
//   load scene ProvingGround  replaces the scene at the end of the frame (settings read at
//                             creation then apply)
//   screenshot shot.png
//   log any text
//
// A failed expectation stops the run; the message names the script line. So does a run cut
// short by --seconds or --frames before the last step.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/App.h"

namespace app {

struct ScriptStep {
    int line = 0;
    std::vector<std::string> words;
};

// What a script needs from the running game beyond the App.
struct ScriptHost {
    std::function<bool(const std::string& objectPath, glm::vec2& screenPoint)> uiPoint;
    std::function<bool(const std::string& path, std::string& error)> screenshot;
};

// Reads "Path#Component.field" from the live scene into `out`; on failure `out` says why.
bool ReadField(engine::App& app, const std::string& target, std::string& out);

class Script {
public:
    // Parses the file; on an unknown step returns nullopt with `error` naming the line.
    static std::optional<Script> Load(const std::string& path, std::string& error);
    static std::optional<Script> Parse(const std::string& text, const std::string& name, std::string& error);

    // Runs the steps due before the next frame. False when a step failed (see Error()).
    bool Advance(engine::App& app, const ScriptHost& host);
    bool Finished() const { return _next >= _steps.size(); }
    const std::string& Error() const { return _error; }
    // For a run that ended before the script did: names the step it stopped at.
    std::string CutShortMessage(const std::string& cause) const;

private:
    bool Run(const ScriptStep& step, engine::App& app, const ScriptHost& host);
    bool Fail(const ScriptStep& step, const std::string& message);

    std::string _name;
    std::vector<ScriptStep> _steps;
    size_t _next = 0;
    bool _waiting = false;
    double _waitUntil = 0.0;
    unsigned long long _waitFrame = 0;
    bool _waitFrames = false;
    std::string _error;
    std::vector<std::pair<int, glm::vec2>> _fingers;  // last position of each finger used
};

}  // namespace app
