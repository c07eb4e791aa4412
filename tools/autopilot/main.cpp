// scraprun-autopilot: plays levels headless and prints one JSON line per run.
//   scraprun-autopilot --level N --car NAME [--skill new|casual|expert|hands-off|0..1] [--runs K]
//                      [--seed S] [--upgrade Kind=L ...]
//   scraprun-autopilot --career [--skill ...] [--seed S] [--no-upgrades]
//   --shots DIR [--quality Q]: in a 640x360 window, pictures at the start and mid-run
//   --trace: a line a second on stderr
//   --cuts: takes the levels' short cuts instead of the road round them
// A career line also carries "attempt" and "bought" (the upgrades bought before the run).

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/core/EnumNames.h"
#include "tools/autopilot/Career.h"

namespace {

int Usage() {
    std::cerr << "usage: scraprun-autopilot --level N --car NAME [--skill new|casual|expert|hands-off|0..1] [--runs K]\n"
                 "                          [--seed S] [--upgrade Kind=L ...]\n"
                 "       scraprun-autopilot --career [--skill ...] [--seed S] [--no-upgrades]\n"
                 "       (--shots DIR [--quality Q] takes pictures in a window; --trace logs each second;\n"
                 "        --cuts takes the short cuts)\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace autopilot;
    RunConfig config;
    CareerOptions career;
    bool doCareer = false;
    int runs = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--career") {
            doCareer = true;
        } else if (a == "--shots") {
            config.shots = next();
        } else if (a == "--quality") {
            config.quality = std::atoi(next().c_str());
        } else if (a == "--cuts") {
            config.takeCuts = true;
        } else if (a == "--trace") {
            config.trace = &std::cerr;
        } else if (a == "--no-upgrades") {
            career.buyUpgrades = false;
        } else if (a == "--level") {
            config.level = std::atoi(next().c_str());
        } else if (a == "--car") {
            const std::string name = next();
            const auto car = engine::ParseEnum<game::Vehicles>(name);
            if (!car) return std::cerr << "no car " << name << "\n", Usage();
            config.car = *car;
        } else if (a == "--skill") {
            const std::string name = next();
            const auto skill = Skill::Parse(name);
            if (!skill) return std::cerr << "no skill " << name << "\n", Usage();
            config.skill = career.skill = *skill;
        } else if (a == "--runs") {
            runs = std::atoi(next().c_str());
        } else if (a == "--seed") {
            config.seed = career.seed = static_cast<unsigned>(std::strtoul(next().c_str(), nullptr, 10));
        } else if (a == "--upgrade") {
            const std::string u = next();
            const auto eq = u.find('=');
            const auto type = eq == std::string::npos ? std::nullopt : engine::ParseEnum<game::UpgradeType>(u.substr(0, eq));
            if (!type) return std::cerr << "bad upgrade " << u << "\n", Usage();
            config.upgrades[*type] = std::atoi(u.c_str() + eq + 1);
        } else {
            return Usage();
        }
    }
    if (config.level < 1 || config.level > 4 || runs < 1) return Usage();
    try {
        if (doCareer) {
            Session session;
            const auto steps = ReplayCareer(session, career);
            for (const CareerStep& s : steps) {
                std::string line = s.run.Json();
                line.pop_back();
                std::cout << line << ",\"attempt\":" << s.attempt << ",\"bought\":\"" << s.bought << "\"}\n";
            }
            return Completed(steps) ? 0 : 1;
        }
        const unsigned first = config.seed;
        for (int k = 0; k < runs; ++k) {
            // A fresh save for every run; a window only to take pictures.
            Session session(config.shots.empty() ? 0 : 640, config.shots.empty() ? 0 : 360);
            config.seed = first + static_cast<unsigned>(k);
            std::cout << RunLevel(session, config).Json() << std::endl;
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
