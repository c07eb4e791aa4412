#pragma once
// Seeded mutation of text and bytes for the fuzz tests: each case takes a seed input and
// applies a few random edits, biased towards the tokens a loader's parser cares about. A case
// is named by the run's seed and its index, so a failure repeats with SCRAPRUN_FUZZ_SEED.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// SCRAPRUN_FUZZ_CASES raises (or lowers) every target's case count; CI runs the defaults.
inline int CaseCount(int fallback) {
    const char* text = std::getenv("SCRAPRUN_FUZZ_CASES");
    return text && *text ? std::max(1, std::atoi(text)) : fallback;
}

// SCRAPRUN_FUZZ_SEED repeats a run. CI (CI set) uses one fixed seed, so a landing never hangs
// on a lucky draw; elsewhere each run picks a fresh seed and names it, to keep exploring.
inline std::uint32_t RunSeed() {
    const char* text = std::getenv("SCRAPRUN_FUZZ_SEED");
    if (text && *text) return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10));
    const char* ci = std::getenv("CI");
    if (ci && *ci) return 20261229u;
    return std::random_device{}();
}

class Mutator {
public:
    Mutator(std::uint32_t seed, std::vector<std::string> dictionary) : _random(seed), _dictionary(std::move(dictionary)) {}

    std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(_random() % n); }

    std::string Mutate(std::string input) {
        const std::size_t edits = 1 + Below(2);
        for (std::size_t i = 0; i < edits; ++i) Edit(input);
        return input;
    }

private:
    void Edit(std::string& s) {
        const std::size_t at = Below(s.size() + 1);
        switch (Below(7)) {
            case 0:  // flip a bit
                if (!s.empty()) s[Below(s.size())] ^= static_cast<char>(1u << Below(8));
                break;
            case 1:  // a random byte
                if (!s.empty()) s[Below(s.size())] = static_cast<char>(_random());
                break;
            case 2:  // drop a run
                if (!s.empty()) s.erase(Below(s.size()), 1 + Below(32));
                break;
            case 3:  // repeat a run
                if (!s.empty()) {
                    const std::size_t from = Below(s.size());
                    const std::string run = s.substr(from, 1 + Below(64));
                    s.insert(at, run);
                }
                break;
            case 4:  // a token the parser knows
            case 5:
                if (!_dictionary.empty()) s.insert(at, _dictionary[Below(_dictionary.size())]);
                break;
            default:  // replace a number-looking run with another token
                if (!_dictionary.empty() && !s.empty()) {
                    const std::size_t from = Below(s.size());
                    std::size_t to = from;
                    while (to < s.size() && (std::isdigit(static_cast<unsigned char>(s[to])) || s[to] == '.' || s[to] == '-')) ++to;
                    s.replace(from, std::max<std::size_t>(to - from, 1), _dictionary[Below(_dictionary.size())]);
                }
                break;
        }
    }

    std::mt19937 _random;
    std::vector<std::string> _dictionary;
};

}  // namespace fuzz
