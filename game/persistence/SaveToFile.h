#pragma once

#include <filesystem>
#include <string>

namespace TRV::Utils {

// Writes a text file under the data folder's "iap" folder.
class SaveToFile {
public:
    // {F}/iap/<fileName>.txt, creating the folder.
    static void Save(const std::string& fileName, const std::string& content);
    // Replaces the file with `content` and one line end.
    static void SaveOnPath(const std::filesystem::path& pathFull, const std::string& content);
};

}  // namespace TRV::Utils
