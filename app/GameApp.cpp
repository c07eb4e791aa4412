#include "app/GameApp.h"

#include <chrono>
#include <thread>

#include "app/Game.h"

namespace app {

int Run(const Options& options, std::ostream& log) {
    int exitCode = 0;
    std::unique_ptr<Game> game = Game::Start(options, log, exitCode);
    if (!game) return exitCode;
    while (game->Frame()) {
        // Pace to the frame-rate target when the display does not (no vsync).
        if (const double wait = game->SecondsToNextFrame(); wait > 0.0)
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    return game->Finish();
}

}  // namespace app
