#pragma once
// The game's statics (the rules' save store and input, the scene loader, the advert
// placements) bound to one set of services for as long as this object lives. The app, the
// tests' app and the benchmarks all bind them here, so none of them leaves one out.

namespace app {

struct Services;

class GameStatics {
public:
    explicit GameStatics(Services& services);
    ~GameStatics();
    GameStatics(const GameStatics&) = delete;
    GameStatics& operator=(const GameStatics&) = delete;
};

}  // namespace app
