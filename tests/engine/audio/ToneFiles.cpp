/*
 * Synthesises sine tones and wraps samples as in-memory WAV or Ogg Vorbis files, so audio tests
 * need no files on disk. Samples travel as interleaved 16-bit integers: sineTone produces them,
 * wavBytes and oggBytes encode them, and peak measures how loud a stretch is. The encoders must
 * get the channel count and frequency the samples were made with, since the vector carries
 * neither. The functions share no state and return their results by value.
 */
#include "tests/engine/audio/ToneFiles.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace eng::test {

namespace {
// Writes the low byte first whatever the host's byte order, as RIFF needs: 0x1234 goes out as 34
// 12. put32 builds on this by sending its low half first.
void put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}
void appendPage(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
}
}  // namespace

std::vector<std::int16_t> sineTone(float hertz, float seconds, int frequency, int channels, float amplitude) {
    // A fraction of a frame is dropped: 0.5 s at 11025 Hz is 5512.5 and gives 5512 frames.
    const auto frames = static_cast<std::size_t>(seconds * static_cast<float>(frequency));
    std::vector<std::int16_t> out;
    out.reserve(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / frequency;
        // Scaling by 32767 keeps an amplitude of 1 inside the 16-bit range at both ends; the
        // amplitude must not exceed 1.
        const auto v = static_cast<std::int16_t>(
            std::lround(amplitude * 32767.0 * std::sin(2 * std::numbers::pi * hertz * t)));
        out.insert(out.end(), static_cast<std::size_t>(channels), v);
    }
    return out;
}

std::string wavFile(const std::string& data, int channels, int frequency, int bitsPerSample) {
    const int blockAlign = channels * bitsPerSample / 8;
    std::string out = "RIFF";
    // The RIFF size counts what follows this field: 4 bytes for WAVE, 24 for the fmt chunk, 8 for
    // the data chunk's header, then the data.
    put32(out, static_cast<std::uint32_t>(36 + data.size()));
    out += "WAVEfmt ";
    // 16 is the length of the fmt chunk's body and the 1 after it is the format tag for plain PCM.
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<std::uint16_t>(channels));
    put32(out, static_cast<std::uint32_t>(frequency));
    put32(out, static_cast<std::uint32_t>(frequency * blockAlign));
    put16(out, static_cast<std::uint16_t>(blockAlign));
    put16(out, static_cast<std::uint16_t>(bitsPerSample));
    out += "data";
    put32(out, static_cast<std::uint32_t>(data.size()));
    return out + data;
}

std::string wavBytes(const std::vector<std::int16_t>& samples, int channels, int frequency) {
    std::string data;
    for (std::int16_t s : samples) {
        // The cast keeps the two's complement bits, so -1 is stored as ff ff.
        put16(data, static_cast<std::uint16_t>(s));
    }
    return wavFile(data, channels, frequency, 16);
}

std::string oggBytes(const std::vector<std::int16_t>& samples, int channels, int frequency) {
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, channels, frequency, 0.4f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::string out;
    ogg_packet header, commentHeader, codeHeader;
    // A Vorbis stream opens with these three packets in this order; a decoder can't read audio
    // before them.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // Flushing forces out pages that aren't full yet, so that the first audio packet begins on a
    // fresh page, as Ogg Vorbis requires.
    while (ogg_stream_flush(&stream, &page) != 0) {
        appendPage(out, page);
    }

    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    constexpr std::size_t kChunk = 1024;
    // Moves whatever the encoder has ready through block, packet and page into the output. Only
    // full pages leave here; a partly filled one stays in the stream until a later call or the
    // final flush.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(out, page);
                }
            }
        }
    };
    for (std::size_t at = 0; at < frames; at += kChunk) {
        const std::size_t n = std::min(kChunk, frames - at);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i) {
            for (int c = 0; c < channels; ++c) {
                // libvorbis wants one float array per channel, so the samples are de-interleaved:
                // in stereo, frame 1024 of channel 1 is sample 2049. Dividing by 32768 maps them
                // to -1 up to just under 1.
                buffer[c][i] =
                    samples[(at + i) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] /
                    32768.0f;
            }
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain();
    }
    // Writing zero frames tells the encoder that the input has ended; the drain after it collects
    // the last blocks.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) {
        appendPage(out, page);
    }

    // Torn down in the reverse order of setup, because the block refers to the dsp state and that
    // to the info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

int peak(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t count) {
    int best = 0;
    // The first test keeps the default count of SIZE_MAX from wrapping round when from is added. A
    // from at or past the end leaves the loop without a pass and gives 0.
    const std::size_t end = count > samples.size() ? samples.size() : std::min(samples.size(), from + count);
    for (std::size_t i = from; i < end; ++i) {
        // Widened to int first, so that -32768 has a magnitude that fits.
        best = std::max(best, std::abs(static_cast<int>(samples[i])));
    }
    return best;
}

}  // namespace eng::test
