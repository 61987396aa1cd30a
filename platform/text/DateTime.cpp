/*
 * Turns calendar dates, Unix times, XML text and a packed 64-bit value into 100-ns tick counts and
 * back. Dates pass through a day count, while hours and smaller units are plain divisions of the
 * ticks. Constructors and arithmetic throw when a value leaves the range; parseXml and fromBinary
 * return nothing instead, so they check before they construct. A Local value holds wall-clock
 * ticks, so going to or from UTC needs the system's zone data: localOffsetAtUtc when the UTC
 * moment is known, localOffsetAtLocal when only the wall clock is.
 */
#include "platform/text/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>

#include "engine/core/DeviceClock.h"
#include "platform/text/Numbers.h"

namespace plat {

namespace {

constexpr std::int64_t ticksPerMinute = 60 * TimeSpan::ticksPerSecond;
constexpr std::int64_t ticksPerHour = 60 * ticksPerMinute;
constexpr std::int64_t daysTo1970 = 719'162;  // from 0001-01-01
constexpr std::uint64_t kindShift = 62;
constexpr std::int64_t ticksMask = (std::int64_t(1) << kindShift) - 1;
// 2^62 lies above DateTime::maxTicks, so a valid tick count leaves the top two bits free for the
// kind. The same value is the Utc kind bit in toBinary and the amount by which negative Local
// ticks wrap.
constexpr std::int64_t ticksCeiling = std::int64_t(1) << kindShift;

struct Civil {
    int year;
    int month;
    int day;
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back (after H. Hinnant's algorithms).
std::int64_t daysFromCivil(int y, int m, int d) {
    // Years start in March here, so a leap day comes last and January and February belong to the
    // year before. 1970-01-01 becomes year 1969: era 4, year of era 369, day of year 306, day of
    // era 135080, and 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

Civil civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // The three corrections take out the leap days, so that dividing by 365 gives the year of the
    // era. For 1970-01-01, day of era 135080 gives (135080 - 92 + 3) / 365 = 369.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
    return {y, m, d};
}

bool isLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Needs a month from 1 to 12, as it indexes the table with m - 1; validDate tests the month first
// and relies on && stopping there.
int daysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

bool validDate(int y, int mo, int d) {
    return y >= 1 && y <= 9999 && mo >= 1 && mo <= 12 && d >= 1 && d <= daysInMonth(y, mo);
}

std::int64_t ticksOfDate(int y, int mo, int d) {
    return (daysFromCivil(y, mo, d) + daysTo1970) * TimeSpan::ticksPerDay;
}

// Needs ticks of zero or more: the division truncates towards zero, so a negative count would land
// on the wrong day.
Civil civilOf(std::int64_t ticks) {
    return civilFromDays(ticks / TimeSpan::ticksPerDay - daysTo1970);
}

void checkRange(std::int64_t ticks) {
    if (ticks < 0 || ticks > DateTime::maxTicks) {
        throw std::out_of_range("date-time out of range (ticks " + std::to_string(ticks) + ")");
    }
}

// Rounds a fractional amount to whole ticks: 0.5 ms becomes 5000.
std::int64_t scaledTicks(double value, std::int64_t scale) {
    const double ticks = std::round(value * static_cast<double>(scale));
    // The negated test also refuses NaN, which fails every comparison. As a double, maxTicks
    // rounds up by one tick, so this only makes the cast below fit; addTicks does the exact range
    // check.
    if (!(std::fabs(ticks) <= static_cast<double>(DateTime::maxTicks))) {
        throw std::out_of_range("date-time addition out of range");
    }
    return static_cast<std::int64_t>(ticks);
}

// The offset of a local wall-clock time: the offset at the UTC moment it stands for. Two steps settle
// the moment even when the guess falls on the other side of a daylight-saving change.
std::int64_t localOffsetAtLocal(std::int64_t localTicks) {
    // The first guess reads the wall clock as if it were UTC. Take a zone going from +1 to +2 at
    // 01:00 UTC and local 01:30: the guess gives +2, the second look at 23:30 UTC gives +1, and
    // the third at 00:30 UTC confirms +1.
    std::int64_t offset = DateTime::localOffsetAtUtc(localTicks);
    std::int64_t second = DateTime::localOffsetAtUtc(localTicks - offset);
    if (second != offset) {
        offset = DateTime::localOffsetAtUtc(localTicks - second);
    }
    return offset;
}

// Pads with zeros on the left (7 at width 2 is "07"); a value wider than `width` is written whole,
// not cut.
void appendDigits(std::string& out, int value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) {
        out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    }
    out += digits;
}

// Reads exactly `width` decimal digits at `pos`.
bool readDigits(std::string_view text, std::size_t& pos, int width, int& value) {
    // Checking the length first keeps the loop inside the text. After a bad character `pos` has
    // already moved and `value` is partial, so a caller has to give up on false.
    if (pos + static_cast<std::size_t>(width) > text.size()) {
        return false;
    }
    value = 0;
    for (int i = 0; i < width; ++i) {
        char c = text[pos++];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    return true;
}

// Moves `pos` only on a match, which lets parseXml probe for optional parts such as the fraction
// and the offset's seconds.
bool expect(std::string_view text, std::size_t& pos, char c) {
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    checkRange(ticks);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
    if (!validDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59 || millisecond < 0 || millisecond > 999) {
        throw std::out_of_range("no such date-time: " + std::to_string(year) + "-" + std::to_string(month) +
                                "-" + std::to_string(day) + " " + std::to_string(hour) + ":" +
                                std::to_string(minute) + ":" + std::to_string(second) + "." +
                                std::to_string(millisecond));
    }
    ticks_ = ticksOfDate(year, month, day) + hour * ticksPerHour + minute * ticksPerMinute +
             second * TimeSpan::ticksPerSecond + millisecond * TimeSpan::ticksPerMillisecond;
}

DateTime DateTime::utcNow() {
    using namespace std::chrono;
    // The period of 1/10,000,000 s is one tick. Adding unixEpochTicks relies on the device clock
    // counting from 1970-01-01 UTC.
    auto since = duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(
        eng::DeviceClock::now().time_since_epoch());
    return DateTime(unixEpochTicks + since.count(), DateTimeKind::Utc);
}

DateTime DateTime::now() {
    return utcNow().toLocalTime();
}

DateTime DateTime::fromUnixMilliseconds(std::int64_t ms) {
    // The limits are in milliseconds so that the input is tested before it is multiplied; a huge
    // value would otherwise overflow before the constructor could refuse it.
    constexpr std::int64_t limit = (maxTicks - unixEpochTicks) / TimeSpan::ticksPerMillisecond;
    constexpr std::int64_t lowest = -unixEpochTicks / TimeSpan::ticksPerMillisecond;
    if (ms < lowest || ms > limit) {
        throw std::out_of_range("Unix time out of range: " + std::to_string(ms) + " ms");
    }
    return DateTime(unixEpochTicks + ms * TimeSpan::ticksPerMillisecond, DateTimeKind::Utc);
}

DateTime DateTime::fromUnixSeconds(std::int64_t seconds) {
    constexpr std::int64_t limit = (maxTicks - unixEpochTicks) / TimeSpan::ticksPerSecond;
    constexpr std::int64_t lowest = -unixEpochTicks / TimeSpan::ticksPerSecond;
    if (seconds < lowest || seconds > limit) {
        throw std::out_of_range("Unix time out of range: " + std::to_string(seconds) + " s");
    }
    return DateTime(unixEpochTicks + seconds * TimeSpan::ticksPerSecond, DateTimeKind::Utc);
}

int DateTime::year() const {
    return civilOf(ticks_).year;
}

int DateTime::month() const {
    return civilOf(ticks_).month;
}

int DateTime::day() const {
    return civilOf(ticks_).day;
}

int DateTime::hour() const {
    // Tick 0 is a midnight, so the time of day comes from division and remainder without working
    // out the date.
    return static_cast<int>(ticks_ / ticksPerHour % 24);
}

int DateTime::minute() const {
    return static_cast<int>(ticks_ / ticksPerMinute % 60);
}

int DateTime::second() const {
    return static_cast<int>(ticks_ / TimeSpan::ticksPerSecond % 60);
}

int DateTime::millisecond() const {
    return static_cast<int>(ticks_ / TimeSpan::ticksPerMillisecond % 1000);
}

DateTime DateTime::addTicks(std::int64_t ticks) const {
    // Compares against the room left on each side instead of adding first, since the sum itself
    // could overflow. The kind is kept and no zone is consulted: a day added to a Local time is 24
    // hours on the wall clock, even across a daylight-saving change.
    if ((ticks > 0 && ticks > maxTicks - ticks_) || (ticks < 0 && ticks < -ticks_)) {
        throw std::out_of_range("date-time addition out of range");
    }
    return DateTime(ticks_ + ticks, kind_);
}

DateTime DateTime::addMilliseconds(double ms) const {
    return addTicks(scaledTicks(ms, TimeSpan::ticksPerMillisecond));
}

DateTime DateTime::addSeconds(double seconds) const {
    return addTicks(scaledTicks(seconds, TimeSpan::ticksPerSecond));
}

DateTime DateTime::addMinutes(double minutes) const {
    return addTicks(scaledTicks(minutes, ticksPerMinute));
}

DateTime DateTime::addDays(double days) const {
    return addTicks(scaledTicks(days, TimeSpan::ticksPerDay));
}

std::int64_t DateTime::toUnixMilliseconds() const {
    // Only Local is converted. Unspecified ticks are taken as UTC here, whereas toUniversalTime
    // would treat them as local.
    std::int64_t utc = kind_ == DateTimeKind::Local ? toUniversalTime().ticks_ : ticks_;
    std::int64_t delta = utc - unixEpochTicks;
    // Floor, so that moments before 1970 round towards the past like those after it.
    std::int64_t ms = delta / TimeSpan::ticksPerMillisecond;
    // Division truncates towards zero, so one tick before 1970 gives 0 with remainder -1 and is
    // corrected to -1 ms.
    if (delta % TimeSpan::ticksPerMillisecond < 0) {
        --ms;
    }
    return ms;
}

std::int64_t DateTime::localOffsetAtUtc(std::int64_t utcTicks) {
    std::int64_t delta = utcTicks - unixEpochTicks;
    std::int64_t seconds = delta / TimeSpan::ticksPerSecond;
    // Floors to whole seconds for moments before 1970, as toUnixMilliseconds does for
    // milliseconds.
    if (delta % TimeSpan::ticksPerSecond < 0) {
        --seconds;
    }
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // A moment the C library cannot convert counts as having no offset.
    if (!localtime_r(&t, &local)) {
        return 0;
    }
    // tm_gmtoff is in seconds east of UTC, daylight saving included: +03:00 is 10800.
    return static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::ticksPerSecond;
}

DateTime DateTime::toLocalTime() const {
    if (kind_ == DateTimeKind::Local) {
        return *this;
    }
    std::int64_t local = ticks_ + localOffsetAtUtc(ticks_);
    // Near the ends of the range the zone may push the value outside; keep it at the end.
    local = local < 0 ? 0 : (local > maxTicks ? maxTicks : local);
    return DateTime(local, DateTimeKind::Local);
}

DateTime DateTime::toUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) {
        return *this;
    }
    std::int64_t utc = ticks_ - localOffsetAtLocal(ticks_);
    // Without this clamp the constructor would throw, for example for minValue() in a zone east of
    // UTC, whose UTC moment lies before tick 0.
    utc = utc < 0 ? 0 : (utc > maxTicks ? maxTicks : utc);
    return DateTime(utc, DateTimeKind::Utc);
}

std::string DateTime::toXmlString() const {
    Civil c = civilOf(ticks_);
    std::string out;
    // Enough for 19 characters of date and time, 8 of fraction and 6 of a whole-minute offset.
    out.reserve(33);
    appendDigits(out, c.year, 4);
    out += '-';
    appendDigits(out, c.month, 2);
    out += '-';
    appendDigits(out, c.day, 2);
    out += 'T';
    appendDigits(out, hour(), 2);
    out += ':';
    appendDigits(out, minute(), 2);
    out += ':';
    appendDigits(out, second(), 2);
    int fraction = static_cast<int>(ticks_ % TimeSpan::ticksPerSecond);
    if (fraction != 0) {
        std::string digits;
        // Padding to seven digits has to come before the zeros are stripped, or the place value is
        // lost: 50,000 ticks (5 ms) become "0050000", then "005". The loop stops because a
        // non-zero fraction has a non-zero digit.
        appendDigits(digits, fraction, 7);
        while (digits.back() == '0') {
            digits.pop_back();
        }
        out += '.';
        out += digits;
    }
    if (kind_ == DateTimeKind::Utc) {
        out += 'Z';
    } else if (kind_ == DateTimeKind::Local) {
        std::int64_t offsetSeconds = localOffsetAtLocal(ticks_) / TimeSpan::ticksPerSecond;
        // The sign is written before the value is made positive, so an offset of -1800 s keeps it
        // and reads "-00:30" although its hours are 0.
        out += offsetSeconds < 0 ? '-' : '+';
        if (offsetSeconds < 0) {
            offsetSeconds = -offsetSeconds;
        }
        appendDigits(out, static_cast<int>(offsetSeconds / 3600), 2);
        out += ':';
        appendDigits(out, static_cast<int>(offsetSeconds / 60 % 60), 2);
        // Zones before standard time kept local mean time, whose offsets have seconds
        // ("+00:17:30"); dropping them would move the value on the way back.
        if (offsetSeconds % 60 != 0) {
            out += ':';
            appendDigits(out, static_cast<int>(offsetSeconds % 60), 2);
        }
    }
    return out;
}

std::optional<DateTime> DateTime::parseXml(std::string_view text) {
    text = trimXmlSpace(text);
    std::size_t pos = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!readDigits(text, pos, 4, y) || !expect(text, pos, '-') || !readDigits(text, pos, 2, mo) ||
        !expect(text, pos, '-') || !readDigits(text, pos, 2, d) || !expect(text, pos, 'T') ||
        !readDigits(text, pos, 2, h) || !expect(text, pos, ':') || !readDigits(text, pos, 2, mi) ||
        !expect(text, pos, ':') || !readDigits(text, pos, 2, s)) {
        return std::nullopt;
    }
    // Only upper bounds are needed for the time, as readDigits cannot yield a negative. Hour 24
    // and second 60 are refused.
    if (!validDate(y, mo, d) || h > 23 || mi > 59 || s > 59) {
        return std::nullopt;
    }
    std::int64_t fraction = 0;
    if (expect(text, pos, '.')) {
        int count = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Digits past the seventh are below a tick and are dropped.
            if (count < 7) {
                fraction = fraction * 10 + (text[pos] - '0');
            }
            ++count;
            ++pos;
        }
        if (count == 0) {
            return std::nullopt;
        }
        // Scales a short fraction up to ticks: ".5" is 5 after one digit and six more steps make
        // it 5,000,000.
        for (; count < 7; ++count) {
            fraction *= 10;
        }
    }
    std::int64_t ticks = ticksOfDate(y, mo, d) + h * ticksPerHour + mi * ticksPerMinute +
                         s * TimeSpan::ticksPerSecond + fraction;
    if (pos == text.size()) {
        return DateTime(ticks, DateTimeKind::Unspecified);
    }
    if (expect(text, pos, 'Z')) {
        if (pos != text.size()) {
            return std::nullopt;
        }
        return DateTime(ticks, DateTimeKind::Utc);
    }
    // There is a character at `pos`, because the end of the text has returned above.
    bool negative = text[pos] == '-';
    if (text[pos] != '+' && text[pos] != '-') {
        return std::nullopt;
    }
    ++pos;
    int oh = 0, om = 0, os = 0;
    if (!readDigits(text, pos, 2, oh) || !expect(text, pos, ':') || !readDigits(text, pos, 2, om) ||
        oh > 14 || om > 59) {
        return std::nullopt;
    }
    if (expect(text, pos, ':') && (!readDigits(text, pos, 2, os) || os > 59)) {
        return std::nullopt;
    }
    if (pos != text.size()) {
        return std::nullopt;
    }
    std::int64_t offset = oh * ticksPerHour + om * ticksPerMinute + os * TimeSpan::ticksPerSecond;
    if (negative) {
        offset = -offset;
    }
    // A text written in this zone keeps its wall clock as it is. That also holds at the ends of the
    // range, where the UTC moment of a local time can lie before year 1 or after year 9999.
    if (offset == localOffsetAtLocal(ticks)) {
        return DateTime(ticks, DateTimeKind::Local);
    }
    // Goes through UTC to reach this machine's zone: 03:04:05+03:00 is 00:04:05 UTC, which a
    // machine at +01:00 holds as 01:04:05.
    std::int64_t utc = ticks - offset;
    std::int64_t local = utc + DateTime::localOffsetAtUtc(utc);
    if (local < 0 || local > maxTicks) {
        return std::nullopt;
    }
    return DateTime(local, DateTimeKind::Local);
}

std::int64_t DateTime::toBinary() const {
    switch (kind_) {
        case DateTimeKind::Utc:
            return ticks_ | ticksCeiling;
        case DateTimeKind::Local: {
            // Not clamped as in toUniversalTime, since that would change the moment near the ends
            // of the range; fromBinary adds the offset back.
            std::int64_t stored = ticks_ - localOffsetAtLocal(ticks_);
            // A moment just before year 1 in UTC wraps into the top of the 62-bit range.
            if (stored < 0) {
                stored += ticksCeiling;
            }
            return static_cast<std::int64_t>(static_cast<std::uint64_t>(stored) |
                                             (std::uint64_t(2) << kindShift));
        }
        case DateTimeKind::Unspecified:
            break;
    }
    return ticks_;
}

std::optional<DateTime> DateTime::fromBinary(std::int64_t data) {
    // The shift is done unsigned because a Local value has the sign bit set; a signed shift would
    // copy that bit downwards.
    const auto kindBits = static_cast<unsigned>(static_cast<std::uint64_t>(data) >> kindShift);
    std::int64_t ticks = data & ticksMask;
    if (kindBits >= 2) {
        // Local (3 marks an hour that daylight saving made ambiguous; it reads the same).
        if (ticks > ticksCeiling - TimeSpan::ticksPerDay) {
            ticks -= ticksCeiling;
        }
        std::int64_t local = ticks + localOffsetAtUtc(ticks);
        if (local < 0 || local > maxTicks) {
            return std::nullopt;
        }
        return DateTime(local, DateTimeKind::Local);
    }
    // 62 bits can hold more than maxTicks, so damaged data is refused here before the constructor
    // would throw.
    if (ticks > maxTicks) {
        return std::nullopt;
    }
    return DateTime(ticks, kindBits == 1 ? DateTimeKind::Utc : DateTimeKind::Unspecified);
}

}  // namespace plat
