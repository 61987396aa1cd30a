#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"

namespace eng {

// A decoded sound: 16-bit samples, interleaved by channel (one or two channels). Loaded from
// content/sounds as WAV (through SDL2) or Ogg Vorbis (through vorbisfile), decoded whole.
class AudioClip : public Asset {
public:
    static std::vector<std::string> extensions() { return {".wav", ".ogg"}; }
    static std::shared_ptr<AudioClip> loadFile(const std::filesystem::path& file, std::string_view path,
                                               std::string& error);
    // Tells WAV from Ogg by their first bytes; null and `error` when the bytes are neither, or broken.
    static std::shared_ptr<AudioClip> decode(std::span<const std::uint8_t> bytes, std::string& error);
    // A clip made in code; null (and a log line) unless the samples fill whole frames of 1 or 2 channels.
    static std::shared_ptr<AudioClip> Create(std::vector<std::int16_t> samples, int channels, int frequency);

    float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames per channel.
    int samples() const { return static_cast<int>(data_.size() / static_cast<std::size_t>(channels_)); }
    const std::vector<std::int16_t>& data() const { return data_; }

private:
    std::vector<std::int16_t> data_;
    int channels_ = 1;
    int frequency_ = 44100;
};

// Content names a clip by its resource path ("sounds/click1"). A clip that does not load leaves the
// field empty (the loader logged why): the scene still loads and that sound stays silent.
template <>
struct FieldTraits<std::shared_ptr<AudioClip>> {
    static constexpr const char* typeName = "audio clip";
    static bool parse(const FieldInput& in, std::shared_ptr<AudioClip>& out, const RefResolver&,
                      std::string&) {
        const std::string_view path = detail::trim(in.value);
        out = path.empty() ? nullptr : Resources::Load<AudioClip>(path);
        return true;
    }
    static std::string format(const std::shared_ptr<AudioClip>& clip) {
        return clip ? clip->path() : std::string();
    }
};

}  // namespace eng
