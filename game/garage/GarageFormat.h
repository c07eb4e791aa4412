#pragma once
// How the needs panel writes its numbers and picks its colours, apart from the panel so the
// rules can be checked without a scene.

#include <string>

#include <glm/vec4.hpp>

namespace game::GarageFormat {

// 8-bit RGBA (255, 64, 0, 255): the player owns fewer than the step needs.
inline const glm::vec4 ShortColour{255.0f / 255.0f, 64.0f / 255.0f, 0.0f / 255.0f, 1.0f};
// 8-bit RGBA (51, 173, 0, 255): the step's need is covered.
inline const glm::vec4 EnoughColour{51.0f / 255.0f, 173.0f / 255.0f, 0.0f / 255.0f, 1.0f};

// "10x": a need as a plain decimal integer.
std::string Need(int need);
// "+%67.74": a percentage with two decimals and a point as separator, whatever the locale.
std::string Power(float percent);
// The colour of a need label for a count owned against it.
const glm::vec4& NeedColour(int count, int need);
// The share a bonus is of its statistic's range, in percent: bonus / (max + min) * 100 in
// single precision, the division first. A range whose ends add up to 0 gives 0, not a NaN.
float PowerPercent(float bonus, float maximum, float minimum);
float PowerPercent(int bonus, int maximum, int minimum);

// How a locked car is opened: "finish level 2 to open it"; empty for level 0 (never locked).
std::string HowToOpen(int level);
// What Play says on a locked car: "LOCKED: finish level 2 to open this car".
std::string LockedPlay(int level);

// What the upgrade button offers for the open kind.
enum class UpgradeOffer { Ready, NotEnoughParts, TopLevel, Locked };
UpgradeOffer Offer(bool carOpen, int level, int topLevel, bool needsCovered);
// Its label for each offer: "UPGRADE", "NOT ENOUGH PARTS", "TOP LEVEL", "CAR LOCKED".
const char* OfferLabel(UpgradeOffer offer);
// The bonus after the next step, shown beside the current one: as Power, or "MAX" when the
// kind is at its top level and there is no next step.
std::string NextPower(float nextPercent, bool topLevel);

}  // namespace game::GarageFormat
