#pragma once
// The running game: services, the statics bound to them, the window's events, a script and
// the frame runner. The desktop loop calls Frame() until it says stop; a browser's animation
// callback calls it once per frame. Pacing to the frame-rate target is the caller's.

#include <chrono>
#include <iosfwd>
#include <memory>
#include <optional>

#include "app/FrameRunner.h"
#include "app/GameStatics.h"
#include "app/Options.h"
#include "app/Script.h"
#include "app/Services.h"

namespace engine {
class SdlInputPump;
}

namespace app {

class Game {
public:
    // Builds the services and opens the first scene. On failure returns nullptr and sets
    // `exitCode` (2 bad flags or no display, 3 the scene failed to load).
    static std::unique_ptr<Game> Start(const Options& options, std::ostream& log, int& exitCode);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Runs one frame. False once the run is over (quit, --frames/--seconds reached, a script
    // finished or failed, a scene failed to load); Finish() then gives the exit code.
    bool Frame();
    // Writes the end-of-run screenshot if asked for; returns the process exit code.
    int Finish();

    Services& GetServices() { return *_s; }
    // Seconds until the next frame is due at the platform's frame-rate target (0: now).
    double SecondsToNextFrame() const;

private:
    struct Key {};

public:
    Game(Key, const Options& options, std::ostream& log);

private:
    // The run stopped at --frames or --seconds: a script not at its end fails the run.
    void CutShort(const char* cause);

    Options _options;
    std::ostream& _log;
    std::unique_ptr<Services> _s;
    std::optional<GameStatics> _statics;
    std::optional<FrameRunner> _runner;
    std::unique_ptr<engine::SdlInputPump> _pump;
    std::optional<Script> _script;
    ScriptHost _host;
    std::chrono::steady_clock::time_point _last;
    long long _frame = 0;
    int _exitCode = 0;
    bool _over = false;
};

}  // namespace app
