#pragma once
// A car driven at the edge of a level: does the rim hold it, and if it gets out, how soon the
// game-over panel comes.

#include <string>

#include "tests/support/DrivingCourse.h"

namespace test {

struct EdgeRun {
    bool left = false;          // got out of the terrain square or under the ground
    float outSeconds = -1.0f;   // s from the start of the run to getting out
    float panelSeconds = -1.0f; // s from getting out to the game-over panel; -1 never
    int bodyContacts = 0;
    float nearestEdge = 0.0f;   // m from the terrain's edge at the closest approach
    std::string stoppedBy;      // what the body met first
    std::string Summary() const;
};
// From the road point nearest an edge, straight at that edge, flat out with boost.
EdgeRun DriveAtEdge(Driver& d, double seconds = 8.0);

// Puts the car just beyond the terrain's west edge and returns the seconds until the game-over
// panel shows, up to `limit`; -1 when it does not.
float GameOverAfterPuttingOut(Driver& d, double limit = 5.0);

// The game-over panel the car shows when it stops; nullptr when it has none.
engine::SceneObject* GameOverPanel(game::Vehicle& car);

}  // namespace test
