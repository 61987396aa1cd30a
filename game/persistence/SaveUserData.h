#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Save {

// The install's shop test group; it picks the shop catalogue variant.
enum class ABTestVersion { A = 0, B = 1, IOS = 2 };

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

template <>
struct eng::EnumNames<Veldrin::Save::ABTestVersion> {
    static constexpr std::pair<std::string_view, Veldrin::Save::ABTestVersion> entries[] = {
        {"A", Veldrin::Save::ABTestVersion::A},
        {"B", Veldrin::Save::ABTestVersion::B},
        {"IOS", Veldrin::Save::ABTestVersion::IOS},
    };
};

template <>
struct plat::XmlTypeName<Veldrin::Save::ABTestVersion> {
    static constexpr const char* value = "ABTestVersion";
};
