#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace test {

// Sets the process's time zone (TZ) for as long as it lives and restores the one before.
class TimeZone {
public:
    TimeZone() {
        if (const char* old = std::getenv("TZ")) {
            saved_ = old;
        }
    }
    explicit TimeZone(const char* zone) : TimeZone() { use(zone); }
    ~TimeZone() {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

    void use(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

}  // namespace test
