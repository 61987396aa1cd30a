/*
 * Hands messages to the main-thread queue in debug builds; the text is moved into the queued
 * action, so it outlives the call.
 */
#include "game/core/MyDebug.h"

#include "engine/core/Log.h"
#include "game/core/BuildSettings.h"
#include "game/core/DoOnMainThread.h"

void MyDebug::Log(std::string text) {
    if (BuildSettings::isDebug()) {
        DoOnMainThread::AddAction([text = std::move(text)] { eng::Log::info(text); });
    }
}

void MyDebug::LogError(std::string text) {
    if (BuildSettings::isDebug()) {
        DoOnMainThread::AddAction([text = std::move(text)] { eng::Log::error(text); });
    }
}
