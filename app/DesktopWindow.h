#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/ScriptTarget.h"
#include "engine/math/Color.h"

struct SDL_Point;
struct SDL_Window;
union SDL_Event;

namespace eng {
class Engine;
}

// The desktop window: an SDL2 window with an OpenGL 3.3 core context, sized as the engine's screen.
// Its events go to the engine's input (the left button as touch 0 and the mouse, keys, typed text) and
// notifications (focus, minimise as pause, close as quit); F11 or Alt+Enter switches full screen.
class DesktopWindow {
public:
    using ClearColour = std::function<std::optional<eng::Color>()>;
    // What the frame clears to when there is no camera to say otherwise.
    static constexpr eng::Color kDefaultClear{0.06f, 0.07f, 0.09f, 1.0f};

    // A window of the engine's screen size (kept within the display), which becomes the screen size.
    // Null, with `error` set, when there is no display or it has no OpenGL 3.3 core.
    static std::unique_ptr<DesktopWindow> open(eng::Engine& engine, std::string& error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Hands the events that came since the last call to the engine; false once the window is closed.
    bool pumpEvents();
    // Waits out the rest of the frame at the engine's target frame rate (30 when it sets none) and
    // gives the real seconds since the previous frame began.
    float waitForNextFrame();
    // Draws the frame and shows it.
    void present();
    // Draws the frame into the back buffer again and writes it to `file` as a PNG of the window's size.
    bool screenshot(const std::filesystem::path& file, std::string& error);
    // Draws the frame into the back buffer again and reads it; nothing, with `error` set, when it cannot.
    std::optional<eng::Picture> capture(std::string& error);
    void toggleFullScreen();

    int width() const { return width_; }
    int height() const { return height_; }
    // Where the clear colour comes from (the main camera's, once there are cameras); nothing: the default.
    void setClearColour(ClearColour source) { clearColour_ = std::move(source); }
    // What draws the frame after the clear, into the window's framebuffer (the OpenGL back end).
    using Draw = std::function<void(int width, int height)>;
    void setDraw(Draw draw) { draw_ = std::move(draw); }
    // Presses, keys and screenshots of a scripted playthrough, through this window's event queue.
    ScriptTarget& scriptTarget();

private:
    class Target;

    DesktopWindow(eng::Engine& engine, SDL_Window* window, void* context);
    void handle(const SDL_Event& event);
    void handleWindowEvent(const SDL_Event& event);
    void handleKey(const SDL_Event& event);
    void updateSize();
    void draw();
    // SDL's window coordinates (top left, y down) to the engine's screen pixels (bottom left, y up).
    eng::Vector2 toScreen(int x, int y) const;
    // Screen pixels (from the bottom left) to window points (from the top left), as SDL's events carry them.
    SDL_Point toWindow(eng::Vector2 screen) const;
    void pushMouse(eng::Vector2 screen, bool down);
    // The mouse moves with its left button down.
    void pushMouseMotion(eng::Vector2 screen);

    eng::Engine& engine_;
    SDL_Window* window_;
    void* context_;
    int width_ = 0;
    int height_ = 0;
    bool open_ = true;
    ClearColour clearColour_;
    Draw draw_;
    std::unique_ptr<Target> target_;
    std::chrono::steady_clock::time_point frameStart_;
};
