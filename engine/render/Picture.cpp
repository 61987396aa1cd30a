/*
 * Keeps RGBA pictures in memory and converts them to and from encoded bytes with stb. Reading a
 * file and reading bytes both end in decode, which checks the length and the claimed size before
 * it decodes pixels, and reports failure through the caller's error string. Create and decode size
 * pixels_ to width x height x 4, and the indexing in fill, rgba and placeholder rests on that
 * length. Writing goes the other way: the whole picture is encoded in memory, then handed to an
 * atomic file write.
 */
#include "engine/render/Picture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <ios>
#include <iterator>
#include <string>
#include <utility>

#include "engine/core/AtomicWrite.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
// Rounds to the nearest step, so 0.5 becomes 127.5 and then 128; anything above 1, infinity
// included, ends at 255.
std::uint8_t channel(float value) {
    if (!(value > 0)) {  // NaN too
        return 0;
    }
    return static_cast<std::uint8_t>(std::lround(std::min(value, 1.0f) * 255));
}

std::string sizeRefused(int width, int height) {
    return "a size of " + std::to_string(width) + " x " + std::to_string(height) +
           " is refused; each side must be from 1 to " + std::to_string(Picture::kMaxSide);
}

// The size a PNG's header claims. stb_image refuses a huge one only as an "unknown image type", so
// the header is read here for a message that names the size.
std::optional<std::pair<std::uint32_t, std::uint32_t>> pngSize(const std::string& bytes) {
    // A PNG starts with an 8-byte signature, a 4-byte chunk length, the name IHDR, then width and
    // height in 4 bytes each, so be32 needs 24 bytes. For other bytes decode relies on stb's
    // header reading alone.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0) {
        return std::nullopt;
    }
    const auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            // Without the cast, a char of 0x80 or more could be negative and its sign bits would
            // overwrite the higher bytes. The bytes 0, 0, 1, 0 give 256.
            v = v << 8 | static_cast<std::uint8_t>(bytes[at + i]);
        }
        return v;
    };
    return std::make_pair(be32(16), be32(20));
}

// The decoder's word on its last failure, when it has one.
std::string decoderSays() {
    // stb keeps only its latest failure, so this must run straight after the call that failed.
    const char* reason = stbi_failure_reason();
    return reason && *reason ? std::string(" (") + reason + ")" : std::string();
}
}  // namespace

std::optional<Picture> Picture::create(int width, int height, Color fill) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        Log::warning("picture: " + sizeRefused(width, height));
        return std::nullopt;
    }
    Picture picture(width, height);
    picture.pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    picture.fill(fill);
    return picture;
}

std::uint32_t Picture::pack(Color c) {
    // Widened before the shift, because a promoted int would put 255 << 24 into its sign bit.
    // Opaque red gives 0xFF0000FF, the value rgba returns for a pixel filled with it.
    return static_cast<std::uint32_t>(channel(c.r)) << 24 | static_cast<std::uint32_t>(channel(c.g)) << 16 |
           static_cast<std::uint32_t>(channel(c.b)) << 8 | channel(c.a);
}

void Picture::fill(Color color) {
    const std::uint8_t px[4] = {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        std::copy(px, px + 4, pixels_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

std::uint32_t Picture::rgba(int x, int y) const {
    // Neither coordinate is checked. In a picture 10 wide, x 3 and y 2 give (2 * 10 + 3) * 4 = 92.
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return static_cast<std::uint32_t>(pixels_[at]) << 24 | static_cast<std::uint32_t>(pixels_[at + 1]) << 16 |
           static_cast<std::uint32_t>(pixels_[at + 2]) << 8 | pixels_[at + 3];
}

std::optional<Picture> Picture::readFile(const std::filesystem::path& file, std::string& error) {
    // Binary mode keeps the bytes as they are where text mode would translate line endings.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be opened";
        return std::nullopt;
    }
    std::string bytes;
    // A read that fails on the way (a folder, a disk that gives an I/O error) throws from the stream.
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure& e) {
        error = file.string() + ": cannot be read (" + e.code().message() + ")";
        return std::nullopt;
    }
    if (in.bad()) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    return decode(bytes, file.string(), error);
}

std::optional<Picture> Picture::readBytes(const std::vector<std::uint8_t>& bytes, const std::string& source,
                                          std::string& error) {
    return decode(std::string(bytes.begin(), bytes.end()), source, error);
}

std::optional<Picture> Picture::decode(const std::string& bytes, const std::string& source,
                                       std::string& error) {
    if (bytes.empty()) {
        error = source + ": the file is empty";
        return std::nullopt;
    }
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = source + ": the file is too large to be a picture";
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    // The header first: a file claiming a huge size is refused before anything is allocated for it.
    if (const auto claimed = pngSize(bytes);
        claimed && (claimed->first > kMaxSide || claimed->second > kMaxSide)) {
        // The header's sides are unsigned 32-bit. Capping them at INT_MAX keeps a claim of
        // 4294967295 from turning into -1 in the message.
        error = source + ": " +
                sizeRefused(static_cast<int>(std::min<std::uint32_t>(claimed->first, INT_MAX)),
                            static_cast<int>(std::min<std::uint32_t>(claimed->second, INT_MAX)));
        return std::nullopt;
    }
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, size, &width, &height, &channels)) {
        error = source + ": not a readable picture" + decoderSays();
        return std::nullopt;
    }
    // For formats other than PNG this is the first size check, still ahead of the pixel decoding
    // below.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        error = source + ": " + sizeRefused(width, height);
        return std::nullopt;
    }
    // The 4 asks for RGBA whatever the file holds; channels receives the file's own count, which
    // is not used.
    stbi_uc* pixels = stbi_load_from_memory(data, size, &width, &height, &channels, 4);
    if (!pixels) {
        error = source + ": truncated or corrupt" + decoderSays();
        return std::nullopt;
    }
    Picture picture(width, height);
    picture.pixels_.assign(pixels,
                           pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return picture;
}

std::vector<std::string> Picture::extensions() {
    return {".png", ".jpg", ".jpeg", ".bmp", ".tga", ".gif"};
}

Picture Picture::placeholder() {
    Picture picture = *create(kPlaceholderSide, kPlaceholderSide, Color::black());
    const std::uint8_t magenta[4] = {255, 0, 255, 255};
    for (int y = 0; y < kPlaceholderSide; ++y) {
        for (int x = 0; x < kPlaceholderSide; ++x) {
            // Integer division gives the square a pixel lies in. Pixel (8, 0) is in square 1 + 0,
            // odd, and stays black; (8, 8) is in 1 + 1, even, and turns magenta.
            if ((x / kPlaceholderCell + y / kPlaceholderCell) % 2 == 0) {
                const std::size_t at =
                    (static_cast<std::size_t>(y) * kPlaceholderSide + static_cast<std::size_t>(x)) * 4;
                std::copy_n(magenta, 4, picture.pixels_.begin() + static_cast<std::ptrdiff_t>(at));
            }
        }
    }
    return picture;
}

namespace {

// stb may deliver the encoded data in several pieces, so each is added at the end; context is the
// vector whose address the encoders pass.
void appendBytes(void* context, void* data, int size) {
    const auto* from = static_cast<const std::uint8_t*>(data);
    static_cast<std::vector<std::uint8_t>*>(context)->insert(
        static_cast<std::vector<std::uint8_t>*>(context)->end(), from, from + size);
}

}  // namespace

std::vector<std::uint8_t> Picture::encodePng() const {
    std::vector<std::uint8_t> bytes;
    if (!stbi_write_png_to_func(appendBytes, &bytes, width_, height_, 4, pixels_.data(), width_ * 4)) {
        // Drops a partial result, so that empty means failure, which is what writePng tests.
        bytes.clear();
    }
    return bytes;
}

std::vector<std::uint8_t> Picture::encodeJpg(int quality) const {
    std::vector<std::uint8_t> bytes;
    // JPEG has no alpha, so stb ignores the fourth channel. A quality of 0 is taken as 1, and 250
    // as 100.
    if (!stbi_write_jpg_to_func(appendBytes, &bytes, width_, height_, 4, pixels_.data(),
                                std::clamp(quality, 1, 100))) {
        bytes.clear();
    }
    return bytes;
}

bool Picture::writePng(const std::filesystem::path& file) const {
    // Encoding comes first, so a failure here leaves any existing file untouched.
    const std::vector<std::uint8_t> encoded = encodePng();
    if (encoded.empty()) {
        Log::warning("picture: " + file.string() + " could not be encoded as PNG");
        return false;
    }
    const std::string bytes(encoded.begin(), encoded.end());
    if (!writeFileAtomically(file, bytes)) {
        Log::warning("picture: " + file.string() + " could not be written");
        return false;
    }
    return true;
}

}  // namespace eng
