/*
 * Plays a list of scripted steps against the running game, asked once before each frame.
 * beforeFrame carries out all the steps up to the next wait within one call, and a wait then lets
 * frames pass by counting framesLeft_ down. Other steps go through run to a handler, which finds
 * an object, a component or a part of the game by name and acts on it or compares it with the
 * expected value. A handler that fails puts the reason in failure_, and the play stops there. The
 * pointer steps share held_, so a press or hold must come before a move or release.
 */
#include "app/StepFileRunner.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/DrawnCheck.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathFields.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerDriver.h"
#include "engine/ui/Text.h"
#include "game/core/Balance.h"
#include "game/core/Currency.h"
#include "game/core/ItemCollection.h"
#include "game/core/ParseObjects.h"
#include "game/persistence/SavePlayerItems.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerItemsColection.h"
#include "game/player/PlayerStatistic.h"
#include "game/player/StatEnum.h"
#include "game/world/BuildBlock.h"
#include "game/world/DropBox.h"
#include "game/world/ResourceObject.h"
#include "game/world/SceneIsland.h"
#include "game/world/SpawnBuildingController.h"
#include "game/world/SpawnResourceController.h"
#include "game/world/WeatherUpdateer.h"

namespace {

// The far edges are outside: on a screen 1280 wide, x of 1279.5 is on it and 1280 is not.
bool onScreen(eng::Vector2 point) {
    const eng::Device& device = eng::Engine::instance().device();
    return point.x >= 0 && point.y >= 0 && point.x < static_cast<float>(device.screenWidth()) &&
           point.y < static_cast<float>(device.screenHeight());
}

// The pointer the script presses with; a player's first finger.
constexpr int kPointer = 0;
// Axis and number fields compare with room for float rounding ("0.3" against a float's 0.30000001).
constexpr double kTolerance = 1e-5;

// The room grows with b above 1 and stays fixed below it: an expected 200 allows 0.002, an
// expected 0 allows 0.00001. The two sides are not alike, so callers pass the expected value
// second.
bool nearlyEqual(double a, double b) {
    return std::fabs(a - b) <= kTolerance * std::max(1.0, std::fabs(b));
}

// "196.36072" and "196.3607", or vectors written "x,y,z": the same numbers within the tolerance, so
// that a float's last digit (another compiler, another build) does not fail a step.
bool sameNumbers(const std::string& actual, const std::string& expected) {
    // One part that is no number empties the whole result, so "1,x,3" counts as text and not as
    // two numbers.
    const auto split = [](const std::string& text) {
        std::vector<double> numbers;
        std::size_t start = 0;
        for (;;) {
            const std::size_t comma = text.find(',', start);
            double value = 0;
            // After the last comma the length comes out far too large, and substr cuts it to the
            // end of the text.
            if (!eng::detail::parseNumber(text.substr(start, comma - start), value)) {
                return std::vector<double>{};
            }
            numbers.push_back(value);
            if (comma == std::string::npos) {
                return numbers;
            }
            start = comma + 1;
        }
    };
    const std::vector<double> a = split(actual);
    const std::vector<double> b = split(expected);
    // Checking one side for empty is enough, since an empty b then differs in size. Vectors of
    // different lengths are never the same.
    if (a.empty() || a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!nearlyEqual(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

}  // namespace

// frameLength is the seconds of play in one frame. The waits divide by it, so it must be above
// zero.
StepFileRunner::StepFileRunner(StepFile file, float frameLength)
    : file_(std::move(file)), frameLength_(frameLength) {}

// Gives the script line to show for the present moment, or 0 for a script without steps. When all
// the steps are taken it stays on the last one: with next_ at 3 of 3 it reads steps[2].
int StepFileRunner::currentLine() const {
    const auto& steps = file_.steps();
    if (steps.empty()) {
        return 0;
    }
    // A wait in progress is the step before next_.
    const std::size_t i = framesLeft_ > 0 || next_ >= steps.size() ? next_ - 1 : next_;
    return steps[std::min(i, steps.size() - 1)].line;
}

// Returns RunFrame to have one frame played, Finished when the steps and the last wait are over,
// and Failed from the first failure on, in every later call too. The caller has to play exactly
// one frame for each RunFrame, or the waits come out wrong.
StepFileRunner::Status StepFileRunner::beforeFrame() {
    if (!failure_.empty()) {
        return Status::Failed;
    }
    recordLinks();
    const auto& steps = file_.steps();
    for (;;) {
        // This wait can end early, so it is handled apart from the plain count below. With a lead
        // of 5 frames and a budget of 305, the services are first asked once framesLeft_ is down
        // to 300, after five frames of play.
        if (servicesStep_) {
            // The first frames let a tap that asked the services be handled before their answers are awaited.
            if (framesLeft_ <= servicesBudget_ - kServiceLeadFrames && servicesSettled()) {
                // Both are cleared so that the loop goes on to the next step in this same call,
                // with no frame spent in between.
                servicesStep_ = nullptr;
                framesLeft_ = 0;
            } else if (framesLeft_ > 0) {
                --framesLeft_;
                return Status::RunFrame;
            } else {
                // The step was remembered so that this message, which comes many frames later,
                // still names the line of the wait.
                fail(*servicesStep_, "wait services: the store or the ad service has not answered within " +
                                         std::to_string(kServiceWaitSeconds) + " s of play");
                return Status::Failed;
            }
        }
        // Left when a wait is running or the steps have run out. The steps before that point all
        // ran without a frame between them, so whatever needs a frame to take effect needs a wait
        // in the script.
        if (framesLeft_ != 0 || next_ >= steps.size()) {
            break;
        }
        // Moved on before the step is carried out, so during a wait next_ already points past it;
        // currentLine steps back one for that reason.
        const ScriptedStep& step = steps[next_++];
        if (step.kind == ScriptedStepKind::WaitServices) {
            // Points into file_, whose steps must stay as they are while the wait lasts.
            servicesStep_ = &step;
            servicesBudget_ =
                kServiceLeadFrames + static_cast<long>(std::ceil(kServiceWaitSeconds / frameLength_));
            framesLeft_ = servicesBudget_;
        } else if (step.kind == ScriptedStepKind::WaitFrames) {
            // A wait of 0 frames leaves the loop running straight into the next step, while a wait
            // in seconds takes at least one frame.
            framesLeft_ = static_cast<long>(step.number);
        } else if (step.kind == ScriptedStepKind::WaitSeconds) {
            // Whole frames of the app's clock; a tiny slack so that 1 s at 1/30 s is 30 frames, not 31.
            framesLeft_ = std::max(1L, static_cast<long>(std::ceil(step.number / frameLength_ - 1e-6)));
        } else if (!run(step)) {
            // The handler has already stored its reason through fail, and the test at the top of
            // this method answers the calls that follow.
            return Status::Failed;
        }
    }
    // The frame granted now counts towards the wait. A wait of 3 goes to 2 in the call that starts
    // it, so three calls return RunFrame and the fourth takes the next step.
    if (framesLeft_ > 0) {
        --framesLeft_;
        return Status::RunFrame;
    }
    return Status::Finished;
}

// Hands the step to its handler and passes on the result; false means that the play ends. A new
// kind of step needs a case here, because one without it drops to the end and counts as passed.
bool StepFileRunner::run(const ScriptedStep& step) {
    switch (step.kind) {
        case ScriptedStepKind::Tap:
            return tap(step);
        case ScriptedStepKind::TapWorld:
            return tapWorld(step);
        case ScriptedStepKind::Click:
            return click(step);
        case ScriptedStepKind::Press:
            return press(step);
        case ScriptedStepKind::Hold:
            return hold(step);
        case ScriptedStepKind::Release:
            return release(step);
        case ScriptedStepKind::Move:
            return move(step);
        case ScriptedStepKind::Place:
            return place(step);
        case ScriptedStepKind::SetAxis:
            return setAxis(step);
        case ScriptedStepKind::ExpectText:
            return expectText(step);
        case ScriptedStepKind::ExpectActive:
            return expectActive(step);
        case ScriptedStepKind::ExpectField:
            return expectField(step);
        case ScriptedStepKind::ExpectAxis:
            return expectAxis(step);
        case ScriptedStepKind::ExpectScene:
            return expectScene(step);
        case ScriptedStepKind::Call:
            return call(step);
        case ScriptedStepKind::Screenshot:
            return screenshot(step);
        case ScriptedStepKind::Key:
            target().key(static_cast<eng::KeyCode>(step.number));
            return true;
        case ScriptedStepKind::ExpectKey:
            return expectKey(step);
        case ScriptedStepKind::ExpectDrawn:
            return expectDrawn(step);
        case ScriptedStepKind::HoldKey:
        case ScriptedStepKind::ReleaseKey:
            // Serves both kinds: the comparison is true for a hold and false for a release.
            target().keyState(static_cast<eng::KeyCode>(step.number), step.kind == ScriptedStepKind::HoldKey);
            return true;
        case ScriptedStepKind::ExpectPosition:
            return expectPosition(step);
        case ScriptedStepKind::ExpectHeight:
            return expectHeight(step);
        case ScriptedStepKind::ExpectStat:
            return expectStat(step);
        case ScriptedStepKind::Give:
            return give(step);
        case ScriptedStepKind::Wallet:
            return wallet(step);
        case ScriptedStepKind::Drop:
            return drop(step);
        case ScriptedStepKind::TakeBag:
            return takeBag(step);
        case ScriptedStepKind::ExpectBags:
            return expectBags(step);
        case ScriptedStepKind::ExpectBag:
            return expectBag(step);
        case ScriptedStepKind::ExpectDays:
            return expectDays(step);
        case ScriptedStepKind::Weather:
            return weather(step);
        case ScriptedStepKind::Equip:
            return equip(step);
        case ScriptedStepKind::ExpectItem:
            return expectItem(step);
        case ScriptedStepKind::ExpectEquipped:
            return expectEquipped(step);
        case ScriptedStepKind::ExpectWorn:
            return expectWorn(step);
        case ScriptedStepKind::ExpectResource:
            return expectResource(step);
        case ScriptedStepKind::ExpectDespawned:
            return expectDespawned(step);
        case ScriptedStepKind::Spawn:
            return spawn(step);
        case ScriptedStepKind::ExpectSounds:
            return expectSounds(step);
        case ScriptedStepKind::ExpectChildren:
            return expectChildren(step);
        case ScriptedStepKind::Aim:
            return aim(step);
        case ScriptedStepKind::ExpectBuilding:
            return expectBuilding(step);
        case ScriptedStepKind::ExpectPiece:
            return expectPiece(step);
        case ScriptedStepKind::NetworkTime:
            return networkTime(step);
        case ScriptedStepKind::Seed:
            // Restarts the engine's shared random numbers, so draws made after this step repeat
            // from one playthrough to the next as long as they come in the same order.
            eng::Random::setSeed(static_cast<std::uint32_t>(step.number));
            return true;
        case ScriptedStepKind::QuestTime:
            return questTime(step);
        case ScriptedStepKind::ExpectQuest:
            return expectQuest(step);
        case ScriptedStepKind::ExpectQuests:
            return expectQuests(step);
        case ScriptedStepKind::ClaimQuest:
            return claimQuest(step);
        case ScriptedStepKind::BuyQuestTime:
            return buyQuestTime(step);
        case ScriptedStepKind::RepeatQuest:
            return repeatQuest(step);
        case ScriptedStepKind::SkipQuest:
            return skipQuest(step);
        case ScriptedStepKind::ExpectWallet:
            return expectWallet(step);
        case ScriptedStepKind::Kill:
            // At once, as a player's battery or a crash would end it: no quit, no save on the way out.
            std::raise(SIGKILL);
            // SIGKILL cannot be caught or ignored, so the process ends in the line above; this
            // just closes the case.
            return false;
        case ScriptedStepKind::ExpectCreature:
            return expectCreature(step);
        case ScriptedStepKind::ExpectDistance:
            return expectDistance(step);
        case ScriptedStepKind::PlayTime:
            return playTime(step);
        case ScriptedStepKind::ExpectPet:
            return expectPet(step);
        case ScriptedStepKind::ExpectRiding:
            return expectRiding(step);
        case ScriptedStepKind::ExpectTamed:
            return expectTamed(step);
        case ScriptedStepKind::ExpectColour:
            return expectColour(step);
        case ScriptedStepKind::ExpectPetTimer:
            return expectPetTimer(step);
        case ScriptedStepKind::PetRow:
            return petRow(step);
        case ScriptedStepKind::AimWorld:
            return aimWorld(step);
        case ScriptedStepKind::ExpectPurchase:
            return expectPurchase(step);
        case ScriptedStepKind::StoreNext:
            return storeNext(step);
        case ScriptedStepKind::StoreRepeat:
            return storeRepeat(step);
        case ScriptedStepKind::StoreBuy:
            return storeBuy(step);
        case ScriptedStepKind::ExpectReceipt:
            return expectReceipt(step);
        case ScriptedStepKind::ExpectReward:
            return expectReward(step);
        case ScriptedStepKind::ClaimReward:
            return claimReward(step);
        case ScriptedStepKind::ExpectInteractable:
            return expectInteractable(step);
        case ScriptedStepKind::ExpectSprite:
            return expectSprite(step);
        case ScriptedStepKind::ExpectPaused:
            return expectPaused(step);
        case ScriptedStepKind::ExpectAnalytics:
            return expectAnalytics(step);
        case ScriptedStepKind::ExpectSale:
            return expectSale(step);
        case ScriptedStepKind::SetSale:
            return setSale(step);
        case ScriptedStepKind::ExpectOffer:
            return expectOffer(step);
        case ScriptedStepKind::ExpectOffers:
            return expectOffers(step);
        case ScriptedStepKind::DeviceTime:
            return deviceTime(step);
        case ScriptedStepKind::ExpectPref:
            return expectPref(step);
        case ScriptedStepKind::ExpectUrl:
            return expectUrl(step);
        case ScriptedStepKind::TypeText:
            target().typeText(step.args[0]);
            return true;
        // beforeFrame takes the waits itself and does not pass them on to run.
        case ScriptedStepKind::WaitFrames:
        case ScriptedStepKind::WaitSeconds:
        case ScriptedStepKind::WaitServices:
            break;
    }
    return true;
}

// Stores the reason behind the script's name and line, as in "name:12: why", and returns false so
// that a handler can report and leave in one statement. It stops nothing by itself: the caller
// must return. A second call would replace the first reason.
bool StepFileRunner::fail(const ScriptedStep& step, const std::string& why) {
    failure_ = file_.source() + ":" + std::to_string(step.line) + ": " + why;
    return false;
}

// Reports its own failure, so a caller that gets false has nothing to add and just returns.
bool StepFileRunner::reachesUi(const ScriptedStep& step, const std::string& what) {
    // Checked, never made: a scene whose content has no event system is one a player cannot click in.
    if (eng::EventSystem::current()) {
        return true;
    }
    return fail(step, what + ": " + eng::kNoEventSystem);
}

namespace {
// Where a press on `path` lands, or why it cannot be pressed.
std::optional<eng::Vector2> aimFor(const std::string& path, std::string& why) {
    // The checks run from the plainest cause to the subtlest, so the message names the first thing
    // in the way. `why` is filled whenever no point is returned. Both callers ask reachesUi
    // beforehand, which leaves the lack of an event system out of these reasons.
    eng::GameObject* object = eng::findUiObject(path);
    if (!object) {
        why = "there is no object at " + path;
        return std::nullopt;
    }
    if (!object->activeInHierarchy()) {
        why = path + " is not active";
        return std::nullopt;
    }
    const eng::UiAim aim = eng::aimAt(*object);
    if (!aim.point) {
        why = path + " has no RectTransform";
        return std::nullopt;
    }
    // A point alone is not enough: the press must also arrive at the object. Something on top is
    // named in the message; with no hit at all, nothing there takes presses.
    if (!aim.reaches) {
        why = aim.topHit ? path + " is covered by " + eng::detail::objectPath(aim.topHit)
                         : "nothing at the centre of " + path + " takes a press";
        return std::nullopt;
    }
    return aim.point;
}
}  // namespace

bool StepFileRunner::tap(const ScriptedStep& step) {
    return tapObject(step, step.args[0]);
}

// The path comes separately from the step because claimReward also taps through here, with the
// path of a button that its script line does not name.
bool StepFileRunner::tapObject(const ScriptedStep& step, const std::string& path) {
    if (!reachesUi(step, "tap " + path)) {
        return false;
    }
    std::string why;
    const auto point = aimFor(path, why);
    if (!point) {
        return fail(step, "tap " + path + ": " + why);
    }
    // While a finger is held on pointer 0, the tap uses pointer 1, as a second finger would. On
    // the same pointer it would disturb the press that is still going on.
    target().tap(*point, held_ ? kPointer + 1 : kPointer);
    return true;
}

bool StepFileRunner::tapWorld(const ScriptedStep& step) {
    eng::GameObject* object = objectOf(step, "tap world");
    if (!object) {
        return false;
    }
    const eng::Camera* camera = eng::Camera::main();
    if (!camera) {
        return fail(step, "tap world " + step.args[0] + ": there is no camera");
    }
    // The object's position is projected, not the middle of its shape.
    const eng::Vector3 screen = camera->WorldToScreenPoint(object->transform()->position());
    // A depth of zero or less means level with the camera or behind it, where x and y could still
    // look like a point on the screen.
    if (screen.z <= 0 || !onScreen({screen.x, screen.y})) {
        return fail(step, "tap world " + step.args[0] + ": the object is not on the screen");
    }
    if (!reachesUi(step, "tap world " + step.args[0])) {
        return false;
    }
    // What lies in front is not checked, unlike in tapObject: the tap goes to the point, and
    // whatever takes it there gets it.
    target().tap({screen.x, screen.y}, held_ ? kPointer + 1 : kPointer);
    return true;
}

// Turns the step's first two numbers into screen pixels. On an empty result the reason is already
// stored, so callers simply return false.
std::optional<eng::Vector2> StepFileRunner::rawPoint(const ScriptedStep& step, const std::string& what) {
    const eng::Vector2 point(static_cast<float>(step.numbers[0]), static_cast<float>(step.numbers[1]));
    if (!onScreen(point)) {
        const eng::Device& device = eng::Engine::instance().device();
        fail(step, what + ": the point is off the screen (" + std::to_string(device.screenWidth()) + "x" +
                       std::to_string(device.screenHeight()) + " pixels)");
        return std::nullopt;
    }
    if (!reachesUi(step, what)) {
        return std::nullopt;
    }
    return point;
}

bool StepFileRunner::click(const ScriptedStep& step) {
    const auto point = rawPoint(step, "click " + step.args[0] + " " + step.args[1]);
    if (!point) {
        return false;
    }
    // Where the mouse is, whatever lies there: no object is looked up.
    target().tap(*point, held_ ? kPointer + 1 : kPointer);
    return true;
}

bool StepFileRunner::press(const ScriptedStep& step) {
    const std::string what = "press " + step.args[0] + " " + step.args[1];
    // The script has one holding finger. A second press would overwrite held_, and the first could
    // then no longer be moved or released at its own point.
    if (held_) {
        return fail(step,
                    what + ": " + held_->path + " is still held since line " + std::to_string(held_->line));
    }
    const auto point = rawPoint(step, what);
    if (!point) {
        return false;
    }
    target().press(*point, kPointer);
    // Kept for the steps that follow: the point is where move and release start from, and the name
    // and line go into the message if another press comes too early.
    held_ = Held{*point, step.args[0] + " " + step.args[1], step.line};
    return true;
}

// Like press, but aimed at an object, which must be active and uncovered. The point is taken once:
// if the object moves afterwards, the finger stays where it went down.
bool StepFileRunner::hold(const ScriptedStep& step) {
    if (held_) {
        return fail(step, "hold " + step.args[0] + ": " + held_->path + " is still held since line " +
                              std::to_string(held_->line));
    }
    if (!reachesUi(step, "hold " + step.args[0])) {
        return false;
    }
    std::string why;
    const auto point = aimFor(step.args[0], why);
    if (!point) {
        return fail(step, "hold " + step.args[0] + ": " + why);
    }
    target().press(*point, kPointer);
    held_ = Held{*point, step.args[0], step.line};
    return true;
}

// Needs an earlier press or hold. held_ is cleared last because the release still needs its point,
// and clearing it lets the next press go ahead.
bool StepFileRunner::release(const ScriptedStep& step) {
    if (!held_) {
        return fail(step, "release: nothing is held");
    }
    if (!reachesUi(step, "release")) {
        return false;
    }
    // Where the finger is, as a finger lifts; what moved there since is what gets the release.
    target().release(held_->point, kPointer);
    held_.reset();
    return true;
}

bool StepFileRunner::move(const ScriptedStep& step) {
    if (!held_) {
        return fail(step, "move: nothing is held");
    }
    if (!reachesUi(step, "move")) {
        return false;
    }
    // The numbers are an offset from where the finger is, and moves add up: from 100,200 two moves
    // of 10,-5 end at 120,190. The new point is stored so that release lifts there. It is not
    // checked against the edges of the screen.
    held_->point += eng::Vector2(static_cast<float>(step.numbers[0]), static_cast<float>(step.numbers[1]));
    target().move(held_->point, kPointer);
    return true;
}

// Sets the position outright, with no walk in between; the rotation is left alone.
bool StepFileRunner::place(const ScriptedStep& step) {
    eng::GameObject* object = objectOf(step, "place");
    if (!object) {
        return false;
    }
    object->transform()->setPosition(eng::Vector3(static_cast<float>(step.numbers[0]),
                                                  static_cast<float>(step.numbers[1]),
                                                  static_cast<float>(step.numbers[2])));
    return true;
}

bool StepFileRunner::setAxis(const ScriptedStep& step) {
    const std::string& name = step.args[0];
    // The axis must be registered at the moment the step runs, so a script has to bring up
    // whatever registers it first.
    if (!eng::CrossPlatformInputManager::AxisExists(name)) {
        return fail(step, "axis " + name + ": no axis of that name is registered now");
    }
    eng::CrossPlatformInputManager::SetAxis(name, static_cast<float>(step.number));
    return true;
}

// Compares the whole text exactly, so case and spaces count. The Text must sit on the named object
// itself, not on a child. Whether it can be seen is not asked; expect active and expect drawn are
// for that.
bool StepFileRunner::expectText(const ScriptedStep& step) {
    const std::string& path = step.args[0];
    eng::GameObject* object = eng::findUiObject(path);
    if (!object) {
        return fail(step, "expect text " + path + ": there is no object there");
    }
    const eng::Text* text = object->GetComponent<eng::Text>();
    if (!text) {
        return fail(step, "expect text " + path + ": it has no Text");
    }
    if (text->text() != step.args[1]) {
        return fail(step, "expect text " + path + ": reads " + quoted(text->text()) + ", expected " +
                              quoted(step.args[1]));
    }
    return true;
}

bool StepFileRunner::expectActive(const ScriptedStep& step) {
    const std::string& path = step.args[0];
    eng::GameObject* object = eng::findUiObject(path);
    if (!object) {
        return fail(step, "expect active " + path + ": there is no object there");
    }
    // An object that is switched on below a switched-off parent counts as not active. One that
    // does not exist fails either way, even when "not active" is expected.
    const bool active = object->activeInHierarchy();
    if (active != step.flag) {
        return fail(step, "expect active " + path + ": it is " + (active ? "active" : "not active"));
    }
    return true;
}

bool StepFileRunner::expectChildren(const ScriptedStep& step) {
    const std::string& path = step.args[0];
    eng::GameObject* object = eng::findUiObject(path);
    if (!object) {
        return fail(step, "expect children " + path + ": there is no object there");
    }
    // What is on its way out this frame no longer counts.
    int count = 0;
    eng::Transform* t = object->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        const eng::GameObject* child = t->GetChild(i)->gameObject();
        // Looks at direct children and their own switch, so they count even while the parent is
        // hidden. Of three children, one switched off and one about to be destroyed, the count is
        // 1.
        count += child->activeSelf() && !child->destroyRequested() ? 1 : 0;
    }
    if (count != static_cast<int>(step.numbers.back())) {
        return fail(step, "expect children " + path + ": it has " + std::to_string(count) + " active");
    }
    return true;
}

// Takes the path from the first argument and the type's name from the second, for the steps that
// read a field or call a method. On null the failure is already stored, so callers just return
// false.
eng::Component* StepFileRunner::componentOf(const ScriptedStep& step, const std::string& what) {
    eng::GameObject* object = eng::findUiObject(step.args[0]);
    if (!object) {
        fail(step, what + ": there is no object there");
        return nullptr;
    }
    // The type was checked when the file was read; the registry does not change while the game runs.
    eng::Component* component =
        eng::detail::findComponentOfType(object, *eng::TypeRegistry::instance().find(step.args[1]));
    if (!component) {
        fail(step, what + ": the object has no " + step.args[1]);
    }
    return component;
}

bool StepFileRunner::expectField(const ScriptedStep& step) {
    const std::string what = "expect field " + step.args[0] + " " + step.args[1] + "." + step.args[2];
    const eng::Component* component = componentOf(step, what);
    if (!component) {
        return false;
    }
    // Both lookups are dereferenced, so the type and its field must be known to the registry;
    // componentOf has used the same type name just before.
    const eng::FieldInfo& field = *eng::TypeRegistry::instance().find(step.args[1])->findField(step.args[2]);
    const std::string actual = field.get(*component);
    // Equal text passes at once, which covers words and flags. Otherwise both sides are tried as
    // numbers, so "0.3" matches "0.30000001", and "1,2,3" matches a vector written with more
    // digits.
    const bool same = actual == step.args[3] || sameNumbers(actual, step.args[3]);
    if (!same) {
        return fail(step, what + ": is " + quoted(actual) + ", expected " + quoted(step.args[3]));
    }
    return true;
}

bool StepFileRunner::expectAxis(const ScriptedStep& step) {
    const std::string& name = step.args[0];
    // Does not ask first whether the axis is registered, as setAxis does; it compares what the
    // input manager answers.
    const double actual = eng::CrossPlatformInputManager::GetAxis(name);
    if (!nearlyEqual(actual, step.number)) {
        return fail(step, "expect axis " + name + ": is " + eng::detail::formatDouble(actual) +
                              ", expected " + step.args[1]);
    }
    return true;
}

bool StepFileRunner::expectScene(const ScriptedStep& step) {
    const std::string& name = step.args[0];
    const eng::SceneManager& scenes = eng::Engine::instance().scenes();
    // One comparison covers both forms, expecting the scene loaded and expecting it not loaded.
    // Several scenes can be loaded together, so the failure message lists them all.
    if (scenes.IsLoaded(name) == step.flag) {
        return true;
    }
    std::string loaded;
    for (int i = 0; i < scenes.sceneCount(); ++i) {
        loaded += (loaded.empty() ? "" : ", ") + scenes.GetSceneAt(i)->name();
    }
    return fail(step, "expect scene " + name + ": it is " + (step.flag ? "not loaded" : "loaded") +
                          " (loaded: " + (loaded.empty() ? "none" : loaded) + ")");
}

namespace {
// A whole number goes as an int, another number as a float, true and false as a bool, the rest as text:
// the kinds a stored call in content can carry.
eng::Value argumentOf(const std::string& text) {
    long whole = 0;
    double number = 0;
    bool flag = false;
    // The order of the attempts decides the kind: "3" goes as an int before a float or a flag is
    // tried, and 3000000000, too large for an int, goes on to become a float.
    if (eng::detail::parseInteger(text, whole) && whole >= INT_MIN && whole <= INT_MAX) {
        return static_cast<int>(whole);
    }
    // Infinity and not-a-number are not passed as floats; such a word falls through to the
    // attempts below.
    if (eng::detail::parseNumber(text, number) && std::isfinite(number)) {
        return static_cast<float>(number);
    }
    if (eng::detail::parseBool(text, flag)) {
        return flag;
    }
    return text;
}
}  // namespace

bool StepFileRunner::call(const ScriptedStep& step) {
    eng::Component* component =
        componentOf(step, "call " + step.args[0] + " " + step.args[1] + "." + step.args[2]);
    if (!component) {
        return false;
    }
    // A fourth argument is the value to pass; without one the method gets an empty Value. The step
    // passes once the call is made, and its effect is left to later expect steps.
    component->callMethod(step.args[2], step.args.size() == 4 ? argumentOf(step.args[3]) : eng::Value{});
    return true;
}

bool StepFileRunner::expectKey(const ScriptedStep& step) {
    const auto key = static_cast<eng::KeyCode>(step.number);
    // Asks whether the key went down, not whether it is still held, so the answer holds for a
    // single frame. The script needs a frame between the key step and this one, and not many more.
    const bool down = eng::Input::GetKeyDown(key);
    if (down != step.flag) {
        return fail(step, "expect key " + step.args[0] + ": it " + (down ? "went" : "did not go") +
                              " down in the last frame");
    }
    return true;
}

bool StepFileRunner::expectDrawn(const ScriptedStep& step) {
    const std::string& path = step.args[0];
    eng::GameObject* object = eng::findUiObject(path);
    if (!object) {
        return fail(step, "expect drawn " + path + ": there is no object there");
    }
    if (!object->activeInHierarchy()) {
        return fail(step, "expect drawn " + path + ": it is not active");
    }
    std::string note;
    std::string error;
    const std::optional<eng::Picture> picture = target().capture(note, error);
    // The capture has three outcomes: a picture to judge, an error that fails the step, or
    // neither. In the last case nothing can be judged, so the step passes and the note goes to the
    // log.
    if (!picture && !error.empty()) {
        return fail(step, "expect drawn " + path + ": " + error);
    }
    if (!picture) {
        eng::Log::info("script line " + std::to_string(step.line) + ": expect drawn " + path + " " + note);
        return true;
    }
    // A see-through image is judged against the same frame drawn without it.
    std::optional<eng::Picture> withoutIt;
    if (eng::Graphic* image = seeThroughImage(*object)) {
        image->setEnabled(false);
        withoutIt = target().capture(note, error);
        // Switched on again before the second capture is checked, so that a failed capture does
        // not leave the image hidden in the game.
        image->setEnabled(true);
        // The first capture gave a picture, so having none now fails the step: there would be
        // nothing to compare the image with.
        if (!withoutIt) {
            return fail(step, "expect drawn " + path + ": the frame without it: " + error);
        }
    }
    // The plain picture goes along just when a second one was taken; a null tells the check to
    // judge the first on its own.
    if (const std::string why = whyNotDrawn(*picture, *object, withoutIt ? &*withoutIt : nullptr);
        !why.empty()) {
        return fail(step, "expect drawn " + path + ": " + why);
    }
    return true;
}

// Reads the first argument as a path, so it suits steps whose first argument is one. The failure
// is stored here; a caller that gets null returns false and adds nothing.
eng::GameObject* StepFileRunner::objectOf(const ScriptedStep& step, const std::string& what) {
    eng::GameObject* object = eng::findUiObject(step.args[0]);
    if (!object) {
        fail(step, what + " " + step.args[0] + ": there is no object there");
    }
    return object;
}

bool StepFileRunner::expectPosition(const ScriptedStep& step) {
    const std::string& path = step.args[0];
    const eng::GameObject* object = objectOf(step, "expect position");
    if (!object) {
        return false;
    }
    const eng::Vector3 at = object->transform()->position();
    const eng::Vector3 wanted(static_cast<float>(step.numbers[0]), static_cast<float>(step.numbers[1]),
                              static_cast<float>(step.numbers[2]));
    // Measures the straight line in all three directions against the fourth number. An object at
    // 3,4,0 is 5 away from 0,0,0, so it passes with a limit of 5 and fails with 4.9.
    const double off = eng::Vector3::distance(at, wanted);
    if (off > step.numbers[3]) {
        return fail(step, "expect position " + path + ": is " + eng::FieldTraits<eng::Vector3>::format(at) +
                              ", " + eng::detail::formatDouble(off) + " from " + step.args[1] + "," +
                              step.args[2] + "," + step.args[3]);
    }
    return true;
}

bool StepFileRunner::expectHeight(const ScriptedStep& step) {
    const std::string& path = step.args[0];
    const eng::GameObject* object = objectOf(step, "expect height");
    if (!object) {
        return false;
    }
    const double y = object->transform()->position().y;
    // Just the height counts, wherever the object stands. With 10 expected within 0.5, both 9.5
    // and 10.5 pass.
    if (std::fabs(y - step.numbers[0]) > step.numbers[1]) {
        return fail(step, "expect height " + path + ": is " + eng::detail::formatDouble(y) + ", expected " +
                              step.args[1] + " within " + step.args[2]);
    }
    return true;
}

bool StepFileRunner::expectStat(const ScriptedStep& step) {
    // HP is a starting value that stays if no entry matches, so the name has to be one of the
    // enum's entries.
    StatEnum stat = StatEnum::HP;
    for (const auto& entry : eng::EnumNames<StatEnum>::entries) {
        if (entry.first == step.args[0]) {
            stat = entry.second;
        }
    }
    const double actual = MyPlayer::instance().stats.GetStatValue(stat);
    if (std::fabs(actual - step.numbers[0]) > step.numbers[1]) {
        return fail(step, "expect stat " + step.args[0] + ": is " + eng::detail::formatDouble(actual) +
                              ", expected " + step.args[1] + " within " + step.args[2]);
    }
    return true;
}

namespace {
std::shared_ptr<ItemTemplate> itemNamed(const std::string& name) {
    std::shared_ptr<ItemCollection> items = ParseObjects::instance().items();
    // Without an item collection the answer is null, which callers report as an unknown item.
    return items ? items->GetTemplate(name) : nullptr;
}

// Adds up all the stacks of the item: two of 20 and 5 give 25. Null stacks are passed over.
int countIn(const DropBox& box, int itemId) {
    int total = 0;
    for (const auto& stack : box.items) {
        if (stack && stack->itemTemplateId == itemId) {
            total += stack->itemCount;
        }
    }
    return total;
}
}  // namespace

bool StepFileRunner::give(const ScriptedStep& step) {
    // The wallet's own currencies go to the wallet, as money lines of a reward do.
    for (const Currency money : {Currency::GOLD, Currency::SAPPHIRE, Currency::ANCILLARY}) {
        if (step.args[0] == eng::enumName(money)) {
            // Adds to what the wallet holds, unlike the wallet step, which sets the amount.
            Balance::Add(money, static_cast<float>(step.numbers[0]));
            return true;
        }
    }
    std::shared_ptr<ItemTemplate> item = itemNamed(step.args[0]);
    if (!item) {
        return fail(step, "give: there is no item named \"" + step.args[0] + "\"");
    }
    // One record a stack, as loot and chest entries arrive: the bag fills stack by stack and what no
    // longer fits drops at the player.
    std::vector<std::shared_ptr<SavePlayerItems>> records;
    // A stack size below 1 is raised to 1; with 0 the loop below would take nothing off and never
    // end.
    const int limit = std::max(1, item->max_stack);
    // Giving 25 of an item that stacks to 10 makes records of 10, 10 and 5, and the remainder then
    // falls to -5 and ends the loop. An amount of 0 makes no record.
    for (int left = static_cast<int>(step.numbers[0]); left > 0; left -= limit) {
        auto record = PlayerItemsColection::ItemFoSave(item->itemName, std::min(left, limit));
        records.insert(records.end(), record.begin(), record.end());
    }
    MyPlayer::instance().AddItem(records, "Admin", true);
    return true;
}

bool StepFileRunner::wallet(const ScriptedStep& step) {
    // Replaces the amount whatever was there, so a script can start from a known wallet.
    Balance::Set(static_cast<Currency>(static_cast<int>(step.number)), static_cast<float>(step.numbers[0]));
    return true;
}

bool StepFileRunner::drop(const ScriptedStep& step) {
    MyPlayer& player = MyPlayer::instance();
    for (const ItemStack& stack : player.items.Items) {
        if (stack && stack->itemInfo && stack->itemInfo->itemName == step.args[0]) {
            // As the inventory window's drop button: the stack drops, then leaves the bag.
            const ItemStack dropped = stack;
            // Works on its own copy of the stack's handle, because deleting changes the list that
            // `stack` refers into. Returning straight afterwards keeps the loop from going on over
            // the changed list, so one step drops one stack, the first of that name.
            player.DropItem(dropped);
            player.DeleteItem(dropped);
            return true;
        }
    }
    return fail(step, "drop: the inventory holds no " + step.args[0]);
}

bool StepFileRunner::takeBag(const ScriptedStep& step) {
    MyPlayer& player = MyPlayer::instance();
    std::shared_ptr<DropBox> box = player.dropBox.Get(static_cast<int>(step.numbers[0]));
    if (!box) {
        return fail(step, "take bag: there is no loot bag " + step.args[0]);
    }
    std::vector<std::shared_ptr<SavePlayerItems>> chosen;
    std::shared_ptr<ItemTemplate> only = step.args.size() > 1 ? itemNamed(step.args[1]) : nullptr;
    // An unknown name must fail here: `only` would be null, the same as with no name given, and
    // the loop below would take the whole bag.
    if (step.args.size() > 1 && !only) {
        return fail(step, "take bag: there is no item named \"" + step.args[1] + "\"");
    }
    for (const auto& stack : box->items) {
        // Without a name each stack is taken, with one just the stacks of that item. If none
        // match, the call below gets an empty choice and the step still passes.
        if (stack && (!only || stack->itemTemplateId == only->itemId)) {
            chosen.push_back(stack);
        }
    }
    // As the loot window's take-all (or take-selected with a name).
    player.GetDropBox(box, chosen);
    return true;
}

bool StepFileRunner::expectBags(const ScriptedStep& step) {
    const int actual = MyPlayer::instance().dropBox.boxs.Count();
    if (actual != static_cast<int>(step.numbers[0])) {
        return fail(step, "expect bags: the region has " + std::to_string(actual) + " loot bags, expected " +
                              step.args[0]);
    }
    return true;
}

bool StepFileRunner::expectBag(const ScriptedStep& step) {
    std::shared_ptr<ItemTemplate> item = itemNamed(step.args[1]);
    if (!item) {
        return fail(step, "expect bag: there is no item named \"" + step.args[1] + "\"");
    }
    std::shared_ptr<DropBox> box = MyPlayer::instance().dropBox.Get(static_cast<int>(step.numbers[0]));
    // A bag that is not there counts as holding 0, so expecting exactly 0 passes both for a bag
    // without the item and for one that is gone.
    const int actual = box ? countIn(*box, item->itemId) : 0;
    const int expected = static_cast<int>(step.numbers[1]);
    // The flag turns the exact count into "at least". With 3 in the bag and 2 expected, the step
    // passes with the flag and fails without it.
    if (step.flag ? actual < expected : actual != expected) {
        return fail(step,
                    "expect bag " + step.args[0] + " " + step.args[1] + ": " +
                        (box ? "holds " + std::to_string(actual) : std::string("there is no such bag")) +
                        ", expected " + step.args[2]);
    }
    return true;
}

bool StepFileRunner::expectDays(const ScriptedStep& step) {
    const PlayerStatistic* statistic = MyPlayer::instance().statistic.get();
    // Without a statistic record the number of days is 0.
    const int days = statistic ? statistic->daysCount : 0;
    if (days != static_cast<int>(step.number)) {
        return fail(step,
                    "expect days: " + std::to_string(days) + " days have passed, expected " + step.args[0]);
    }
    return true;
}

// What the developer panel does through the region's weather bridge: the weather held as given.
bool StepFileRunner::weather(const ScriptedStep& step) {
    // The bridge hangs on the current island, so a scene with no island has none either and the
    // step fails below.
    WeatherUpdateer* bridge = SceneIsland::instance ? SceneIsland::instance->weatherUpdater.get() : nullptr;
    if (!bridge) {
        return fail(step, "weather: this region has no weather");
    }
    // The bridge is written just on a match: a name that is not in the enum would leave the former
    // weather in place, and the clouds below work the same way.
    for (const auto& [name, kind] : eng::EnumNames<WeatherKind>::entries) {
        if (name == step.args[0]) {
            bridge->Weather = kind;
        }
    }
    for (const auto& [name, clouds] : eng::EnumNames<CloudCover>::entries) {
        if (name == step.args[1]) {
            bridge->Clouds = clouds;
        }
    }
    bridge->isRainNow = step.flag;
    bridge->use = true;
    return true;
}

bool StepFileRunner::equip(const ScriptedStep& step) {
    MyPlayer& player = MyPlayer::instance();
    const ItemStack stack = player.items.GetItemWithName(step.args[0]);
    if (!stack) {
        return fail(step, "equip " + step.args[0] + ": the bag holds none");
    }
    // The result is not checked here; expect equipped is the step that tells whether it worked.
    player.EquipItem(stack, true);
    return true;
}

bool StepFileRunner::expectItem(const ScriptedStep& step) {
    const int count = MyPlayer::instance().items.GetItemsCountWithName(step.args[0]);
    const int expected = static_cast<int>(step.number);
    // Exact without the flag, at least that many with it. The count is by name and covers what the
    // bag holds in all, not one stack.
    if (step.flag ? count < expected : count != expected) {
        return fail(step, "expect item " + step.args[0] + ": the bag holds " + std::to_string(count) +
                              ", expected " + step.args[1]);
    }
    return true;
}

bool StepFileRunner::expectEquipped(const ScriptedStep& step) {
    bool equipped = false;
    for (const ItemStack& stack : MyPlayer::instance().items.GetItemsWithName(step.args[0])) {
        // One equipped stack among several is enough. With no stack of that name the answer is
        // "not equipped", so a step expecting that passes when the bag holds none.
        equipped = equipped || stack->isEquipped;
    }
    if (equipped != step.flag) {
        return fail(step,
                    "expect equipped " + step.args[0] + ": it is " + (equipped ? "" : "not ") + "equipped");
    }
    return true;
}

bool StepFileRunner::expectWorn(const ScriptedStep& step) {
    const ItemStack stack = MyPlayer::instance().items.GetItemWithName(step.args[0]);
    if (!stack || !stack->itemInfo) {
        return fail(step, "expect worn " + step.args[0] + ": the bag holds none");
    }
    // Worn means below full durability, however little: 99 of 100 is worn, 100 of 100 is not. One
    // stack of that name is judged, and having none fails whichever way the step asks.
    const bool worn = stack->itemDurability < stack->itemInfo->durability();
    if (worn != step.flag) {
        return fail(step, "expect worn " + step.args[0] + ": its durability is " +
                              std::to_string(stack->itemDurability) + " of " +
                              std::to_string(stack->itemInfo->durability()));
    }
    return true;
}

// Alive: shown with its normal looks, selectable; gone: faded out and hidden until it comes back.
bool StepFileRunner::expectResource(const ScriptedStep& step) {
    const SpawnResourceController* spawner =
        SceneIsland::instance ? SceneIsland::instance->spawnResourceController.get() : nullptr;
    if (!spawner) {
        return fail(step, "expect resource: this region has no resource spawner");
    }
    const UniqueObject* object = spawner->GetObjectsById(static_cast<int>(step.number));
    // Null comes out both for an id that nothing has and for an object of another kind, so the two
    // share one message.
    const auto* resource = dynamic_cast<const ResourceObject*>(object);
    if (!resource) {
        return fail(step, "expect resource " + step.args[0] + ": the region has no resource of that id");
    }
    const bool active = resource->gameObject()->activeInHierarchy();
    const bool shown = resource->thisState == UniqueObject::ResourceState::ACTIVE;
    const bool alive = active && shown && !resource->InStateChange;
    const bool gone = !active && !shown;
    // Alive and gone are not opposites. A resource still active while it fades out is neither, so
    // both forms of the step fail until the change is over; a script has to wait for it after the
    // last blow.
    if (step.flag ? !alive : !gone) {
        return fail(step, "expect resource " + step.args[0] + ": it is " + (active ? "active" : "inactive") +
                              ", " + (shown ? "ACTIVE" : "RESPAWN") +
                              (resource->InStateChange ? ", fading out" : ""));
    }
    return true;
}

// The live despawn records of the player's resources and creatures.
bool StepFileRunner::expectDespawned(const ScriptedStep& step) {
    MyPlayer& player = MyPlayer::instance();
    const int id = static_cast<int>(step.number);
    // The id is looked up in both sets of records, and one of them holding it is enough. The step
    // does not ask which kind it was.
    const bool despawned = !player.resources.isNotDespawned(id) || !player.animals.isNotDespawned(id);
    if (despawned != step.flag) {
        return fail(step, "expect despawned " + step.args[0] + ": " +
                              (despawned ? "a despawn record holds it" : "no despawn record holds it"));
    }
    return true;
}

bool StepFileRunner::spawn(const ScriptedStep& step) {
    eng::GameObject* object = eng::Instantiate(step.args[0]);
    if (!object) {
        return fail(step, "spawn " + step.args[0] + ": there is no object template there");
    }
    // The new object is placed after it is made and keeps the rotation it came with.
    object->transform()->setPosition(eng::Vector3(static_cast<float>(step.numbers[0]),
                                                  static_cast<float>(step.numbers[1]),
                                                  static_cast<float>(step.numbers[2])));
    return true;
}

bool StepFileRunner::expectSounds(const ScriptedStep& step) {
    const std::string& path = step.args[0];
    eng::GameObject* object = eng::findUiObject(path);
    if (!object) {
        return fail(step, "expect sounds " + path + ": there is no object there");
    }
    const eng::AudioSource* source = object->GetComponent<eng::AudioSource>();
    if (!source) {
        return fail(step, "expect sounds " + path + ": it has no AudioSource");
    }
    // Counts how often the source was started, not whether it sounds now, so a short sound that
    // has already ended still shows.
    const int count = source->startCount();
    const int expected = static_cast<int>(step.number);
    if (step.flag ? count < expected : count != expected) {
        return fail(step, "expect sounds " + path + ": it has started " + std::to_string(count) +
                              ", expected " + step.args[1]);
    }
    return true;
}

bool StepFileRunner::screenshot(const ScriptedStep& step) {
    std::string note;
    std::string error;
    if (!target().screenshot(step.args[0], note, error)) {
        return fail(step, "screenshot " + step.args[0] + ": " + error);
    }
    // A note with no error still counts as passed; it goes to the log with the script's line so
    // that it is not lost.
    if (!note.empty()) {
        eng::Log::info("script line " + std::to_string(step.line) + ": " + note);
    }
    return true;
}

namespace {
// Turns the main camera itself, the view build mode and the bow aim with, and the walk follows; its
// rig carries it on from there. Empty, or why it cannot.
std::string turnCameraTo(eng::Vector3 point) {
    eng::Camera* camera = eng::Camera::main();
    if (!camera) {
        return "there is no main camera";
    }
    // Closer than 0.001 there is no direction left to look in, so this is reported instead of
    // turning the camera somewhere arbitrary.
    if (eng::Vector3::distance(camera->transform()->position(), point) < 1e-3f) {
        return "the camera stands at that point";
    }
    camera->transform()->LookAt(point);
    return "";
}
}  // namespace

bool StepFileRunner::aim(const ScriptedStep& step) {
    const eng::Vector3 point(static_cast<float>(step.numbers[0]), static_cast<float>(step.numbers[1]),
                             static_cast<float>(step.numbers[2]));
    const std::string why = turnCameraTo(point);
    // An empty text means that the camera was turned and ends the expression with true; otherwise
    // fail stores the reason and gives false.
    return why.empty() || fail(step, "aim: " + why);
}

// A creature moves, so its point is taken when the step runs: the middle of its body (its first
// enabled collider), else its position. With FROM the view is turned along the line from that object
// (a bow's arrow point: the arrow leaves there and flies along the view) to it.
bool StepFileRunner::aimWorld(const ScriptedStep& step) {
    const eng::GameObject* object = objectOf(step, "aim world");
    if (!object) {
        return false;
    }
    if (!object->activeInHierarchy()) {
        return fail(step, "aim world " + step.args[0] + ": it is not active");
    }
    // Stands if no collider of the object or its children is enabled.
    eng::Vector3 point = object->transform()->position();
    for (const eng::Collider* collider : object->GetComponentsInChildren<eng::Collider>()) {
        if (collider->enabled()) {
            point = collider->bounds().center;
            break;
        }
    }
    if (step.args.size() == 2) {
        const eng::GameObject* from = eng::findUiObject(step.args[1]);
        const eng::Camera* camera = eng::Camera::main();
        if (!from) {
            return fail(step,
                        "aim world " + step.args[0] + " from " + step.args[1] + ": there is no object there");
        }
        if (camera) {
            // Moves the line from that object to the target over to the camera, so that the view
            // runs parallel to it. With the camera at 0,2,0, the start at 1,1,0 and the target at
            // 1,1,10, the camera looks at 0,2,10. Without a camera the point is left alone, and
            // turnCameraTo reports the lack of one.
            point = camera->transform()->position() + (point - from->transform()->position());
        }
    }
    const std::string why = turnCameraTo(point);
    return why.empty() || fail(step, "aim world " + step.args[0] + ": " + why);
}

namespace {
// The pointers are borrowed from the spawner, so use them within the step and do not keep them
// over a frame. Without a spawner the list is empty, and expecting 0 pieces then passes.
std::vector<Veldrin::Building::BuildBlock*> standingPieces() {
    std::vector<Veldrin::Building::BuildBlock*> out;
    if (const SpawnBuildingController* spawner = SpawnBuildingController::instance()) {
        for (const auto& piece : spawner->buildings) {
            if (piece) {
                out.push_back(piece.get());
            }
        }
    }
    return out;
}
}  // namespace

bool StepFileRunner::expectBuilding(const ScriptedStep& step) {
    std::shared_ptr<ItemTemplate> item = itemNamed(step.args[0]);
    if (!item) {
        return fail(step, "expect building: there is no item named \"" + step.args[0] + "\"");
    }
    const std::vector<Veldrin::Building::BuildBlock*> pieces = standingPieces();
    // Pieces are told apart by the id of the item they are made of, so the item's name is first
    // turned into its id.
    const auto actual = std::count_if(pieces.begin(), pieces.end(),
                                      [&](const auto* piece) { return piece->typeId == item->itemId; });
    if (actual != static_cast<long>(step.number)) {
        return fail(step, "expect building " + step.args[0] + ": " + std::to_string(actual) +
                              " pieces stand, expected " + step.args[1]);
    }
    return true;
}

bool StepFileRunner::expectPiece(const ScriptedStep& step) {
    std::shared_ptr<ItemTemplate> item = itemNamed(step.args[1]);
    if (!item) {
        return fail(step, "expect piece: there is no item named \"" + step.args[1] + "\"");
    }
    const int id = static_cast<int>(step.number);
    const std::vector<Veldrin::Building::BuildBlock*> pieces = standingPieces();
    // Looks for the one piece by its own id. The checks then go from whether it stands to what it
    // is made of to where it stands, so the message names the first thing that differs.
    const auto found =
        std::find_if(pieces.begin(), pieces.end(), [id](const auto* piece) { return piece->uniqueId == id; });
    if (found == pieces.end()) {
        return fail(step, "expect piece: no piece " + step.args[0] + " stands");
    }
    if ((*found)->typeId != item->itemId) {
        return fail(step, "expect piece " + step.args[0] + ": it is made of item " +
                              std::to_string((*found)->typeId) + ", not " + step.args[1]);
    }
    const eng::Vector3 expected(static_cast<float>(step.numbers[0]), static_cast<float>(step.numbers[1]),
                                static_cast<float>(step.numbers[2]));
    const eng::Vector3 at = (*found)->transform()->position();
    // The fourth number is the distance allowed, measured in a straight line as in expectPosition.
    if (eng::Vector3::distance(at, expected) > step.numbers[3]) {
        return fail(step, "expect piece " + step.args[0] + ": it stands at " + std::to_string(at.x) + " " +
                              std::to_string(at.y) + " " + std::to_string(at.z) + ", expected " +
                              step.args[2] + " " + step.args[3] + " " + step.args[4]);
    }
    return true;
}
