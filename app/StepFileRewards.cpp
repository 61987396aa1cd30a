// The reward steps of a scripted playthrough: the oldest reward waiting in the queue, and the reward
// panel's claim button, tapped where a player would tap it.

#include <memory>
#include <string>

#include "app/StepFileRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Balance.h"
#include "game/economy/PendingRewards.h"
#include "game/economy/RewardPanel.h"

namespace {

// The head's line of that name (a money line by its currency's name) and its number; -1 when none.
int amountIn(const PendingReward& reward, const std::string& name) {
    // The first line of that name gives the answer, pets before money before items; lines are not
    // added up. Two item lines of 5 and 3 under one name give 5.
    for (const auto& line : reward.pets) {
        if (line->name == name) {
            return 1;
        }
    }
    for (const auto& line : reward.moneys) {
        if (Balance::CurrencyName(line->currency) == name) {
            return line->amount;
        }
    }
    for (const auto& line : reward.items) {
        if (line->name == name) {
            return line->amount;
        }
    }
    // Not 0, because a line that is there with an amount of 0 must differ from no line at all.
    return -1;
}

std::string linesOf(const PendingReward& reward) {
    std::string out;
    // A comma goes in front of each line but the first, as out is still empty then.
    const auto add = [&out](const std::string& name, int amount) {
        out += (out.empty() ? "" : ", ") + name + " " + std::to_string(amount);
    };
    for (const auto& line : reward.pets) {
        add(line->name, 1);
    }
    for (const auto& line : reward.moneys) {
        add(Balance::CurrencyName(line->currency), line->amount);
    }
    for (const auto& line : reward.items) {
        add(line->name, line->amount);
    }
    return out;
}

}  // namespace

// Takes three forms: one argument expects an empty queue, a second argument "none" expects no line
// of that name, and a number expects exactly that amount.
bool StepFileRunner::expectReward(const ScriptedStep& step) {
    const PendingReward* head = PendingRewards::instance().Head();
    const std::string& name = step.args[0];
    if (step.args.size() == 1) {
        if (head) {
            return fail(step, "expect reward none: a reward of " + linesOf(*head) + " waits");
        }
        return true;
    }
    // With no reward waiting this is -1 too, so "none" passes on an empty queue.
    const int amount = head ? amountIn(*head, name) : -1;
    if (step.args[1] == "none") {
        if (amount >= 0) {
            return fail(step,
                        "expect reward " + name + " none: the reward that waits holds " + linesOf(*head));
        }
        return true;
    }
    if (!head) {
        return fail(step, "expect reward " + name + " " + step.args[1] + ": no reward waits");
    }
    if (amount != static_cast<int>(step.number)) {
        return fail(step, "expect reward " + name + " " + step.args[1] + ": the reward that waits holds " +
                              linesOf(*head));
    }
    return true;
}

bool StepFileRunner::claimReward(const ScriptedStep& step) {
    const RewardPanel* panel = RewardPanel::Instance;
    if (!panel) {
        return fail(step, "claim reward: this scene has no reward panel");
    }
    if (!panel->isShowing()) {
        return fail(step, "claim reward: the reward panel is closed");
    }
    if (!panel->GetButton) {
        return fail(step, "claim reward: the reward panel has no claim button");
    }
    // Goes by the button's path so that tapObject makes its usual checks: an inactive or covered
    // button fails the step instead of being claimed behind the player's back.
    return tapObject(step, eng::detail::objectPath(panel->GetButton->gameObject()));
}
