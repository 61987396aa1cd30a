#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

enum class AudioOutputKind {
    Device,    // the machine's sound device
    Null,      // OpenAL Soft's null output: everything plays, nothing is heard
    WaveFile,  // OpenAL Soft's wave-file writer: what plays is written to a WAV file
};

// Where sound goes. Headless runs and tests use the null output unless told otherwise; the
// ISLAND_AUDIO environment variable ("device", "null" or "wave:FILE") overrides the program's choice.
struct AudioOutput {
    AudioOutputKind kind = AudioOutputKind::Null;
    std::filesystem::path waveFile;  // WaveFile only

    static AudioOutput device() { return {AudioOutputKind::Device, {}}; }
    static AudioOutput null() { return {AudioOutputKind::Null, {}}; }
    static AudioOutput wave(std::filesystem::path file) {
        return {AudioOutputKind::WaveFile, std::move(file)};
    }

    // "device", "null" or "wave:FILE"; nullopt and `error` for anything else.
    static std::optional<AudioOutput> parse(std::string_view text, std::string& error);
    // The program's choice, used when ISLAND_AUDIO is not set. Takes effect at the next device opened.
    static void setDefault(AudioOutput output);
    // ISLAND_AUDIO when it is set and valid (an invalid one is logged), else the program's choice.
    static AudioOutput chosen();

    std::string describe() const;
    bool operator==(const AudioOutput&) const = default;
};

}  // namespace eng
