#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A scripted playthrough: one step a line, read whole before the game starts so that a typo on the
// last line is reported before minutes of play, not after. The format is in README.md.
enum class ScriptedStepKind {
    WaitFrames,
    WaitSeconds,
    WaitServices,
    Tap,
    Hold,
    Release,
    SetAxis,
    ExpectText,
    ExpectActive,
    ExpectField,
    ExpectAxis,
    ExpectScene,
    Call,
    Screenshot,
    Key,
    ExpectKey,
    ExpectDrawn,
    HoldKey,
    ReleaseKey,
    ExpectPosition,
    ExpectHeight,
    ExpectStat,
    Move,
    Place,
    Give,
    Drop,
    TakeBag,
    ExpectBags,
    ExpectBag,
    ExpectDays,
    Weather,
    Equip,
    ExpectItem,
    ExpectEquipped,
    ExpectWorn,
    ExpectResource,
    ExpectDespawned,
    Spawn,
    ExpectSounds,
    ExpectChildren,
    Wallet,
    TapWorld,
    Aim,
    ExpectBuilding,
    ExpectPiece,
    NetworkTime,
    Seed,
    QuestTime,
    ExpectQuest,
    ExpectQuests,
    ClaimQuest,
    BuyQuestTime,
    RepeatQuest,
    SkipQuest,
    ExpectWallet,
    Kill,
    Click,
    Press,
    ExpectCreature,
    ExpectDistance,
    PlayTime,
    ExpectPet,
    ExpectRiding,
    ExpectTamed,
    ExpectColour,
    ExpectPetTimer,
    PetRow,
    AimWorld,
    ExpectPurchase,
    StoreNext,
    StoreRepeat,
    StoreBuy,
    ExpectReceipt,
    ExpectReward,
    ClaimReward,
    ExpectInteractable,
    ExpectSprite,
    ExpectPaused,
    ExpectAnalytics,
    ExpectSale,
    SetSale,
    ExpectOffer,
    ExpectOffers,
    DeviceTime,
    ExpectPref,
    ExpectUrl,
    TypeText,
};

struct ScriptedStep {
    ScriptedStepKind kind = ScriptedStepKind::WaitFrames;
    int line = 0;
    std::vector<std::string> args;  // as written, quotes removed
    double number = 0;  // frames, seconds, an axis value, a KeyCode or an item count, where the step has one
    // the coordinates and tolerance of a position, a stat's value and tolerance, a move's offset
    std::vector<double> numbers;
    bool flag = false;  // the expected state; for an item count, "at least"
};

class StepFile {
public:
    // Nothing when a line is bad; `error` then names the source and the line ("play.txt:4: ...").
    static std::optional<StepFile> read(const std::filesystem::path& file, std::string& error);
    static std::optional<StepFile> parse(std::string_view text, const std::string& source,
                                         std::string& error);

    const std::string& source() const { return source_; }
    const std::vector<ScriptedStep>& steps() const { return steps_; }

private:
    std::string source_;
    std::vector<ScriptedStep> steps_;
};
