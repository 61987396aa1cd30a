#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng::test {

// Interleaved 16-bit samples of a sine tone, the same in every channel.
std::vector<std::int16_t> sineTone(float hertz, float seconds, int frequency, int channels,
                                   float amplitude = 0.5f);
// The bytes of a 16-bit PCM WAV file.
std::string wavBytes(const std::vector<std::int16_t>& samples, int channels, int frequency);
// A PCM WAV file around sample bytes of any width.
std::string wavFile(const std::string& data, int channels, int frequency, int bitsPerSample);
// The bytes of an Ogg Vorbis file, encoded by libvorbisenc.
std::string oggBytes(const std::vector<std::int16_t>& samples, int channels, int frequency);
// The largest magnitude among the samples, 0 to 32768.
int peak(const std::vector<std::int16_t>& samples, std::size_t from = 0, std::size_t count = SIZE_MAX);

}  // namespace eng::test
