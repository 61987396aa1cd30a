#include <CLI/CLI.hpp>

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AdPlaceholder.h"
#include "app/ContentFolder.h"
#include "app/DesktopWindow.h"
#include "app/StepFile.h"
#include "app/StepFileRunner.h"
#include "app/StorePlaceholder.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WebRequest.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "game/devtools/LevelTool.h"
#include "game/services/DevToDevAnalytics.h"
#include "game/services/MyAppodeal.h"
#include "game/services/MyIAP.h"
#include "platform/services/JsonLinesAnalyticsOutlet.h"
#include "platform/services/LocalAdService.h"
#include "platform/services/LocalStoreService.h"

namespace {

std::atomic<bool> stopRequested{false};

void onSignal(int) {
    stopRequested = true;
}

constexpr const char* kFirstScene = "Logo";
constexpr float kFrameLength = 1.0f / 30.0f;

// A helper run never touches the player's saves: it gets a data folder of its own unless one is given.
int runTool(LevelTool::Options tool, const std::string& dataDir) {
    std::filesystem::path folder = dataDir;
    std::string made;
    if (folder.empty()) {
        made = (std::filesystem::temp_directory_path() / "island-tool-XXXXXX").string();
        if (!mkdtemp(made.data())) {
            std::fprintf(stderr, "island: cannot make a data folder for the tool\n");
            return 1;
        }
        folder = made;
    }
    int status = 1;
    std::string message;
    {
        eng::Engine::Options options;
        options.dataDir = std::filesystem::absolute(folder);
        eng::Engine engine(options);
        status = LevelTool::Run(engine, tool, message);
    }
    if (!made.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(made, ignored);
    }
    if (status != 0) {
        std::fprintf(stderr, "island: --tool %s: %s\n", tool.tool.c_str(), message.c_str());
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"island: a crafting and taming game on an island full of dinosaurs"};
    app.set_version_flag("--version", "island 0.1.0");
    bool headless = false;
    std::string dataDir;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::vector<std::string> scenes;
    app.add_flag("--headless", headless, "run without a window, on a virtual clock");
    app.add_option("--data-dir", dataDir, "keep saves, settings and logs under this folder");
    app.add_option("--frames", frames, "stop after this many frames")->check(CLI::PositiveNumber);
    // NaN passes a plain "not negative" check and would never be reached; infinity never ends either.
    app.add_option("--seconds", seconds, "stop after this many seconds of game time")
        ->check(CLI::Validator(
            [](const std::string& text) -> std::string {
                double value = 0;
                if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value) || value < 0) {
                    return "a finite number of seconds, 0 or more, is needed, not " + text;
                }
                return {};
            },
            "NONNEGATIVE FINITE"));
    app.add_option("--scene", scenes,
                   "start from this scene instead of the first one (with --tool: repeatable, the scenes the "
                   "helper works on)");
    std::string ads = "finished";
    app.add_option("--ads", ads, "how every ad ends: finished, skipped, failed, or none (no ad ever loads)")
        ->check(CLI::IsMember({"finished", "skipped", "failed", "none"}));
    std::string store = "purchased";
    app.add_option("--store", store,
                   "how every real-money purchase ends: purchased, cancelled, failed, deferred-purchased or "
                   "deferred-cancelled (settled at the next start); unavailable: the store never opens")
        ->check(CLI::IsMember(
            {"purchased", "cancelled", "failed", "deferred-purchased", "deferred-cancelled", "unavailable"}));
    std::string scriptPath;
    app.add_option("--script", scriptPath, "play the steps of this file, then stop (see README.md)");
    std::string screenshotPath;
    app.add_option("--screenshot", screenshotPath,
                   "when the run ends (after --frames N, say), write the window's picture to this PNG file");
    LevelTool::Options tool;
    app.add_option("--tool", tool.tool,
                   "run a level-design helper (Component.Operation, as SetOnGround.Set) on --scene's object "
                   "--object, headless, and write the changed scene to --output (a folder for several)");
    app.add_option("--template", tool.templates,
                   "with --tool: in place of --scene, a template or a folder of templates under content "
                   "(prefab/Buildings)");
    app.add_option("--object", tool.object, "with --tool: the path of the object the helper works on");
    app.add_option("--set", tool.settings, "with --tool: a field of the helper, as field=value (repeatable)");
    app.add_option("--output", tool.output,
                   "with --tool: the file the changed document goes to, or the folder for several");
    app.footer(
        "Environment:\n  ISLAND_CONTENT_DIR  load the game's content from this folder (else the content "
        "installed "
        "beside the program, else the source tree's)");
    CLI11_PARSE(app, argc, argv);

    // Read whole before anything starts, so that a bad line costs no play time.
    std::optional<StepFileRunner> script;
    if (!scriptPath.empty()) {
        std::string error;
        auto file = StepFile::read(scriptPath, error);
        if (!file) {
            std::fprintf(stderr, "island: bad script: %s\n", error.c_str());
            return 2;
        }
        script.emplace(std::move(*file), kFrameLength);
    }

    // Before the engine exists, so that a game without its content writes nothing anywhere.
    std::string contentError;
    const auto contentFolder = chooseContentFolder(contentError);
    if (!contentFolder) {
        std::fprintf(stderr, "island: cannot start: %s\n", contentError.c_str());
        return 1;
    }

    if (!tool.tool.empty()) {
        // The picture helpers need no scene; the others name the ones they want.
        tool.scenes = scenes;
        return runTool(tool, dataDir);
    }
    if (scenes.size() > 1) {
        std::fprintf(stderr, "island: --scene names one scene to start from, not %zu\n", scenes.size());
        return 2;
    }
    const std::string scene = scenes.empty() ? kFirstScene : scenes.front();

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    eng::Engine::Options options;
    if (!dataDir.empty()) {
        options.dataDir = std::filesystem::absolute(dataDir);
    }
    eng::Engine engine(options);
    eng::Log::setFile(eng::DataFolder::statePath() / "island.log");
    eng::Log::info("content folder: " + contentFolder->string());
    // Before the first scene: the session events come before anything else.
    DevToDevAnalytics::SetOutlet(
        std::make_shared<plat::JsonLinesAnalyticsOutlet>(eng::DataFolder::statePath() / "analytics.jsonl"));

    // Headless every ad ends as --ads says, at once; the window puts up its placeholder first.
    const plat::AdOutcome adOutcome = ads == "skipped"  ? plat::AdOutcome::Skipped
                                      : ads == "failed" ? plat::AdOutcome::Failed
                                                        : plat::AdOutcome::Finished;
    auto adService = std::make_shared<plat::LocalAdService>();
    for (plat::AdType type : {plat::AdType::Interstitial, plat::AdType::RewardedVideo}) {
        adService->setFill(type, ads != "none");
        adService->setOutcome(type, adOutcome);
    }
    MyAppodeal::SetService(adService);
    AdPlaceholder adPlaceholder(adOutcome);
    struct PresenterRelease {
        plat::LocalAdService& service;
        ~PresenterRelease() { service.setPresenter(nullptr); }
    } presenterRelease{*adService};

    // Before the first scene, whose application object starts the store.
    auto storeService = std::make_shared<plat::LocalStoreService>();
    storeService->setAvailable(store != "unavailable");
    storeService->setOutcome(
        plat::LocalStoreService::outcomeNamed(store).value_or(plat::StoreOutcome::Purchased));
    MyIAP::SetService(storeService);
    // Headless every purchase ends at once; the window shows the store's dialog first.
    StorePlaceholder storePlaceholder;
    struct StorePresenterRelease {
        plat::LocalStoreService& service;
        ~StorePresenterRelease() { service.setPresenter(nullptr); }
    } storePresenterRelease{*storeService};

    std::string error;
    // Before the first scene, so that it lays out for the window's size.
    std::unique_ptr<DesktopWindow> window;
    if (!headless) {
        window = DesktopWindow::open(engine, error);
        if (!window) {
            std::fprintf(stderr,
                         "island: cannot open a window: %s; run with --headless to play without one\n",
                         error.c_str());
            return 1;
        }
        if (script) {
            script->setTarget(window->scriptTarget());
        }
        adService->setPresenter(adPlaceholder.presenter());
        storeService->setPresenter(storePlaceholder.presenter());
        window->setClearColour([]() -> std::optional<eng::Color> {
            if (const eng::Camera* camera = eng::Camera::main()) {
                return camera->backgroundColor;
            }
            return std::nullopt;
        });
        eng::RenderSystem::instance().setBackend(std::make_unique<eng::GlRenderBackend>());
        // Looked up each time: an engine reset puts the null back end back.
        window->setDraw([](int width, int height) {
            if (auto* gl = dynamic_cast<eng::GlRenderBackend*>(&eng::RenderSystem::instance().backend())) {
                gl->drawScreen(width, height);
            }
        });
    }
    // The GL back end gives its buffers back while the window's context still lives.
    struct BackendRelease {
        bool armed;
        ~BackendRelease() {
            if (armed) {
                eng::RenderSystem::instance().setBackend(nullptr);
            }
        }
    } backendRelease{window != nullptr};
    if (!engine.scenes().LoadSceneNow(scene, eng::LoadSceneMode::Single, &error)) {
        std::fprintf(stderr, "island: cannot start: %s\n", error.c_str());
        return 1;
    }

    long frame = 0;
    double elapsed = 0;
    while (!stopRequested && !engine.quitRequested()) {
        if (frames && frame >= *frames) {
            break;
        }
        if (seconds && elapsed + 1e-9 >= *seconds) {
            break;
        }
        if (script) {
            const auto status = script->beforeFrame();
            if (status == StepFileRunner::Status::Failed) {
                std::fprintf(stderr, "island: script failed: %s\n", script->failure().c_str());
                engine.notifyQuit();
                return 1;
            }
            if (status == StepFileRunner::Status::Finished) {
                break;
            }
        }
        float dt = kFrameLength;
        if (window) {
            if (!window->pumpEvents()) {
                break;
            }
            const float realDt = window->waitForNextFrame();
            // A script counts its waits in frames of the run's clock: game time stays 1/30 s a frame
            // however slowly a loaded machine draws, so a held key walks as far as it does headless.
            dt = script ? kFrameLength : realDt;
        }
        if (window) {
            adPlaceholder.update(dt);
            storePlaceholder.update(dt);
        } else if (script) {
            // On the virtual clock a script's frames outrun any thread: each web answer lands on the frame
            // after its request, as on a fast network, so that a run goes the same way every time.
            eng::WebRequests::waitIdle();
        }
        engine.Frame(dt);
        if (window) {
            window->present();
        }
        ++frame;
        elapsed += dt;
    }
    int status = 0;
    if (!screenshotPath.empty()) {
        if (!window) {
            eng::Log::info("screenshot " + screenshotPath + " skipped: no window yet");
        } else if (!window->screenshot(screenshotPath, error)) {
            std::fprintf(stderr, "island: screenshot: %s\n", error.c_str());
            status = 1;
        } else {
            eng::Log::info("screenshot " + screenshotPath + " written (" + std::to_string(window->width()) +
                           "x" + std::to_string(window->height()) + ")");
        }
    }
    engine.notifyQuit();
    // A script cut short proved nothing past where it stopped.
    if (script && !script->finished()) {
        std::fprintf(stderr, "island: the run stopped before the script ended (at %s:%d)\n",
                     scriptPath.c_str(), script->currentLine());
        return 1;
    }
    return status;
}
