/*
 * Builds the game's services headless, then drives them frame by frame, with pointer input written
 * into the services between frames. Scenes are built and activated through the scene manager,
 * whose activation callback fills the history. TempDir stands apart and gives a test its own
 * folder on disk.
 */
#include "tests/support/TestApp.h"

#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "engine/ui/UiSystem.h"

namespace test {

TestApp::TestApp(const std::string& assetsDir) {
    app::ServiceOptions options;
    options.assetsDir = assetsDir;
    options.headless = true;
    std::string error;
    _services = app::MakeServices(options, _log, error);
    if (!_services) throw std::runtime_error("test app: " + error);
    _services->scenes->SetDeterministic(true);
    // Captures this, so the TestApp must stay where it was built. Going live at frame 12 adds
    // "Name@12".
    _services->scenes->onSceneActivated = [this](engine::Scene& s) {
        _history.push_back(s.Name() + "@" + std::to_string(App().time.frameCount));
    };
    _statics = std::make_unique<app::GameStatics>(*_services);
    _runner = std::make_unique<app::FrameRunner>(*_services);
}

// Members are destroyed in reverse order of declaration, so without this reset the scenes would go
// with _services, after _statics.
TestApp::~TestApp() {
    // The scenes go before the statics they may still call.
    _services->scenes.reset();
}

engine::Scene& TestApp::Open(const std::string& name) {
    _services->scenes->Activate(_services->scenes->Build(name));
    return *Active();
}

engine::Scene& TestApp::OpenEmpty(const std::string& name) {
    _services->scenes->Activate(std::make_unique<engine::Scene>(App(), name));
    return *Active();
}

bool TestApp::RunFrames(int frames, double dt) {
    for (int i = 0; i < frames; ++i) {
        if (!_runner->RunFrame(dt)) return false;
    }
    return true;
}

glm::vec2 TestApp::ScreenPointOf(const std::string& objectPath) {
    glm::vec2 p(0.0f);
    engine::UiSystem* ui = Active() ? Active()->GetSystem<engine::UiSystem>() : nullptr;
    if (!ui || !ui->ScreenPointOf(objectPath, p)) throw std::runtime_error("not on screen: " + objectPath);
    return p;
}

void TestApp::Tap(const std::string& objectPath, int pointer) {
    // Taken once, so the release lands on the same spot even if the object moves during the first
    // frame.
    const glm::vec2 p = ScreenPointOf(objectPath);
    _services->input.PointerDown(pointer, p);
    if (!RunFrames(1)) throw std::runtime_error("a scene failed to load: " + Log());
    _services->input.PointerUp(pointer, p);
    if (!RunFrames(1)) throw std::runtime_error("a scene failed to load: " + Log());
}

bool TestApp::RunSeconds(double seconds, double dt) {
    // Adding a half rounds to the nearest frame: a quotient of 59.9999 gives 60, where a bare cast
    // would give 59.
    return RunFrames(static_cast<int>(seconds / dt + 0.5), dt);
}

TempDir::TempDir() {
    std::random_device rd;
    _path = std::filesystem::temp_directory_path() / ("scraprun-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(_path, ec);
}

void TempDir::Write(const std::string& relative, const std::string& text) const {
    const auto file = _path / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the text is flushed before Write
    // returns.
    std::ofstream(file) << text;
}

}  // namespace test
