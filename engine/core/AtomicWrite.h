#pragma once

#include <filesystem>
#include <string_view>

namespace eng {

// Replaces `file` with `bytes` so that a crash at any moment leaves either the old or the new
// contents: a temporary file beside it, fsync, rename over the old one, fsync of the folder.
// The folder must exist. Returns false, and logs why, on failure; the old file is then untouched.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace eng
