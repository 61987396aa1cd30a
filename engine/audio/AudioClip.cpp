/*
 * Turns WAV or Ogg Vorbis bytes into whole interleaved 16-bit frames in memory, or into an error
 * text. The decoder is picked by the leading bytes; each one first checks that its container is
 * complete, then decodes through its library and reports channels and rate. The common tail in
 * decode then applies the length limit and trims to whole frames before a clip is built. Error
 * texts are sentence fragments, because loadFile puts the file's path in front of them.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <tuple>
#include <type_traits>

#include "engine/core/Log.h"

namespace eng {

namespace {
// Longer sounds are refused rather than decoded into memory whole: no sound of ours comes near it,
// and a hostile header cannot make us allocate gigabytes.
constexpr long kMaxSeconds = 600;
// In Hz; held to by decoded files and by clips made in code alike.
constexpr int kMaxFrequency = 384000;

// The size is compared first, so input shorter than the magic gives false instead of a read past
// its end.
bool startsWith(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view magic) {
    return bytes.size() >= at + magic.size() &&
           std::memcmp(bytes.data() + at, magic.data(), magic.size()) == 0;
}

// Both decoders run this before using the format. Later code divides by the channel count and by
// the rate, so neither may be zero.
bool plausibleFormat(int channels, long frequency, std::string& error) {
    if (channels < 1) {
        error = "has no channels";
        return false;
    }
    if (frequency < 1 || frequency > kMaxFrequency) {
        error = "has an unusable sample rate of " + std::to_string(frequency) + " Hz";
        return false;
    }
    return true;
}

// SDL's description of a sound's sample format, named through its WAV loader's signature.
template <class Fn>
struct LoaderFormat;
// Index 2 is the loader's third parameter, a pointer to the format struct; stripping the pointer
// gives a type that a local can be declared with.
template <class R, class... Args>
struct LoaderFormat<R (*)(Args...)> {
    using type = std::remove_pointer_t<std::tuple_element_t<2, std::tuple<Args...>>>;
};
using WaveFormat = LoaderFormat<decltype(&SDL_LoadWAV_RW)>::type;

// Reads a little-endian number whatever the machine's byte order: 10 27 00 00 in hex gives 10000.
// The caller must make sure that four bytes exist from `at`.
std::uint32_t little32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// SDL allocates what a chunk header claims before it finds the bytes missing, so a few hundred
// hostile bytes could ask for gigabytes; every chunk must fit in the file before SDL sees it.
bool wavChunksFit(std::span<const std::uint8_t> bytes, std::string& error) {
    // The first chunk follows the 12 bytes of "RIFF", the size and "WAVE". The loop runs while a
    // whole 8-byte chunk header is left, which also keeps `room` from wrapping below zero.
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint64_t length = little32(bytes, at + 4);
        const std::uint64_t room = bytes.size() - at - 8;
        if (length > room) {
            error = "is cut short (a chunk claims " + std::to_string(length) + " bytes, " +
                    std::to_string(room) + " are there)";
            return false;
        }
        // RIFF pads chunks to an even size: a length of 5 advances 8 + 5 + 1 = 14 bytes. If the
        // last pad byte is absent, `at` lands one past the end and the loop stops.
        at += 8 + static_cast<std::size_t>(length) + static_cast<std::size_t>(length & 1);
    }
    return true;
}

// SDL reads PCM, float, ADPCM and law-coded WAV files; we convert whatever it gives to 16-bit
// samples with at most two channels, which every OpenAL device plays.
bool decodeWav(std::span<const std::uint8_t> bytes, std::vector<std::int16_t>& out, int& channels,
               int& frequency, std::string& error) {
    if (!wavChunksFit(bytes, error)) {
        return false;
    }
    // A WAV cut short would otherwise load as a shorter sound without a word.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    WaveFormat wave{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close `rw` itself, on failure too, so no path here has to free it.
    if (rw == nullptr || SDL_LoadWAV_RW(rw, 1, &wave, &buffer, &length) == nullptr) {
        error = std::string("is not a readable WAV file (") + SDL_GetError() + ")";
        return false;
    }
    // Declared once loading has succeeded, so the returns below all free SDL's buffer.
    struct WavBufferGuard {
        Uint8*& buffer;
        ~WavBufferGuard() { SDL_FreeWAV(buffer); }
    } guard{buffer};
    if (!plausibleFormat(wave.channels, wave.freq, error)) {
        return false;
    }
    if (length == 0) {
        error = "holds no samples";
        return false;
    }
    // Mono stays mono, and anything wider is mixed down to stereo by the conversion. The rate is
    // the same on both sides, so there is no resampling.
    const int outChannels = std::min<int>(wave.channels, 2);
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wave.format, wave.channels, wave.freq, AUDIO_S16SYS,
                          static_cast<Uint8>(outChannels), wave.freq) < 0) {
        error = std::string("has a sample format that cannot be converted (") + SDL_GetError() + ")";
        return false;
    }
    // SDL converts in place, so the buffer must hold the largest intermediate size, not just the
    // input. Going from 8-bit to 16-bit samples, for instance, doubles the bytes.
    std::vector<Uint8> work(static_cast<std::size_t>(length) *
                            static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), buffer, length);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = std::string("could not be converted (") + SDL_GetError() + ")";
        return false;
    }
    // Without a conversion len_cvt says nothing of use, so the input length counts. The cap at
    // work.size() keeps the copy below inside the buffer.
    const std::size_t converted =
        std::min(work.size(), cvt.needed ? static_cast<std::size_t>(std::max(cvt.len_cvt, 0)) : length);
    // The division drops an odd last byte: 5 bytes give 2 samples.
    out.resize(converted / sizeof(std::int16_t));
    if (out.empty()) {
        error = "holds no samples";  // less than one frame
        return false;
    }
    std::memcpy(out.data(), work.data(), out.size() * sizeof(std::int16_t));
    channels = outChannels;
    frequency = wave.freq;
    return true;
}

// vorbisfile reads what is there of a cut-off stream without complaint, so the pages are checked
// first: a whole stream ends with a complete page marked as its last. Bytes after that page (a tag
// some tool appended) are left alone.
bool oggStreamIsWhole(std::span<const std::uint8_t> bytes) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    ogg_page page;
    bool ended = false;
    long step = 0;
    // pageseek returns a page's size, a negative count of skipped bytes while it looks for the
    // next page, or 0 when no further complete page is there. Skips leave `ended` alone, so it
    // tells of the last complete page found; in chained streams an earlier end mark is not enough.
    while ((step = ogg_sync_pageseek(&sync, &page)) != 0) {
        if (step > 0) {
            ended = ogg_page_eos(&page) != 0;
        }
    }
    ogg_sync_clear(&sync);
    return ended;
}

// Lets vorbisfile read from memory as if from a file. It borrows the bytes, and `at` stays within
// 0 and their size, which the subtraction in read depends on.
struct MemoryStream {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;

    static std::size_t read(void* into, std::size_t size, std::size_t count, void* self) {
        auto& s = *static_cast<MemoryStream*>(self);
        const std::size_t wanted = size * count;
        const std::size_t n = std::min(wanted, s.bytes.size() - s.at);
        std::memcpy(into, s.bytes.data() + s.at, n);
        s.at += n;
        // Counts items rather than bytes, as fread does. With 2 bytes left, a request for 4 items
        // of size 1 returns 2.
        return size == 0 ? 0 : n / size;
    }
    static int seek(void* self, ogg_int64_t offset, int whence) {
        auto& s = *static_cast<MemoryStream*>(self);
        ogg_int64_t base = whence == SEEK_CUR   ? static_cast<ogg_int64_t>(s.at)
                           : whence == SEEK_END ? static_cast<ogg_int64_t>(s.bytes.size())
                                                : 0;
        const ogg_int64_t target = base + offset;
        // The end itself is a valid target: vorbisfile seeks there to learn the stream's length.
        if (target < 0 || target > static_cast<ogg_int64_t>(s.bytes.size())) {
            return -1;
        }
        s.at = static_cast<std::size_t>(target);
        return 0;
    }
    static long tell(void* self) { return static_cast<long>(static_cast<MemoryStream*>(self)->at); }
};

bool decodeOgg(std::span<const std::uint8_t> bytes, std::vector<std::int16_t>& out, int& channels,
               int& frequency, std::string& error) {
    if (!oggStreamIsWhole(bytes)) {
        error = "is an Ogg stream cut short (no complete last page)";
        return false;
    }
    MemoryStream stream{bytes};
    // There is no close callback, since the stream is a local. It is declared before the guard
    // below and so outlives ov_clear.
    const ov_callbacks callbacks{&MemoryStream::read, &MemoryStream::seek, nullptr, &MemoryStream::tell};
    OggVorbis_File file;
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0) {
        error = "is an Ogg file without a readable Vorbis stream";
        return false;
    }
    struct VorbisFileGuard {
        OggVorbis_File& file;
        ~VorbisFileGuard() { ov_clear(&file); }
    } guard{file};
    const vorbis_info* info = ov_info(&file, -1);
    if (info == nullptr || !plausibleFormat(info->channels, info->rate, error)) {
        if (info == nullptr) {
            error = "has no Vorbis stream information";
        }
        return false;
    }
    if (info->channels > 2) {
        error = "has " + std::to_string(info->channels) + " channels; only mono and stereo are played";
        return false;
    }
    channels = info->channels;
    frequency = static_cast<int>(info->rate);
    // Counts samples over all channels, like out.size(): stereo at 44100 Hz allows 600 * 44100 * 2
    // = 52920000.
    const std::size_t maxSamples = static_cast<std::size_t>(kMaxSeconds * info->rate * info->channels);
    char chunk[16384];
    int section = 0;
    for (;;) {
        // Asks for little-endian, 2-byte, signed samples. The result is a byte count, often less
        // than the chunk, with 0 at the end and a negative number for an error.
        const long got = ov_read(&file, chunk, sizeof chunk, 0, 2, 1, &section);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            error = "has a damaged Vorbis stream (error " + std::to_string(got) + ")";
            return false;
        }
        // A chained stream may start a section with another format. One clip has a single rate and
        // channel count, so appending such samples would play them at the wrong speed or mix up
        // the channels.
        const vorbis_info* now = ov_info(&file, section);
        if (now == nullptr || now->channels != channels || now->rate != frequency) {
            error = "changes its channels or sample rate part-way";
            return false;
        }
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(got) / sizeof(std::int16_t));
        std::memcpy(out.data() + at, chunk, static_cast<std::size_t>(got));
        // Tested after each read, so the buffer passes the limit by at most one chunk, 8192
        // samples.
        if (out.size() > maxSamples) {
            error = "is longer than " + std::to_string(kMaxSeconds) + " s";
            return false;
        }
    }
    return true;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::decode(std::span<const std::uint8_t> bytes, std::string& error) {
    std::vector<std::int16_t> data;
    int channels = 0;
    int frequency = 0;
    bool ok = false;
    // "WAVE" is looked for at 8 because bytes 4 to 7 hold the RIFF size.
    if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WAVE")) {
        ok = decodeWav(bytes, data, channels, frequency, error);
    } else if (startsWith(bytes, 0, "OggS")) {
        ok = decodeOgg(bytes, data, channels, frequency, error);
    } else {
        error = "is neither a WAV nor an Ogg Vorbis file";
    }
    if (!ok) {
        return nullptr;
    }
    // Less than one frame. Past the return above, `channels` is at least 1, so the divisions below
    // are sound.
    if (data.size() < static_cast<std::size_t>(channels)) {
        error = "holds no samples";
        return nullptr;
    }
    // Compares frames, not samples: at 44100 Hz, 26460000 frames pass and one more is refused. For
    // a WAV this is the length check; an Ogg was already stopped while decoding.
    if (data.size() / static_cast<std::size_t>(channels) >
        static_cast<std::size_t>(kMaxSeconds) * frequency) {
        error = "is longer than " + std::to_string(kMaxSeconds) + " s";
        return nullptr;
    }
    // Cuts a partial last frame, so 7 stereo samples become 6.
    data.resize(data.size() - data.size() % static_cast<std::size_t>(channels));
    auto clip = std::make_shared<AudioClip>();
    clip->data_ = std::move(data);
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::filesystem::path& file, std::string_view,
                                               std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    if (in) {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A file that does not open fails without reaching its end and is reported here. An empty one
    // goes on to decode, which refuses it for its missing magic.
    if (!in && !in.eof()) {
        error = file.string() + " cannot be read";
        return nullptr;
    }
    auto clip = decode(bytes, error);
    if (!clip) {
        error = file.string() + " " + error;
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::vector<std::int16_t> samples, int channels, int frequency) {
    // The channel test comes before the modulo and so guards it against zero. Unlike decode, this
    // refuses a partial frame instead of trimming it.
    if (channels < 1 || channels > 2 || frequency < 1 || frequency > kMaxFrequency || samples.empty() ||
        samples.size() % static_cast<std::size_t>(channels) != 0) {
        Log::warning("AudioClip::Create: " + std::to_string(samples.size()) +
                     " samples do not make whole frames of " + std::to_string(channels) + " channel(s) at " +
                     std::to_string(frequency) + " Hz");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->data_ = std::move(samples);
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    return clip;
}

}  // namespace eng
