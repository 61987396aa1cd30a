#pragma once

#include <string>

namespace eng {

class Resources;

// Something loaded by resource path; Resources keeps the path it was found by.
class Asset {
public:
    virtual ~Asset() = default;
    const std::string& path() const { return path_; }
    std::string name() const;

private:
    friend class Resources;
    std::string path_;
};

}  // namespace eng
