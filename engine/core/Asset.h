#pragma once

#include <string>
#include <utility>

namespace eng {

class Resources;

// Something loaded by resource path; Resources keeps the path it was found by.
class Asset {
public:
    virtual ~Asset() = default;
    const std::string& path() const { return path_; }
    std::string name() const;

protected:
    // For assets made in place of one that does not load, so that they still say what they stand for.
    void setPath(std::string path) { path_ = std::move(path); }

private:
    friend class Resources;
    std::string path_;
};

}  // namespace eng
