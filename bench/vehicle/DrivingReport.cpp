// Drives every car, un-upgraded, through scripted runs and prints what happened: ramp jumps,
// the rough patch, the wall, off-road across each level, the world's edge, handling on an open
// field and the chase camera. Writes the tables as Markdown (docs/driving.md) and the raw
// figures as "car,key,value" lines, so a later run can show them beside its own.
//
//   driving_report [--out FILE.md] [--csv FILE] [--before FILE] [--cars A,B] [--only PARTS]
//                  [--assets DIR]
//   PARTS: any of handling,ramp,course,offroad,edge,camera (comma separated)

#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "tests/support/DrivingCourse.h"
#include "tests/support/HandlingRuns.h"
#include "tests/support/WorldEdgeRuns.h"

namespace {

using Figures = std::map<std::string, std::map<std::string, std::string>>;  // car -> key -> value

// Formats one number as text. The format must hold exactly one conversion that takes a double, and
// the result is cut to the 63 characters that fit in the buffer beside its terminator. Wording
// around the number may go in the format too, as in " at %.0f m".
std::string Fmt(const char* f, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}
// A negative time stands for a speed the car did not reach in the run, so it is printed as a word
// and not as a number.
std::string Seconds(float s) { return s < 0.0f ? "never" : Fmt("%.1f s", s); }

// Cuts a comma separated option value into its items and drops empty ones, so "A,,B" gives A and
// B, and an empty string gives an empty list.
std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

// Reads back the lines that main writes for --csv. A line with fewer than two commas is skipped, a
// car and key met twice keep the later value, and a file that cannot be opened gives an empty
// result, so the tables then show no old figures.
Figures ReadCsv(const std::string& path) {
    Figures f;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        // Only the first two commas separate fields, because the values hold commas themselves. In
        // "Sedan,rough,stuck, 4 contacts" they are at 5 and 11, which gives the key "rough" and
        // the value "stuck, 4 contacts".
        const auto a = line.find(','), b = line.find(',', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        f[line.substr(0, a)][line.substr(a + 1, b - a - 1)] = line.substr(b + 1);
    }
    return f;
}

// One Markdown table: cars go down the side and the columns run in the order listed. A column key
// must match a key that main stores in a car's figures, or its cells stay blank.
struct Table {
    std::string title;
    std::string note;
    std::vector<std::pair<std::string, std::string>> columns;  // key, heading
};

// Writes one table with a row per car, taking the cells from this run and setting older figures
// beside them where they differ. Figures are compared as formatted text, so a change too small to
// survive the rounding does not show.
void WriteTable(std::ostream& out, const Table& t, const std::vector<std::string>& rows, const Figures& now, const Figures& before) {
    bool any = false;
    for (const auto& row : rows)
        for (const auto& [key, _] : t.columns)
            if (now.count(row) && now.at(row).count(key)) any = true;
    // A table with no figure from this run is left out, heading included. This is how the parts
    // not asked for with --only disappear from the report.
    if (!any) return;
    out << "### " << t.title << "\n\n";
    if (!t.note.empty()) out << t.note << "\n\n";
    out << "| |";
    for (const auto& c : t.columns) out << " " << c.second << " |";
    out << "\n|---|";
    for (size_t i = 0; i < t.columns.size(); ++i) out << "---|";
    out << "\n";
    for (const auto& row : rows) {
        if (!now.count(row)) continue;
        out << "| " << row << " |";
        for (const auto& [key, _] : t.columns) {
            const auto& cells = now.at(row);
            const std::string v = cells.count(key) ? cells.at(key) : "";
            std::string old;
            if (before.count(row) && before.at(row).count(key)) old = before.at(row).at(key);
            // With 38.2 m before and 35.0 m now the cell reads "38.2 m → 35.0 m". Equal figures,
            // or a car or key the older run lacks, give just the new one.
            if (!old.empty() && old != v) out << " " << old << " → " << v << " |";
            else out << " " << v << " |";
        }
        out << "\n";
    }
    out << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::string outPath, csvPath, beforePath, assets;
    std::set<std::string> only, cars;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the argument after the option and moves i past it, so the loop does not read it as
        // an option. At the end of the line it gives an empty string, which leaves that option as
        // if it had not been given.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--out") outPath = next();
        else if (a == "--csv") csvPath = next();
        else if (a == "--before") beforePath = next();
        else if (a == "--assets") assets = next();
        else if (a == "--only") for (auto& s : Split(next())) only.insert(s);
        else if (a == "--cars") for (auto& s : Split(next())) cars.insert(s);
        else {
            std::cerr << "usage: driving_report [--out FILE.md] [--csv FILE] [--before FILE] [--cars A,B] [--only PARTS]\n";
            return 2;
        }
    }
    // An empty set means no filter, so without --only all parts run. The same convention holds for
    // --cars below.
    auto wanted = [&](const std::string& part) { return only.empty() || only.count(part); };
    const Figures before = beforePath.empty() ? Figures{} : ReadCsv(beforePath);
    Figures now;
    std::vector<std::string> rows;

    for (game::Vehicles car : test::kAllCars) {
        const std::string name = test::CarName(car);
        if (!cars.empty() && !cars.count(name)) continue;
        // Keeps the cars in the order of kAllCars for the tables, since the map of figures sorts
        // them by name.
        rows.push_back(name);
        // The reference stays valid while later cars are added, because inserting into a std::map
        // does not move its entries.
        auto& f = now[name];
        // Progress goes to stderr, so stdout carries just the Markdown and can be redirected to a
        // file.
        std::cerr << name << "\n";
        if (wanted("handling")) {
            test::TestApp app(assets);
            // The handling runs share one app and one driver, so each starts from where the run
            // before it left the car. Changing their order can change the figures.
            test::Driver d(app, test::OpenFlatField(app, car));
            const auto turn = test::FullLock(d, 60.0f);
            f["turn60"] = Fmt("%.0f°", turn.degrees);
            f["roll"] = Fmt("%.1f°", turn.maxRoll);
            // Unlike the turn above, this one passes a length of 3 seconds and holds the gas, to
            // see whether power makes the car slide. "spun, " goes before the slip angle if it did
            // spin.
            const auto power = test::FullLock(d, 40.0f, 3.0, true);
            f["power"] = (power.spun ? "spun, " : "") + Fmt("%.0f°", power.maxSlip);
            const auto sprint = test::Sprint(d);
            f["to60"] = Seconds(sprint.to60);
            f["to100"] = Seconds(sprint.to100);
            f["top"] = Fmt("%.0f", sprint.topSpeed);
            std::string shifts;
            // Joins the speeds of the upward shifts with slashes, as in "42/78/115". A run without
            // a shift is shown as "-".
            for (float s : sprint.shifts) shifts += (shifts.empty() ? "" : "/") + Fmt("%.0f", s);
            f["shifts"] = shifts.empty() ? "-" : shifts;
            const auto b100 = test::BrakeFrom(d, 100.0f);
            const auto b80 = test::BrakeFrom(d, 80.0f);
            // Relies on the sprint above for the top speed. A car that tops out at 95 km/h gets
            // its distance in brackets, as it could not have reached 100 by itself.
            f["brake100"] = sprint.topSpeed >= 100.0f ? Fmt("%.1f m", b100.metres) : "(" + Fmt("%.1f m", b100.metres) + ")";
            f["brake80"] = Fmt("%.1f m", b80.metres);
            f["dive"] = Fmt("%.1f°", b80.maxPitch);
            const auto slalom = test::SlalomRelease(d, 80.0f);
            f["slalom"] = (slalom.spun ? "spun " : "") + Fmt("%+.0f°", slalom.headingAfter);
            f["slip"] = Fmt("%.0f°", slalom.maxSlip);
        }
        if (wanted("ramp") || wanted("course") || wanted("camera")) {
            // Ramp, course and camera runs share one proving ground and one driver, in this order.
            // The outer test keeps the scene from being opened when none of the three is wanted.
            test::TestApp app(assets);
            test::Driver d(app, test::OpenWithCar(app, "ProvingGround", car));
            if (wanted("ramp"))
                for (float kmh : {40.0f, 60.0f, 80.0f}) {
                    const auto r = test::DriveOverRamp(d, kmh);
                    // Makes the keys ramp40, ramp60 and ramp80, which the ramp tables name in
                    // their columns. A speed added here needs a column there to show up in the
                    // report.
                    const std::string k = "ramp" + Fmt("%.0f", kmh);
                    // Health lost is given as a share of the car's own maximum, so cars of
                    // different strength compare: 30 lost of 200 is 15%, and the cell reads like
                    // "2 / 15% / 8.4 m".
                    f[k] = std::to_string(r.bodyContacts) + " / " + Fmt("%.0f%%", 100.0f * r.healthLost / d.Car().maxHealth) + " / " +
                           Fmt("%.1f m", r.jumpLength) + (r.upright ? "" : " (not upright)");
                    f[k + "what"] = r.contacts;
                }
            if (wanted("course")) {
                const auto rough = test::CrossRoughPatch(d, 60.0f);
                f["rough"] = std::string(rough.crossed ? "crossed" : "stuck") + ", " + std::to_string(rough.bodyContacts) + " contacts, " +
                             Fmt("%.0f%%", 100.0f * rough.healthLost / d.Car().maxHealth) + ", slowest " + Fmt("%.0f", rough.lowestSpeed);
                f["roughwhat"] = rough.contacts;
                const auto wall = test::DriveIntoWall(d, 40.0f);
                f["wall"] = std::to_string(wall.bodyContacts) + " contacts, back at " + Fmt("%.1f", wall.speedAfter) + " km/h";
            }
            if (wanted("camera")) {
                const auto c = test::ChaseAt(d, 80.0f);
                f["lag"] = Fmt("%.2f", c.meanLag) + " / " + Fmt("%.2f m", c.maxLag);
                f["jerk"] = Fmt("%.0f", c.peakJerk) + " / " + Fmt("%.0f", c.rmsJerk);
            }
        }
        for (int level = 1; level <= 4; ++level) {
            // The test does not depend on the level, so this leaves the loop on its first pass,
            // before an app is built or a level opened.
            if (!wanted("offroad") && !wanted("edge")) break;
            test::TestApp app(assets);
            test::Driver d(app, test::OpenWithCar(app, "Level" + std::to_string(level), car, level));
            // Forms the key endings: level 2 stores offL2, offL2what, offL2line, edgeL2 and outL2,
            // the names the tables at the end look up.
            const std::string l = "L" + std::to_string(level);
            if (wanted("offroad")) {
                const auto path = test::FindOffRoadPath(app, level);
                const auto r = test::DriveOffRoad(d, path, 60.0f);
                // Ground contacts appear when there are some, and the distance only when the car
                // got stuck, for example "stuck, 5 (3 ground), 12% at 43 m".
                f["off" + l] = std::string(r.crossed ? "crossed" : "stuck") + ", " + std::to_string(r.bodyContacts) +
                               (r.groundContacts ? " (" + std::to_string(r.groundContacts) + " ground)" : "") + ", " +
                               Fmt("%.0f%%", 100.0f * r.healthLost / d.Car().maxHealth) +
                               (r.crossed ? "" : Fmt(" at %.0f m", r.distance));
                f["off" + l + "what"] = r.contacts;
                // Pieced together because Fmt takes one number at a time. A start at x 12, z -40
                // with yaw 90 gives "from (12, -40) heading 90°", followed by the slowest speed.
                f["off" + l + "line"] = Fmt("from (%.0f, ", path.start.x) + Fmt("%.0f) ", path.start.z) + Fmt("heading %.0f°", path.yaw) +
                                        Fmt(", slowest %.0f km/h", r.lowestSpeed);
            }
            if (wanted("edge")) {
                const auto e = test::DriveAtEdge(d);
                f["edge" + l] = e.Summary();
                // The last run on this level's app, as it can end in game over. A negative result
                // means that the panel did not appear in the time allowed.
                const float panel = test::GameOverAfterPuttingOut(d);
                f["out" + l] = panel < 0.0f ? "no game over in 5 s" : Fmt("game over after %.2f s", panel);
            }
        }
    }

    // The report is built in memory first, so that stdout and the --out file receive the same
    // text.
    std::ostringstream md;
    md << "# Driving figures\n\n"
          "Every car un-upgraded, driven by script (`build/bench/vehicle/driving_report`). Where a figure changed, the old "
          "one is shown before the arrow: the same runs on the game as it was before its cars' bodies, suspension, "
          "gearing, grip, chase camera and world edge were reworked (`--before` with the figures of such a run).\n\n";
    // The order of the keys here sets the order of the columns, whatever order the runs stored
    // them in. The notes repeat the speeds and durations of the runs above, so both have to change
    // together.
    WriteTable(md, {"Handling (open field)",
                    "Full lock for 2 s at 60 km/h; the largest slip angle with full lock and the gas held for 3 s from 40 km/h; braking to a standstill (in brackets where the car cannot reach 100 "
                    "km/h itself); heading change in the 3 s after letting go of the steering after two full-lock swerves "
                    "at 80 km/h, and the largest slip angle then; full gas from rest.",
                    {{"turn60", "2 s lock at 60"}, {"roll", "body roll"}, {"power", "lock + gas at 40: slip"}, {"brake100", "100-0"}, {"brake80", "80-0"},
                     {"dive", "dive"}, {"slalom", "after slalom"}, {"slip", "slip"}, {"to60", "0-60"},
                     {"to100", "0-100"}, {"top", "top km/h"}, {"shifts", "shifts up at km/h"}}},
               rows, now, before);
    WriteTable(md, {"Ramp jumps (proving ground)", "Body contacts / health lost / length of the jump from the lip.",
                    {{"ramp40", "40 km/h"}, {"ramp60", "60 km/h"}, {"ramp80", "80 km/h"}}},
               rows, now, before);
    WriteTable(md, {"Ramp contacts", "What the body touched, where and how fast.",
                    {{"ramp40what", "40 km/h"}, {"ramp60what", "60 km/h"}, {"ramp80what", "80 km/h"}}},
               rows, now, before);
    WriteTable(md, {"Rough patch and wall", "Rough patch straight across at 60 km/h; the wall at 40 km/h.",
                    {{"rough", "rough patch"}, {"roughwhat", "what the body touched"}, {"wall", "wall"}}},
               rows, now, before);
    WriteTable(md, {"Off-road, 100 m across each level at 60 km/h",
                    "On a line square off the road, clear of props, the first one gentle enough; body contacts (ground "
                    "among them) and health lost.",
                    {{"offL1", "Level 1"}, {"offL2", "Level 2"}, {"offL3", "Level 3"}, {"offL4", "Level 4"}}},
               rows, now, before);
    WriteTable(md, {"Off-road lines", "Where each line starts (world x, z), which way it heads, and the slowest the car went on it.",
                    {{"offL1line", "Level 1"}, {"offL2line", "Level 2"}, {"offL3line", "Level 3"}, {"offL4line", "Level 4"}}},
               rows, now, before);
    // With an empty note the table follows its heading directly.
    WriteTable(md, {"Off-road contacts", "",
                    {{"offL1what", "Level 1"}, {"offL2what", "Level 2"}, {"offL3what", "Level 3"}, {"offL4what", "Level 4"}}},
               rows, now, before);
    WriteTable(md, {"The world's edge", "Flat out with boost from the road at the nearest edge of each level.",
                    {{"edgeL1", "Level 1"}, {"edgeL2", "Level 2"}, {"edgeL3", "Level 3"}, {"edgeL4", "Level 4"}}},
               rows, now, before);
    WriteTable(md, {"Beyond the edge", "The car put 8 m beyond the west edge of each level, moving on at 40 km/h.",
                    {{"outL1", "Level 1"}, {"outL2", "Level 2"}, {"outL3", "Level 3"}, {"outL4", "Level 4"}}},
               rows, now, before);
    WriteTable(md, {"Chase camera at 80 km/h", "Lag behind the point it follows, mean / max; frame-to-frame jerk of the "
                                                "rendered camera, peak / RMS, m/s³.",
                    {{"lag", "lag"}, {"jerk", "jerk"}}},
               rows, now, before);
    std::cout << md.str();
    if (!outPath.empty()) std::ofstream(outPath) << md.str();
    // Writes the cells as formatted, without quoting, in the form ReadCsv takes back. A car name
    // or key must therefore hold no comma, while a value may.
    if (!csvPath.empty()) {
        std::ofstream csv(csvPath);
        for (const auto& [car, cells] : now)
            for (const auto& [k, v] : cells) csv << car << "," << k << "," << v << "\n";
    }
    return 0;
}
