#pragma once

#include <filesystem>
#include <memory>

#include "game/economy/ABTestVersion.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Save {

using ::ABTestVersion;

// Per-install data, drawn once and kept in user_data/user_data.
class SaveUserData {
public:
    ABTestVersion AbTest = ABTestVersion::A;

    static constexpr const char* xmlType = "user_data";
    static constexpr const char* kPath = "user_data/user_data";

    static void xml(plat::XmlMap<SaveUserData>& m) { m.element("ABVersion", &SaveUserData::AbTest); }

    // {F}/user_data/
    static std::filesystem::path _path();

    // A new group (IOS on the iOS market, else A or B at even odds), reported once to analytics and
    // written to the full file name `path`.
    static void NewTestCollections(const std::filesystem::path& path);
    static std::shared_ptr<SaveUserData> LoadFromPersistentData();
    static void SaveCurrentUserData(const SaveUserData& data);
    static void DeleteUserData();
};

}  // namespace Veldrin::Save
