#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

enum class DateTimeKind { Unspecified, Utc, Local };

// A length of time in 100-ns ticks; the difference of two date-times.
struct TimeSpan {
    static constexpr std::int64_t ticksPerMillisecond = 10'000;
    static constexpr std::int64_t ticksPerSecond = 10'000'000;
    static constexpr std::int64_t ticksPerDay = 86'400 * ticksPerSecond;

    std::int64_t ticks = 0;

    static constexpr TimeSpan fromSeconds(std::int64_t seconds) { return {seconds * ticksPerSecond}; }
    static constexpr TimeSpan fromMilliseconds(std::int64_t ms) { return {ms * ticksPerMillisecond}; }

    double totalSeconds() const { return static_cast<double>(ticks) / ticksPerSecond; }
    double totalMilliseconds() const { return static_cast<double>(ticks) / ticksPerMillisecond; }
    double totalMinutes() const { return totalSeconds() / 60.0; }
    double totalDays() const { return static_cast<double>(ticks) / ticksPerDay; }

    friend constexpr bool operator==(TimeSpan, TimeSpan) = default;
    friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;
};

// A date and time: 100-ns ticks since 0001-01-01 00:00:00 (proleptic Gregorian, years 1 to 9999)
// and a kind. Equality and order look at the ticks alone, whatever the kinds.
// Arithmetic that leaves the range, and a constructor given a date that does not exist, throw
// std::out_of_range: those are mistakes in code, not in data; texts are read with parseXml.
class DateTime {
public:
    static constexpr std::int64_t maxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t unixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime minValue() { return DateTime(); }
    static DateTime maxValue() { return DateTime(maxTicks); }
    static DateTime utcNow();
    static DateTime now();                                  // local
    static DateTime fromUnixMilliseconds(std::int64_t ms);  // Utc
    static DateTime fromUnixSeconds(std::int64_t seconds);  // Utc

    std::int64_t ticks() const { return ticks_; }
    DateTimeKind kind() const { return kind_; }
    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    int millisecond() const;

    DateTime addTicks(std::int64_t ticks) const;
    DateTime addMilliseconds(double ms) const;
    DateTime addSeconds(double seconds) const;
    DateTime addMinutes(double minutes) const;
    DateTime addDays(double days) const;
    DateTime specifyKind(DateTimeKind kind) const { return DateTime(ticks_, kind); }

    // Milliseconds since 1970-01-01 00:00:00 UTC; a Local time is converted to UTC first.
    std::int64_t toUnixMilliseconds() const;
    // Unspecified counts as UTC for toLocalTime and as local for toUniversalTime.
    DateTime toLocalTime() const;
    DateTime toUniversalTime() const;

    // "2024-01-02T03:04:05", with ".5" up to seven fraction digits when there is a fraction, then
    // "Z" for Utc or this machine's offset ("+03:00", "+00:17:30" when it has seconds) for Local.
    std::string toXmlString() const;
    // The form above; "Z" gives Utc, an offset gives Local converted to this machine's zone (a text
    // with this zone's offset keeps its wall clock), none gives Unspecified. Nothing for any other
    // text, a date that does not exist, or a moment this zone cannot show within years 1 to 9999.
    static std::optional<DateTime> parseXml(std::string_view text);

    // The older save's form: ticks in the low 62 bits, the kind in the top two (0 unspecified,
    // 1 utc, 2 local). A Local time is stored as its UTC ticks, so it reads back as the same moment
    // on a machine in another zone.
    std::int64_t toBinary() const;
    static std::optional<DateTime> fromBinary(std::int64_t data);

    friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
    friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
        return a.ticks_ <=> b.ticks_;
    }
    friend TimeSpan operator-(const DateTime& a, const DateTime& b) { return {a.ticks_ - b.ticks_}; }
    friend DateTime operator+(const DateTime& a, TimeSpan s) { return a.addTicks(s.ticks); }
    friend DateTime operator-(const DateTime& a, TimeSpan s) { return a.addTicks(-s.ticks); }

    // This machine's offset from UTC at the given UTC moment, in ticks.
    static std::int64_t localOffsetAtUtc(std::int64_t utcTicks);

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace plat
