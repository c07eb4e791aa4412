/*
 * Turns the garage's counts, levels and bonuses into label text, colours and an offer state. The
 * functions work from their arguments and fixed constants alone and read no scene or saved
 * progress. Callers look the numbers up first and pass them in.
 */
#include "game/garage/GarageFormat.h"

#include <charconv>

namespace game::GarageFormat {

std::string Need(int need) { return std::to_string(need) + "x"; }

std::string Power(float percent) {
    // to_chars ignores the locale, so the label never depends on the player's language.
    char buffer[48] = "+%";
    // Writing starts after the "+%" prefix. to_chars adds no terminator, so the string ends at
    // result.ptr; the 46 characters left hold even the largest float, which needs 42.
    const auto result = std::to_chars(buffer + 2, buffer + sizeof buffer, percent, std::chars_format::fixed, 2);
    if (result.ec != std::errc{}) return "+%0.00";
    return std::string(buffer, result.ptr);
}

const glm::vec4& NeedColour(int count, int need) { return count < need ? ShortColour : EnoughColour; }

float PowerPercent(float bonus, float maximum, float minimum) {
    const float sum = maximum + minimum;
    if (sum == 0.0f) return 0.0f;
    return bonus / sum * 100.0f;
}

std::string HowToOpen(int level) {
    return level > 0 ? "finish level " + std::to_string(level) + " to open it" : std::string{};
}

std::string LockedPlay(int level) {
    return level > 0 ? "LOCKED: finish level " + std::to_string(level) + " to open this car" : "LOCKED";
}

// The order of the tests ranks the answers: a locked car reads Locked even at its top level, and
// the top level hides a lack of parts.
UpgradeOffer Offer(bool carOpen, int level, int topLevel, bool needsCovered) {
    if (!carOpen) return UpgradeOffer::Locked;
    if (level >= topLevel) return UpgradeOffer::TopLevel;
    return needsCovered ? UpgradeOffer::Ready : UpgradeOffer::NotEnoughParts;
}

const char* OfferLabel(UpgradeOffer offer) {
    switch (offer) {
        case UpgradeOffer::Ready: return "UPGRADE";
        case UpgradeOffer::NotEnoughParts: return "NOT ENOUGH PARTS";
        case UpgradeOffer::TopLevel: return "TOP LEVEL";
        case UpgradeOffer::Locked: return "CAR LOCKED";
    }
    return "UPGRADE";
}

std::string NextPower(float nextPercent, bool topLevel) { return topLevel ? "MAX" : Power(nextPercent); }

// Adds the ends as integers and passes the sum on as the maximum: 21 of 25 and 6 becomes 21 / 31,
// or 67.74 percent.
float PowerPercent(int bonus, int maximum, int minimum) {
    return PowerPercent(static_cast<float>(bonus), static_cast<float>(maximum + minimum), 0.0f);
}

}  // namespace game::GarageFormat
