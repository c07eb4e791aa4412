#pragma once
// Command-line flags of the game.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool headless = false;
    double dt = 1.0 / 60.0;                 // s per frame when headless
    std::optional<double> seconds;          // stop after this much app time
    std::optional<long long> frames;        // stop after this many frames
    std::string scene = "Intro";
    std::optional<std::string> prefsPath;
    std::optional<std::string> scriptPath;
    std::optional<std::string> screenshotPath;
    std::optional<long long> screenshotFrame;  // default: after the last frame
    std::optional<std::string> car;         // Vehicles name for the proving ground and levels
    std::optional<std::string> assetsPath;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool checkScenes = false;               // load every scene and template, report, exit
};

// Parses argv; on a bad flag returns nullopt and writes why to `err`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::ostream& err);
void PrintHelp(std::ostream& out);

}  // namespace app
