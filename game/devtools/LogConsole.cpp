/*
 * Keeps the newest log text for drawing: each Update moves captured lines into a deque that drops
 * its oldest past kLines, and OnGUI joins them into one text.
 */
#include "game/devtools/LogConsole.h"

namespace MSystem::DrawGUI {

ENGINE_REGISTER_COMPONENT_NAMED(LogConsole, DrawOnGUI, "LogConsole")

void LogConsole::OnEnable() {
    capture_ = std::make_unique<eng::Log::Capture>();
}

void LogConsole::OnDisable() {
    // lines_ is not cleared, so earlier lines show again after the next enable.
    capture_.reset();
}

void LogConsole::Update() {
    if (!capture_) {
        return;
    }
    // Taken and cleared each frame, so the capture never grows.
    for (const eng::Log::Line& line : capture_->lines()) {
        lines_.push_back(line.text);
        if (lines_.size() > kLines) {
            lines_.pop_front();
        }
    }
    capture_->clear();
}

void LogConsole::OnGUI() {
    std::string text;
    for (const std::string& line : lines_) {
        text += line;
        text += '\n';
    }
    DrowOnGUI(text);
}

}  // namespace MSystem::DrawGUI
