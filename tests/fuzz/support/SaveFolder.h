#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fuzz {

// The files of one record's folder, as the save targets take them from their input:
//
//     --- current+
//     <?xml version="1.0"?><chests>...</chests>
//     --- old
//     <one Base64 line as it is on disk>
//
// "current", "old" and "temp" are the record's own files ({rel}.xml, {rel}Old.xml, {rel}Temp.xml);
// any other name is a file of that name in the record's folder (so whatever else the store keeps
// there, a manifest say, is read as the load path reads it). A name ending in "+" has its body
// enciphered with this device's key before it is written, so that mutations reach the document
// reader and not only the cipher. Text before the first part is the current file's body.
struct Part {
    std::string name;
    std::string_view body;
};

std::vector<Part> splitParts(std::string_view input);

// Writes the parts as the files of the record {rel}; the bytes the current file got, when it got any.
std::optional<std::string> writeParts(const std::vector<Part>& parts, std::string_view rel);

// Writes each part whose name is a plain file name as that file of `folder` ("+" enciphers as above);
// the files written, by name, with the bytes each got.
std::vector<std::pair<std::string, std::string>> writeFolder(const std::vector<Part>& parts,
                                                             const std::filesystem::path& folder);

// True when some file of the folder holds exactly these bytes.
bool someFileHolds(const std::filesystem::path& folder, const std::string& bytes);

}  // namespace fuzz
