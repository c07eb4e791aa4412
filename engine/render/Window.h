#pragma once
// The game window and its OpenGL context (3.3 core on desktop, or OpenGL ES 3.0). The
// window must outlive any GlRenderer made on it. Only Window.cpp talks to SDL's video API.

#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/render/Status.h"

namespace engine {

struct WindowDesc {
    std::string title = "Scrap Run";
    int width = 1280;   // window size in screen units, >= 1
    int height = 720;
    bool vsync = true;
    bool resizable = true;
    bool fullscreen = false;  // desktop-sized borderless
    bool hidden = false;      // no visible window (offscreen work under a display)
    bool gles = false;        // ask for an OpenGL ES 3.0 context instead of 3.3 core
};

// What PumpEvents saw since the last call.
struct WindowEvents {
    bool quitRequested = false;
    bool resized = false;
};

class Window {
public:
    // Fails with SDL's message when there is no display or the GL version is not offered.
    static RenderStatus Create(const WindowDesc& desc, std::unique_ptr<Window>& out);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    glm::ivec2 Size() const;          // screen units
    glm::ivec2 DrawableSize() const;  // framebuffer pixels (differs on high-DPI displays)
    bool IsGles() const { return _gles; }
    std::uint32_t SdlWindowId() const;  // lets an input pump match window events

    void SetVsync(bool on);
    RenderStatus SetFullscreen(bool on);
    bool IsFullscreen() const { return _fullscreen; }
    void SetTitle(const std::string& title);

    void SwapBuffers();
    // Minimal pump for tools and demos that have no input system running: drains SDL's
    // queue, noting quit and resize. The game's input pump replaces this.
    WindowEvents PumpEvents();

private:
    struct Native;

public:
    class Key {  // only Create can make one, so only Create constructs (through make_unique)
        friend class Window;
        Key() = default;
    };
    Window(Key, std::unique_ptr<Native> native, bool gles, bool fullscreen);

private:
    std::unique_ptr<Native> _native;
    bool _gles;
    bool _fullscreen;
};

}  // namespace engine
