#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/ScriptTarget.h"
#include "app/StepFile.h"
#include "engine/math/Vector2.h"

namespace eng {
class Component;
class GameObject;
}  // namespace eng

// Plays a step file against the running game, between frames: the app asks it before each frame
// whether to run one; everything but a wait happens at once, then the next step follows.
class StepFileRunner {
public:
    enum class Status { RunFrame, Finished, Failed };

    StepFileRunner(StepFile file, float frameLength);

    // Where presses, keys and screenshots go; the base target (headless) until the window sets its own.
    // The target must outlive the runner.
    void setTarget(ScriptTarget& target) { target_ = &target; }

    // Runs the steps due before the next frame.
    Status beforeFrame();
    // "play.txt:7: expect text Title: ..." once a step has failed.
    const std::string& failure() const { return failure_; }
    // True once every step has run and the last wait has passed; a run stopped at the end of that wait
    // (by --frames, say) still played the whole script.
    bool finished() const {
        return failure_.empty() && framesLeft_ == 0 && !servicesStep_ && next_ >= file_.steps().size();
    }
    // The line of the step that runs next (or the last one), for a run cut short.
    int currentLine() const;

private:
    // False, with failure_ set, when the step cannot be done or what it expects is not so.
    bool run(const ScriptedStep& step);
    bool tap(const ScriptedStep& step);
    bool tapWorld(const ScriptedStep& step);
    bool click(const ScriptedStep& step);
    bool press(const ScriptedStep& step);
    // The window pixel a raw step names, or none when it is off the screen or no event system runs.
    std::optional<eng::Vector2> rawPoint(const ScriptedStep& step, const std::string& what);
    // False, failing the step, when no event system would take the press.
    bool reachesUi(const ScriptedStep& step, const std::string& what);
    bool hold(const ScriptedStep& step);
    bool release(const ScriptedStep& step);
    bool move(const ScriptedStep& step);
    bool place(const ScriptedStep& step);
    bool setAxis(const ScriptedStep& step);
    bool expectText(const ScriptedStep& step);
    bool expectActive(const ScriptedStep& step);
    bool expectChildren(const ScriptedStep& step);
    bool expectField(const ScriptedStep& step);
    bool expectAxis(const ScriptedStep& step);
    bool expectScene(const ScriptedStep& step);
    bool call(const ScriptedStep& step);
    bool expectKey(const ScriptedStep& step);
    bool screenshot(const ScriptedStep& step);
    bool expectDrawn(const ScriptedStep& step);
    bool expectPosition(const ScriptedStep& step);
    bool expectHeight(const ScriptedStep& step);
    bool expectStat(const ScriptedStep& step);
    bool give(const ScriptedStep& step);
    bool wallet(const ScriptedStep& step);
    bool drop(const ScriptedStep& step);
    bool takeBag(const ScriptedStep& step);
    bool expectBags(const ScriptedStep& step);
    bool expectBag(const ScriptedStep& step);
    bool expectDays(const ScriptedStep& step);
    bool weather(const ScriptedStep& step);
    bool equip(const ScriptedStep& step);
    bool expectItem(const ScriptedStep& step);
    bool expectEquipped(const ScriptedStep& step);
    bool expectWorn(const ScriptedStep& step);
    bool expectResource(const ScriptedStep& step);
    bool expectDespawned(const ScriptedStep& step);
    bool spawn(const ScriptedStep& step);
    bool expectSounds(const ScriptedStep& step);
    bool aim(const ScriptedStep& step);
    bool expectBuilding(const ScriptedStep& step);
    bool expectPiece(const ScriptedStep& step);
    // The quest steps (StepFileQuests.cpp): the engine's state and its operations, as the quest
    // window's buttons would call them, and the play time its timers count.
    bool networkTime(const ScriptedStep& step);
    bool questTime(const ScriptedStep& step);
    bool expectQuest(const ScriptedStep& step);
    bool expectQuests(const ScriptedStep& step);
    bool claimQuest(const ScriptedStep& step);
    bool buyQuestTime(const ScriptedStep& step);
    bool repeatQuest(const ScriptedStep& step);
    bool skipQuest(const ScriptedStep& step);
    bool expectWallet(const ScriptedStep& step);
    // The creature steps (StepFileCreatures.cpp): a creature's state and hit points as its spawner and
    // the player's animal records hold them, distances, the play clock, and the view turned to an object.
    bool expectCreature(const ScriptedStep& step);
    bool expectDistance(const ScriptedStep& step);
    bool playTime(const ScriptedStep& step);
    bool aimWorld(const ScriptedStep& step);
    // The pet steps (StepFilePets.cpp): the active pet, the tamed species and their timers as the
    // player's records hold them, and a species' row of the pet window tapped as a player would.
    bool expectPet(const ScriptedStep& step);
    bool expectRiding(const ScriptedStep& step);
    bool expectTamed(const ScriptedStep& step);
    bool expectColour(const ScriptedStep& step);
    bool expectPetTimer(const ScriptedStep& step);
    bool petRow(const ScriptedStep& step);
    // The shop steps (StepFileShop.cpp): a catalogue entry's cool-down as the purchase rows hold it.
    bool expectPurchase(const ScriptedStep& step);
    bool expectSale(const ScriptedStep& step);
    bool expectOffer(const ScriptedStep& step);
    bool expectOffers(const ScriptedStep& step);
    bool setSale(const ScriptedStep& step);
    // The store steps (StepFileStore.cpp): how the local store ends the next purchases, a receipt
    // delivered again, and a product's row in the receipt ledger.
    bool storeNext(const ScriptedStep& step);
    bool storeRepeat(const ScriptedStep& step);
    bool storeBuy(const ScriptedStep& step);
    // The store and the ad service have answered all they were asked, and the answers have reached the
    // game's main thread. Headless it first waits for their workers, so the frame an answer lands on
    // does not depend on how the threads were scheduled.
    bool servicesSettled();
    bool expectReceipt(const ScriptedStep& step);
    // The reward steps (StepFileRewards.cpp): the oldest reward waiting for its claim, and the reward
    // panel's claim button tapped as a player would.
    bool expectReward(const ScriptedStep& step);
    bool claimReward(const ScriptedStep& step);
    // The interface steps (StepFileInterface.cpp): a control's lock, an image's picture, the game's
    // pause, and a categorised event in the run's analytics file.
    bool expectInteractable(const ScriptedStep& step);
    bool expectSprite(const ScriptedStep& step);
    bool expectPaused(const ScriptedStep& step);
    bool expectAnalytics(const ScriptedStep& step);
    // The device steps (StepFileDevice.cpp): the device's clock set to a date, and a preference's value.
    bool deviceTime(const ScriptedStep& step);
    bool expectPref(const ScriptedStep& step);
    bool expectUrl(const ScriptedStep& step);
    // A played script opens no link on the desktop: the links the game would open are kept here, for
    // `expect url`, from the first frame on.
    void recordLinks();
    // A tap on the centre of the object, as the tap step gives it.
    bool tapObject(const ScriptedStep& step, const std::string& path);
    bool fail(const ScriptedStep& step, const std::string& why);
    // The step's object (PATH ...), or null with the failure set.
    eng::GameObject* objectOf(const ScriptedStep& step, const std::string& what);
    // The step's component (PATH COMPONENT ...), or null with the failure set.
    eng::Component* componentOf(const ScriptedStep& step, const std::string& what);

    StepFile file_;
    float frameLength_;
    std::size_t next_ = 0;
    long framesLeft_ = 0;
    // A "wait services" in progress: the step, and the frames it was given in all.
    static constexpr long kServiceLeadFrames = 2;
    static constexpr int kServiceWaitSeconds = 30;
    const ScriptedStep* servicesStep_ = nullptr;
    long servicesBudget_ = 0;
    struct Held {
        eng::Vector2 point;  // where the finger is now: where it went down, moved by the moves since
        std::string path;
        int line = 0;
    };
    std::optional<Held> held_;
    std::string failure_;
    bool recordingLinks_ = false;
    std::vector<std::string> openedLinks_;
    ScriptTarget headless_;
    ScriptTarget* target_ = nullptr;  // null: headless_ (a pointer to it would not survive a move)
    ScriptTarget& target() { return target_ ? *target_ : headless_; }
};
