/*
 * Opens an SDL window with an OpenGL context and ties it to the engine. Each frame, pumpEvents()
 * passes queued events through handle() into eng::Input and the engine's notifications,
 * waitForNextFrame() paces the loop, and present() draws and swaps. A script's keys, text and
 * pointer 0 are pushed on the same SDL queue, so they take effect at the next pumpEvents(), not at
 * the call. Drawing, pointer conversion and captures share width_ and height_, the drawable size
 * in pixels, which updateSize() sets and passes on to the engine.
 */
#include "app/DesktopWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/KeyboardMapping.h"
#include "engine/render/GlRenderBackend.h"

namespace {

constexpr int kDefaultFrameRate = 30;
// A frame longer than this (a debugger stop, a dragged window) counts as this long.
constexpr float kLongestFrame = 1.0f;

// SDL keeps one last message that a later call may replace, so read this right after the failing
// call and before any clean-up.
std::string sdlError() {
    const char* e = SDL_GetError();
    return e && *e ? e : "unknown error";
}

// SDL numbers the middle button before the right one, so subtracting one from its number would
// swap the two. The -1 stands for the extra buttons, which handle() drops.
int mouseButtonOf(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

// Sends a script's presses and keys as SDL events, so they take the player's path into the game.
class DesktopWindow::Target : public ScriptTarget {
public:
    explicit Target(DesktopWindow& window) : window_(window) {}

    void tap(eng::Vector2 point, int pointer) override {
        if (pointer != 0) {
            ScriptTarget::tap(point, pointer);  // the window has one mouse; a second finger is a touch
            return;
        }
        window_.pushMouse(point, true);
        // Both events are queued before the next pump, so a single pumpEvents() feeds the press
        // and the release.
        window_.pushMouse(point, false);
    }
    void press(eng::Vector2 point, int pointer) override {
        if (pointer != 0) {
            ScriptTarget::press(point, pointer);
            return;
        }
        window_.pushMouse(point, true);
    }
    void release(eng::Vector2 point, int pointer) override {
        if (pointer != 0) {
            ScriptTarget::release(point, pointer);
            return;
        }
        window_.pushMouse(point, false);
    }
    void move(eng::Vector2 point, int pointer) override {
        if (pointer != 0) {
            ScriptTarget::move(point, pointer);
            return;
        }
        window_.pushMouseMotion(point);
    }
    // The key goes out as a scancode and handleKey() maps it back with fromUsage(); this works
    // because SDL numbers scancodes as USB keyboard usages. The modifiers stay 0, so a scripted
    // Return never counts as Alt+Enter, while a scripted F11 does switch full screen.
    void keyState(eng::KeyCode key, bool down) override {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(window_.window_);
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = static_cast<SDL_Scancode>(eng::KeyboardMapping::usageOf(key));
        e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
        SDL_PushEvent(&e);
    }
    // Through the event queue as a keyboard's text arrives, in pieces that fit the event.
    void typeText(const std::string& utf8) override {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = SDL_GetWindowID(window_.window_);
        // One byte is kept for the terminating null, because handle() passes the text on as a C
        // string.
        const std::size_t room = sizeof(e.text.text) - 1;
        for (std::size_t at = 0; at < utf8.size();) {
            std::size_t n = std::min(room, utf8.size() - at);
            // Never split a character.
            while (n > 0 && at + n < utf8.size() &&
                   (static_cast<unsigned char>(utf8[at + n]) & 0xC0) == 0x80) {
                // The byte tested is the first one left out; if it continues a character, the cut
                // moves back towards that character's first byte. With room for 31 bytes and 30
                // plain letters before a two-byte character, n drops from 31 to 30 and the whole
                // character opens the next event.
                --n;
            }
            std::memcpy(e.text.text, utf8.data() + at, n);
            e.text.text[n] = '\0';
            // SDL copies the event into its queue, so the same e can be refilled for the next
            // piece.
            SDL_PushEvent(&e);
            at += n;
        }
    }
    std::optional<eng::Picture> capture(std::string&, std::string& error) override {
        return window_.capture(error);
    }
    bool screenshot(const std::string& file, std::string& note, std::string& error) override {
        if (!window_.screenshot(file, error)) {
            return false;
        }
        note = "screenshot " + file + " written (" + std::to_string(window_.width()) + "x" +
               std::to_string(window_.height()) + ")";
        return true;
    }

private:
    // The window owns this target through target_, so the reference stays valid for the target's
    // whole life.
    DesktopWindow& window_;
};

// No DesktopWindow exists until the last line, so no destructor cleans up after a failure: each
// early return must itself release what was made so far, newest first. A new step that can fail
// needs the same.
std::unique_ptr<DesktopWindow> DesktopWindow::open(eng::Engine& engine, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = sdlError();
        return nullptr;
    }
    // Without a display SDL may fall back to a driver that shows nothing; only a caller who names one
    // in SDL_VIDEODRIVER gets it.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // An empty SDL_VIDEODRIVER counts as not set.
    if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && !(asked && *asked)) {
        error = "no display (only SDL's " + driver + " video driver is available)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // SDL reads these attributes while it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    // The engine's screen size, unless the display is smaller.
    int w = engine.device().screenWidth();
    int h = engine.device().screenHeight();
    SDL_Rect usable{};
    // The usable bounds leave out taskbars and docks. If the query fails, the engine's size
    // stands. Each side is limited on its own, so the shape can change: 1920x1080 on a usable
    // 1920x1040 opens as 1920x1040.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        w = std::min(w, usable.w);
        h = std::min(h, usable.h);
    }
    SDL_Window* window =
        SDL_CreateWindow("island", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        error = sdlError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = "no OpenGL 3.3 core context: " + sdlError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The version is the major number times ten plus the minor, so 3.1 reads as 31 and is split
    // again for the message. The query needs a current context, which SDL_GL_CreateContext has
    // just provided.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the driver gives " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Frames are paced by the loop at the target frame rate, not by the display.
    SDL_GL_SetSwapInterval(0);
    // SDL reports typed characters as SDL_TEXTINPUT only while text input is on; the destructor
    // turns it off.
    SDL_StartTextInput();
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<DesktopWindow>(new DesktopWindow(engine, window, context));
}

// Takes over the window and the context; the destructor releases them. The frame clock starts
// here, so the first waitForNextFrame() measures from the opening.
DesktopWindow::DesktopWindow(eng::Engine& engine, SDL_Window* window, void* context)
    : engine_(engine),
      window_(window),
      context_(context),
      target_(std::make_unique<Target>(*this)),
      frameStart_(std::chrono::steady_clock::now()) {
    // The size asked for was in window points and may have been cut to the display, so the engine
    // is told the real pixel size before the first frame.
    updateSize();
    eng::Log::info("window " + std::to_string(width_) + "x" + std::to_string(height_) + " (" +
                   SDL_GetCurrentVideoDriver() + "), " +
                   reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", OpenGL " +
                   reinterpret_cast<const char*>(glGetString(GL_VERSION)));
}

// The context goes before its window, and the video subsystem last, balancing the
// SDL_InitSubSystem in open().
DesktopWindow::~DesktopWindow() {
    SDL_StopTextInput();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

ScriptTarget& DesktopWindow::scriptTarget() {
    return *target_;
}

void DesktopWindow::updateSize() {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // An unchanged size also stops here: a full-screen switch calls this directly and again
    // through its size event, and the engine should hear of one change once.
    if (w <= 0 || h <= 0 || (w == width_ && h == height_)) {
        return;  // minimised: keep the last size
    }
    width_ = w;
    height_ = h;
    engine_.device().setScreenSize(w, h);
}

// Scales points to pixels, then flips y. In an 800x600 window with a 1600x1200 drawable, the point
// (100, 50) becomes (200, 1200 - 100) = (200, 1100). A window side of 0 falls back to a scale of 1
// instead of dividing by it.
eng::Vector2 DesktopWindow::toScreen(int x, int y) const {
    int ww = 0;
    int wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    // Window points may be fewer than pixels on a high-density display.
    const float sx = ww > 0 ? static_cast<float>(width_) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(height_) / static_cast<float>(wh) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(height_) - static_cast<float>(y) * sy};
}

// The inverse of toScreen(): with the same sizes, (200, 1100) returns to (100, 50). Events carry
// whole points, so on a high-density display a position can shift by a pixel: x 201 becomes point
// 101, which reads back as 202.
SDL_Point DesktopWindow::toWindow(eng::Vector2 screen) const {
    int ww = 0;
    int wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const float sx = width_ > 0 ? static_cast<float>(ww) / static_cast<float>(width_) : 1.0f;
    const float sy = height_ > 0 ? static_cast<float>(wh) / static_cast<float>(height_) : 1.0f;
    return {static_cast<int>(std::lround(screen.x * sx)),
            static_cast<int>(std::lround((static_cast<float>(height_) - screen.y) * sy))};
}

void DesktopWindow::pushMouse(eng::Vector2 screen, bool down) {
    const SDL_Point at = toWindow(screen);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(window_);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = at.x;
    e.button.y = at.y;
    SDL_PushEvent(&e);
}

void DesktopWindow::pushMouseMotion(eng::Vector2 screen) {
    const SDL_Point at = toWindow(screen);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(window_);
    // handle() takes just the position from a motion event; whether the button is held follows
    // from the press and release events.
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = at.x;
    e.motion.y = at.y;
    SDL_PushEvent(&e);
}

// Empties the queue even after a close event, so what was queued behind it still reaches the
// input. Nothing sets open_ back to true, so once false the result stays false.
bool DesktopWindow::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        handle(event);
    }
    return open_;
}

void DesktopWindow::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            open_ = false;
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(event);
            break;
        case SDL_TEXTINPUT:
            eng::Input::feedText(event.text.text);
            break;
        case SDL_MOUSEMOTION:
            eng::Input::feedMousePosition(toScreen(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEWHEEL: {
            // Some systems report a natural-scrolling wheel flipped.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            eng::Input::feedMouseScroll(
                {flip * static_cast<float>(event.wheel.x), flip * static_cast<float>(event.wheel.y)});
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = mouseButtonOf(event.button.button);
            if (button < 0) {
                break;
            }
            // The press lands where the button went, even without a motion event before it.
            eng::Input::feedMousePosition(toScreen(event.button.x, event.button.y));
            eng::Input::feedMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        default:
            break;
    }
}

void DesktopWindow::handleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        // Sent for size changes made by the user and by the program alike.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateSize();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine_.notifyFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            engine_.notifyFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            engine_.notifyPause(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            // The event was queued earlier, while the flags tell the state now: if the window is
            // minimised at this point, the engine stays paused.
            if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) {
                break;
            }
            engine_.notifyPause(false);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            open_ = false;
            break;
        default:
            break;
    }
}

void DesktopWindow::handleKey(const SDL_Event& event) {
    const SDL_Keysym& sym = event.key.keysym;
    const bool down = event.type == SDL_KEYDOWN;
    const bool fullScreenKey =
        sym.scancode == SDL_SCANCODE_F11 ||
        ((sym.scancode == SDL_SCANCODE_RETURN || sym.scancode == SDL_SCANCODE_KP_ENTER) &&
         (sym.mod & KMOD_ALT));
    if (fullScreenKey) {
        // The window's own key: the game never sees it.
        if (down && !event.key.repeat) {
            toggleFullScreen();
        }
        return;
    }
    // Scancodes name a key's position, not its letter, so the mapping does not depend on the
    // keyboard layout. Keys the engine has no code for are dropped below.
    const eng::KeyCode key = eng::KeyboardMapping::fromUsage(static_cast<int>(sym.scancode));
    if (key == eng::KeyCode::None) {
        return;
    }
    eng::Input::feedKey(key, down);
}

void DesktopWindow::toggleFullScreen() {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        eng::Log::warning("window: cannot switch full screen: " + sdlError());
    }
    // Takes the new size at once, so a frame drawn before the next pumpEvents() already fits.
    updateSize();
}

float DesktopWindow::waitForNextFrame() {
    using clock = std::chrono::steady_clock;
    // A rate of 0 or less means none was set, and would also break the division below.
    const int fps = eng::Time::targetFrameRate() > 0 ? eng::Time::targetFrameRate() : kDefaultFrameRate;
    const auto due =
        frameStart_ + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
    // At 30 frames a second the frame is due about 33 ms after the last one began: after 10 ms of
    // work this sleeps some 23 ms, after 50 ms it returns at once and dt is 0.05.
    std::this_thread::sleep_until(due);
    const auto now = clock::now();
    const float dt = std::chrono::duration<float>(now - frameStart_).count();
    // Starting from now, not from due, means a late frame is not made up by a run of short ones.
    // The limit below touches just the returned value, so after a stop of 5 seconds the caller
    // gets 1 and the other 4 are dropped.
    frameStart_ = now;
    return std::min(dt, kLongestFrame);
}

// Shared by present() and capture(), so a captured picture goes through the same steps as a shown
// frame. It leaves the result in the back buffer without swapping. A missing colour source and a
// source that returns nothing both give kDefaultClear.
void DesktopWindow::draw() {
    const eng::Color c = (clearColour_ ? clearColour_() : std::nullopt).value_or(kDefaultClear);
    glViewport(0, 0, width_, height_);
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (draw_) {
        draw_(width_, height_);
    }
}

void DesktopWindow::present() {
    draw();
    SDL_GL_SwapWindow(window_);
}

std::optional<eng::Picture> DesktopWindow::capture(std::string& error) {
    // After a swap the back buffer holds nothing defined, so the frame is drawn once more to read it.
    draw();
    glFinish();
    std::optional<eng::Picture> picture = eng::Picture::create(width_, height_);
    if (!picture) {
        error = "the window is " + std::to_string(width_) + "x" + std::to_string(height_);
        return std::nullopt;
    }
    glReadBuffer(GL_BACK);
    eng::GlRenderBackend::readFramebuffer(*picture);
    // OpenGL keeps an error until it is asked for, so one raised earlier, while drawing for
    // example, also fails the capture.
    if (const GLenum glError = glGetError(); glError != GL_NO_ERROR) {
        error = "the back buffer cannot be read (OpenGL error " + std::to_string(glError) + ")";
        return std::nullopt;
    }
    // What blending left in alpha is not shown.
    std::vector<std::uint8_t>& out = picture->pixels();
    // Pixels are four bytes each with alpha last, so this visits bytes 3, 7, 11 and so on.
    for (std::size_t i = 3; i < out.size(); i += 4) {
        out[i] = 255;
    }
    return picture;
}

bool DesktopWindow::screenshot(const std::filesystem::path& file, std::string& error) {
    const std::optional<eng::Picture> picture = capture(error);
    if (!picture) {
        return false;
    }
    if (!picture->writePng(file)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}
