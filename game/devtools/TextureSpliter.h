#pragma once

#include <filesystem>
#include <string>

// Level design: mixes mask textures into one picture. The fields are picture files.
class TextureSpliter {
public:
    std::filesystem::path mask1, mask2;
    std::filesystem::path chanalR, chanalG, chanalB;  // weighted by mask2's red, green and blue
    std::filesystem::path chanal1, chanal2;           // weighted by mask1's green and blue

    // Writes the mix to `output`. False, with `error` naming the picture, when one does not decode, the
    // sizes differ or the output cannot be written.
    bool Convert(const std::filesystem::path& output, std::string& error) const;
};
