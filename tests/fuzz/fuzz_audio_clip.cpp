// The sound loader over arbitrary bytes: WAV through SDL2, Ogg Vorbis through vorbisfile, with our
// own checks for cut-off streams and sizes in front. Whatever loads must be a clip the audio layer
// can play: one or two channels, a sane rate and whole frames of samples.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"
#include "tests/fuzz/support/FuzzEngine.h"

namespace {
using fuzz::fail;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto clip = eng::AudioClip::decode(std::span<const std::uint8_t>(data, size), error);
    if (!clip) {
        if (error.empty()) {
            fail("a refused sound gives no reason");
        }
        return 0;
    }
    if (clip->channels() < 1 || clip->channels() > 2) {
        fail("a clip with an unplayable channel count");
    }
    if (clip->frequency() < 1 || clip->samples() < 1 ||
        clip->data().size() !=
            static_cast<std::size_t>(clip->samples()) * static_cast<std::size_t>(clip->channels())) {
        fail("a clip without whole frames of samples");
    }
    return 0;
}
