/*
 * Opens an SDL window with an OpenGL context and wraps the later calls made on it. Create fills a
 * Native step by step (video subsystem, window, context) and hands over a Window only when all
 * three exist; an early return destroys the partly filled Native and so undoes the finished steps.
 * The other methods use the handles without checking them, because a Window from Create has them
 * all.
 */
#include "engine/render/Window.h"

#include <SDL.h>

namespace engine {

// Each handle released by its own deleter, in reverse order of creation.
struct Window::Native {
    // Remembers whether the init worked, so that only a successful init is paired with a quit. SDL
    // counts inits per subsystem, so other users of video keep theirs.
    struct VideoInit {
        bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        ~VideoInit() {
            if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    };
    struct WindowDeleter {
        void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    };
    struct ContextDeleter {
        void operator()(void* c) const { SDL_GL_DeleteContext(static_cast<SDL_GLContext>(c)); }
    };
    // Members are destroyed from the last to the first, so this order releases the context, then
    // the window, then video. Moving one of these lines changes the teardown.
    VideoInit video;
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    std::unique_ptr<void, ContextDeleter> context;
};

RenderStatus Window::Create(const WindowDesc& desc, std::unique_ptr<Window>& out) {
    auto native = std::make_unique<Native>();
    if (!native->video.ok) return RenderStatus::Error(std::string("window: SDL video init failed: ") + SDL_GetError());

    // SDL holds GL attributes globally and reads them when the window and context are created, so
    // the reset keeps an earlier window's choices out of this one.
    SDL_GL_ResetAttributes();
    if (desc.gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Multisampling happens in offscreen targets chosen by the quality level, never here.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (desc.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= desc.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    native->window.reset(SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          desc.width, desc.height, flags));
    if (!native->window)
        return RenderStatus::Error("window '" + desc.title + "': " + SDL_GetError());
    native->context.reset(SDL_GL_CreateContext(native->window.get()));
    if (!native->context)
        return RenderStatus::Error(std::string("window '") + desc.title + "': cannot create " +
                                   (desc.gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " context: " + SDL_GetError());
    SDL_GL_MakeCurrent(native->window.get(), static_cast<SDL_GLContext>(native->context.get()));
    // The only write to out: after a failure the caller's pointer still holds what it held before.
    out = std::make_unique<Window>(Key{}, std::move(native), desc.gles, desc.fullscreen);
    // The swap interval applies to the current context, so this has to follow SDL_GL_MakeCurrent.
    out->SetVsync(desc.vsync);
    return RenderStatus::Ok();
}

Window::Window(Key, std::unique_ptr<Native> native, bool gles, bool fullscreen)
    : _native(std::move(native)), _gles(gles), _fullscreen(fullscreen) {}

Window::~Window() = default;

glm::ivec2 Window::Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_native->window.get(), &w, &h);
    return {w, h};
}

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_native->window.get(), &w, &h);
    return {w, h};
}

std::uint32_t Window::SdlWindowId() const { return SDL_GetWindowID(_native->window.get()); }

void Window::SetVsync(bool on) {
    // Adaptive vsync first where offered; plain vsync otherwise.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

RenderStatus Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(_native->window.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return RenderStatus::Error(std::string("window: fullscreen toggle failed: ") + SDL_GetError());
    // Changed only once SDL has accepted the switch, so a failed toggle leaves IsFullscreen as it
    // was.
    _fullscreen = on;
    return RenderStatus::Ok();
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(_native->window.get(), title.c_str()); }

void Window::SwapBuffers() { SDL_GL_SwapWindow(_native->window.get()); }

WindowEvents Window::PumpEvents() {
    WindowEvents events;
    SDL_Event e;
    // This takes events of all kinds off the shared queue, input included, so another reader of
    // the queue would miss them.
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) events.quitRequested = true;
        // Events of other windows are skipped by id. One resize can raise both kinds of event, and
        // the flag folds them into one.
        if (e.type == SDL_WINDOWEVENT && e.window.windowID == SdlWindowId() &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            events.resized = true;
    }
    return events;
}

}  // namespace engine
