/*
 * Turns the argument list into an Options value in one pass from left to right. A flag that takes
 * a value pulls in the next argument through a shared lambda that also moves the index on, and
 * numbers count only if their whole text is used up. A bad flag ends the parse at once with a
 * message, so the caller never receives half-filled options. Rules that tie two flags together are
 * tested after the loop, so flag order does not matter to them. A repeated value flag keeps its
 * last value.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <ostream>

#include "engine/scene/SceneManager.h"

namespace app {

namespace {

// Floating types go through stod, which also accepts leading spaces, "inf" and "nan", so callers
// must check the range themselves. Integers go through from_chars, which refuses leading spaces
// and a plus sign and reports overflow in ec.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        try {
            size_t used = 0;
            out = static_cast<T>(std::stod(text, &used));
            // used is where stod stopped: "0.5s" gives 3 of 4 characters and is refused.
            return used == text.size();
        } catch (...) {
            // stod throws on text that does not begin with a number, empty text included, and on
            // values out of range.
            return false;
        }
    } else {
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && p == text.data() + text.size();
    }
}

// Frame times shorter than this vanish in the float clock. Unit: s.
constexpr double MinDt = 1e-4;

// A flag's value as quoted back: long ones cut short.
std::string Shown(const std::string& v) { return v.size() > 60 ? v.substr(0, 60) + "..." : v; }

}  // namespace

// This text is kept by hand beside ParseOptions() and the defaults in Options, so a new flag or
// default has to be changed here as well.
void PrintHelp(std::ostream& out) {
    out << "Scrap Run - off-road driving with zombies, aliens and robots\n"
           "\n"
           "usage: scraprun [flags]\n"
           "  --headless            no window and no sound device; fixed frame time\n"
           "  --dt S                frame time in seconds when headless (default 0.016667)\n"
           "  --seconds S           stop after S seconds of app time\n"
           "  --frames N            stop after N frames\n"
           "  --scene NAME          start in scene NAME instead of Intro\n"
           "  --car NAME            car to drive (Hatchback, Sedan, Pickup, Bugee, Military6X6,\n"
           "                        Fustang, KnightRider)\n"
           "  --prefs FILE          use FILE as the save file (also SCRAPRUN_PREFS)\n"
           "  --script FILE         play a script of timed inputs and checks\n"
           "  --screenshot FILE     write a PNG of the screen after the last frame\n"
           "  --screenshot-frame N  ... after frame N instead\n"
           "  --size WxH            window size (default 1280x720)\n"
           "  --fullscreen          start fullscreen (F11 toggles)\n"
           "  --assets DIR          game data folder (also SCRAPRUN_ASSETS)\n"
           "  --check-scenes        load every scene, report problems, exit\n"
           "  --help                this list\n";
}

// args must not contain the program name: the first element is already read as a flag.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::ostream& err) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // i is captured by reference, so taking a value also makes the loop skip it. The next
        // argument is taken whatever it looks like: "--prefs --headless" names a save file
        // "--headless".
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                err << "scraprun: " << a << " needs " << what << "\n";
                return std::nullopt;
            }
            return args[++i];
        };
        // Returns nullopt itself, so a branch can report the value and leave in one statement.
        auto bad = [&](const std::string& v, const char* wanted = nullptr) {
            err << "scraprun: " << a << ": \"" << Shown(v) << "\" is not valid";
            if (wanted) err << " (" << wanted << ")";
            err << "\n";
            return std::nullopt;
        };
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--check-scenes") o.checkScenes = true;
        else if (a == "--dt") {
            // Frames are timed in float: a shorter frame would add nothing to the clock.
            auto v = value("seconds"); if (!v) return std::nullopt;
            // Written as "not inside the range" so that NaN, which fails both comparisons, is
            // refused too.
            if (!ParseNumber(*v, o.dt) || !(o.dt >= MinDt && o.dt <= 1.0))
                return bad(*v, "seconds from 0.0001 to 1");
        } else if (a == "--seconds") {
            auto v = value("seconds"); if (!v) return std::nullopt;
            double s; if (!ParseNumber(*v, s) || !std::isfinite(s) || s < 0.0) return bad(*v, "seconds, 0 or more");
            o.seconds = s;
        } else if (a == "--frames") {
            auto v = value("a count"); if (!v) return std::nullopt;
            // 0 is allowed: the start scene is loaded, but the run stops before its first frame.
            long long n; if (!ParseNumber(*v, n) || n < 0) return bad(*v);
            o.frames = n;
        } else if (a == "--screenshot-frame") {
            auto v = value("a frame number"); if (!v) return std::nullopt;
            // Frames are numbered from 1 here, matching the count Game compares with after each
            // frame.
            long long n; if (!ParseNumber(*v, n) || n < 1) return bad(*v);
            o.screenshotFrame = n;
        } else if (a == "--size") {
            auto v = value("WxH"); if (!v) return std::nullopt;
            // The first 'x' splits the text: "1280x720" gives 1280 and 720, while "1280x720x2"
            // fails because "720x2" is not a whole number.
            const auto x = v->find('x');
            if (x == std::string::npos || !ParseNumber(v->substr(0, x), o.width) ||
                !ParseNumber(v->substr(x + 1), o.height) || o.width < 64 || o.height < 64)
                return bad(*v);
        } else if (a == "--scene") {
            auto v = value("a scene name"); if (!v) return std::nullopt;
            if (!engine::SceneManager::IsSceneName(*v)) return bad(*v, "letters, digits, _ and -, at most 100");
            o.scene = *v;
        }
        else if (a == "--prefs") { auto v = value("a file"); if (!v) return std::nullopt; o.prefsPath = *v; }
        else if (a == "--script") { auto v = value("a file"); if (!v) return std::nullopt; o.scriptPath = *v; }
        else if (a == "--screenshot") { auto v = value("a file"); if (!v) return std::nullopt; o.screenshotPath = *v; }
        else if (a == "--car") { auto v = value("a car name"); if (!v) return std::nullopt; o.car = *v; }
        else if (a == "--assets") { auto v = value("a folder"); if (!v) return std::nullopt; o.assetsPath = *v; }
        else {
            err << "scraprun: unknown flag \"" << a << "\" (try --help)\n";
            return std::nullopt;
        }
    }
    // Equal numbers are fine: --frames 10 with --screenshot-frame 10 takes the picture after the
    // last frame.
    if (o.screenshotFrame && o.frames && *o.screenshotFrame > *o.frames) {
        err << "scraprun: --screenshot-frame " << *o.screenshotFrame << " is past the last frame (--frames "
            << *o.frames << ")\n";
        return std::nullopt;
    }
    if (o.screenshotFrame && !o.screenshotPath) {
        err << "scraprun: --screenshot-frame needs --screenshot FILE\n";
        return std::nullopt;
    }
    return o;
}

}  // namespace app
