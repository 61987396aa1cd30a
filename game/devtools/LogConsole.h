#pragma once

#include <deque>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "game/core/DrawOnGUI.h"

namespace MSystem::DrawGUI {

// The developer panel's log console: the last lines of the log while its object is active.
class LogConsole : public DrawOnGUI {
    ENGINE_COMPONENT(LogConsole)
public:
    static constexpr std::size_t kLines = 12;

    // The lines shown, oldest first.
    const std::deque<std::string>& lines() const { return lines_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnGUI() override;

private:
    std::unique_ptr<eng::Log::Capture> capture_;
    std::deque<std::string> lines_;
};

}  // namespace MSystem::DrawGUI
