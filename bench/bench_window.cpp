// Wall time of one frame of the start island as a new game leaves it, at 1280 x 720: in a window (the
// engine's frame, the OpenGL back end drawing the screen, and glFinish so that the driver's work is
// inside the figure) and headless (the engine's frame on the null back end). Without a display the
// window figure is skipped with the reason.
//   xvfb-run -a -s "-screen 0 1280x720x24" env LIBGL_ALWAYS_SOFTWARE=1 build/default/bench/bench_window
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "bench/BenchWorld.h"
#include "engine/core/SceneManager.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "game/core/SceneLoadManager.h"
#include "game/player/MyPlayer.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFramesToReady = 3000;
// Frames after the region is ready and before timing: the first draws make the back end's buffers.
constexpr int kWarmUpFrames = 10;

// A window with an OpenGL 3.3 core context current on this thread, or the reason there is none.
class GlWindow {
public:
    GlWindow() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error_ = std::string("no display: ") + SDL_GetError();
            return;
        }
        video_ = true;
        // SDL falls back to drivers that show nothing; their figure would not be a window's.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
            error_ = "no display (only SDL's " + driver + " video driver)";
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("bench_window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                   kHeight, SDL_WINDOW_OPENGL);
        context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
        if (!context_) {
            error_ = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        } else if (epoxy_gl_version() < 33) {
            error_ = "OpenGL 3.3 is needed, the driver gives " + std::to_string(epoxy_gl_version());
        } else {
            SDL_GL_SetSwapInterval(0);
        }
    }
    ~GlWindow() {
        if (context_) {
            SDL_GL_DeleteContext(context_);
        }
        if (window_) {
            SDL_DestroyWindow(window_);
        }
        if (video_) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Empty when the window and its context are up.
    const std::string& error() const { return error_; }

private:
    bool video_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string error_;
};

// Loads "Island_1" as the menu's new game does and steps until its interface scenes are in and the
// new game has started; false when that never happens.
bool enterIsland(bench::BenchWorld& world) {
    SceneLoadManager::IsNewGame = true;
    eng::SceneManager& scenes = world.engine().scenes();
    if (!scenes.LoadSceneNow("Island_1", eng::LoadSceneMode::Single)) {
        return false;
    }
    for (int i = 0;
         i < kFramesToReady && (!scenes.IsLoaded("UI_RewardedChest") || MyPlayer::instance().inMenu()); ++i) {
        world.frame();
    }
    if (!scenes.IsLoaded("UI_RewardedChest") || MyPlayer::instance().inMenu()) {
        return false;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) {
        world.frame();
    }
    return true;
}

void WindowFrame(benchmark::State& state) {
    const GlWindow window;  // outlives the world: the back end frees its buffers in the context
    if (!window.error().empty()) {
        state.SkipWithError(("skipped, " + window.error() + "; run it under xvfb-run").c_str());
        return;
    }
    bench::BenchWorld world;
    auto backend = std::make_unique<eng::GlRenderBackend>();
    eng::GlRenderBackend& gl = *backend;
    eng::RenderSystem::instance().setBackend(std::move(backend));
    if (!enterIsland(world)) {
        state.SkipWithError("the island never became ready");
        return;
    }
    for (auto _ : state) {
        world.frame();
        // As the window draws: its clear, then the screen's cameras.
        glViewport(0, 0, kWidth, kHeight);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl.drawScreen(kWidth, kHeight);
        glFinish();
    }
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}
// Real time: the driver's work runs on threads of its own.
BENCHMARK(WindowFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

void HeadlessFrame(benchmark::State& state) {
    bench::BenchWorld world;
    if (!enterIsland(world)) {
        state.SkipWithError("the island never became ready");
        return;
    }
    for (auto _ : state) {
        world.frame();
    }
}
BENCHMARK(HeadlessFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
