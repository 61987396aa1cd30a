/*
 * Pins down DateTime: ticks to calendar parts and back, arithmetic, the XML text, the binary form
 * and Unix time. A value holds ticks counted from the start of year 1 together with a kind.
 * Comparison looks at ticks alone, so round trips check the kind separately. Tests that depend on
 * the local zone use a fixture that sets it before the test body and lets the test switch it
 * midway; a Local value keeps its wall-clock ticks, and the zone in force at conversion decides
 * its offset.
 */
#include "platform/text/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>

#include "tests/support/TimeZone.h"

namespace plat {
namespace {

// A tick is 100 nanoseconds, ten million to the second, and the expected values below are worked
// out in ticks.
constexpr std::int64_t second = TimeSpan::ticksPerSecond;
constexpr std::int64_t hour = 3600 * second;
// The kind sits in the two bits above the ticks. DateTime::maxTicks is below 2 to the power 62, so
// the flag and the ticks can be joined with OR without touching each other.
constexpr std::int64_t kindUtc = std::int64_t(1) << 62;

// Runs a test in a fixed local zone and restores the machine's zone afterwards.
class DateTimeZoneTest : public ::testing::Test {
protected:
    void useZone(const char* zone) { zone_.use(zone); }
    void SetUp() override {
        // POSIX zone strings count hours west of UTC as positive, so -3 means east and local time
        // is UTC plus three.
        useZone("<+03>-3");  // three hours east of UTC, no daylight saving
    }

private:
    test::TimeZone zone_;
};

TEST(DateTimeTest, SplitsTicksIntoCalendarParts) {
    DateTime t(2024, 1, 2, 3, 4, 5, 678, DateTimeKind::Utc);
    // The long number is 2024-01-02T03:04:05 in ticks; the 678 milliseconds add 6,780,000 more.
    EXPECT_EQ(t.ticks(), 638397614450000000 + 678 * TimeSpan::ticksPerMillisecond);
    EXPECT_EQ(t.kind(), DateTimeKind::Utc);
    EXPECT_EQ(t.year(), 2024);
    EXPECT_EQ(t.month(), 1);
    EXPECT_EQ(t.day(), 2);
    EXPECT_EQ(t.hour(), 3);
    EXPECT_EQ(t.minute(), 4);
    EXPECT_EQ(t.second(), 5);
    EXPECT_EQ(t.millisecond(), 678);

    EXPECT_EQ(DateTime(1, 1, 1).ticks(), 0);
    EXPECT_EQ(DateTime::minValue().ticks(), 0);
    EXPECT_EQ(DateTime::minValue().kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(DateTime(1970, 1, 1).ticks(), DateTime::unixEpochTicks);
    // The constructor goes no finer than a millisecond, and the last one of year 9999 begins 9999
    // ticks before the largest value.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).ticks() + 9999, DateTime::maxTicks);

    DateTime leap(2000, 2, 29);
    EXPECT_EQ(leap.addDays(1).month(), 3);
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(1900, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 13, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), std::out_of_range);
    EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
}

TEST(DateTimeTest, AddsAndSubtractsAcrossCalendarEdges) {
    DateTime newYearsEve(2023, 12, 31, 23, 59, 30, 0, DateTimeKind::Utc);
    DateTime next = newYearsEve.addSeconds(45);
    EXPECT_EQ(next.year(), 2024);
    EXPECT_EQ(next.month(), 1);
    EXPECT_EQ(next.day(), 1);
    EXPECT_EQ(next.second(), 15);
    EXPECT_EQ(next.kind(), DateTimeKind::Utc);

    EXPECT_EQ((next - newYearsEve).totalSeconds(), 45.0);
    EXPECT_EQ((newYearsEve - next).totalMilliseconds(), -45000.0);
    // Fractions of a millisecond count: 1.5 ms is 15,000 ticks.
    EXPECT_EQ(newYearsEve.addMilliseconds(1.5).ticks() - newYearsEve.ticks(), 15000);
    EXPECT_EQ(newYearsEve.addMinutes(60).hour(), 0);
    EXPECT_EQ(newYearsEve.addDays(-365).year(), 2022);
    EXPECT_EQ(newYearsEve.addTicks(7).ticks(), newYearsEve.ticks() + 7);
    EXPECT_EQ(newYearsEve + TimeSpan::fromSeconds(45), next);
    EXPECT_EQ(next - TimeSpan::fromMilliseconds(45000), newYearsEve);

    EXPECT_THROW(DateTime::maxValue().addTicks(1), std::out_of_range);
    EXPECT_THROW(DateTime::minValue().addSeconds(-1), std::out_of_range);
    // 1e300 days is far beyond a 64-bit tick count, so the range has to be checked before the
    // double becomes an integer, a conversion that is undefined when the value does not fit.
    EXPECT_THROW(DateTime::minValue().addDays(1e300), std::out_of_range);
}

TEST(DateTimeTest, ComparesByTicksAloneWhateverTheKind) {
    DateTime utc(1000, DateTimeKind::Utc);
    DateTime local(1000, DateTimeKind::Local);
    DateTime later(1001, DateTimeKind::Unspecified);
    EXPECT_EQ(utc, local);
    EXPECT_LT(local, later);
    EXPECT_GT(later, utc);
    EXPECT_NE(utc, later);
}

TEST(DateTimeTest, WritesAndReadsTheXmlSchemaText) {
    // Unspecified values get no suffix and UTC ones a Z. The fraction loses its trailing zeros:
    // 500 ms is .5, and 1000 ticks are .0001 of a second.
    const struct {
        DateTime value;
        const char* text;
    } cases[] = {
        {DateTime::minValue(), "0001-01-01T00:00:00"},
        {DateTime(2024, 1, 2, 3, 4, 5), "2024-01-02T03:04:05"},
        {DateTime(2024, 1, 2, 3, 4, 5, 500, DateTimeKind::Utc), "2024-01-02T03:04:05.5Z"},
        {DateTime(2024, 1, 2, 3, 4, 5, 0, DateTimeKind::Utc).addTicks(1234567),
         "2024-01-02T03:04:05.1234567Z"},
        {DateTime(2024, 1, 2).addTicks(1000), "2024-01-02T00:00:00.0001"},
        {DateTime::maxValue(), "9999-12-31T23:59:59.9999999"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.toXmlString(), c.text);
        auto back = DateTime::parseXml(c.text);
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(back->ticks(), c.value.ticks()) << c.text;
        EXPECT_EQ(back->kind(), c.value.kind()) << c.text;
    }
    // Digits below a tick are dropped; white space around the text is XML's.
    EXPECT_EQ(DateTime::parseXml(" 2024-01-02T00:00:00.123456789 ")->ticks(),
              DateTime(2024, 1, 2).ticks() + 1234567);

    // The refusals cover a missing time, one-digit parts, 30 February, hour 24, second 60, a point
    // with no digits, an offset of 15 hours and text left over after the offset.
    for (const char* bad :
         {"", "2024-01-02", "2024-1-02T03:04:05", "2024-02-30T00:00:00", "2024-01-02 03:04:05",
          "2024-01-02T24:00:00", "2024-01-02T03:60:00", "2024-01-02T03:04:05.", "2024-01-02T03:04:05+3:00",
          "2024-01-02T03:04:05+15:00", "2024-01-02T03:04:05Zz", "0000-01-01T00:00:00",
          "2024-01-02T03:04:05+00:17:", "2024-01-02T03:04:05+00:17:3", "2024-01-02T03:04:05+00:17:60",
          "2024-01-02T03:04:05+00:17:30:00", "2024-01-02T03:04:60", "2024-01-02T03:04:05+05:60", "abc"}) {
        EXPECT_FALSE(DateTime::parseXml(bad)) << bad;
    }
}

TEST_F(DateTimeZoneTest, LocalTimesCarryTheMachineOffset) {
    DateTime local(2024, 1, 2, 3, 4, 5, 0, DateTimeKind::Local);
    EXPECT_EQ(local.toXmlString(), "2024-01-02T03:04:05+03:00");

    DateTime utc = local.toUniversalTime();
    EXPECT_EQ(utc.kind(), DateTimeKind::Utc);
    EXPECT_EQ(utc.hour(), 0);
    EXPECT_EQ(utc.toLocalTime().ticks(), local.ticks());
    EXPECT_EQ(utc.toLocalTime().kind(), DateTimeKind::Local);
    // Unspecified counts as UTC on the way to local time and as local on the way to UTC.
    EXPECT_EQ(DateTime(2024, 1, 2).toLocalTime().hour(), 3);
    EXPECT_EQ(DateTime(2024, 1, 2, 3, 0, 0).toUniversalTime().hour(), 0);

    // An offset in the text gives the same moment in this machine's zone.
    auto parsed = DateTime::parseXml("2024-01-02T03:04:05-01:30");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->kind(), DateTimeKind::Local);
    // 03:04:05 at -01:30 is 04:34:05 in UTC, and three hours on it is 07:34:05 here.
    EXPECT_EQ(parsed->hour(), 7);
    EXPECT_EQ(parsed->minute(), 34);
    EXPECT_EQ(DateTime::parseXml(local.toXmlString())->ticks(), local.ticks());

    // A zone with daylight saving: one hour east in winter, two from the last Sunday of March to
    // the last Sunday of October. The offset must follow the date in the value, not today's.
    useZone("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(DateTime(2024, 7, 1, 12, 0, 0, 0, DateTimeKind::Local).toXmlString(),
              "2024-07-01T12:00:00+02:00");
    EXPECT_EQ(DateTime(2024, 1, 1, 12, 0, 0, 0, DateTimeKind::Local).toXmlString(),
              "2024-01-01T12:00:00+01:00");
    EXPECT_EQ(DateTime(2024, 7, 1, 12, 0, 0, 0, DateTimeKind::Local).toUniversalTime().hour(), 10);
}

// Old local mean times have offsets with seconds; the ends of the range lie within a zone offset of
// a moment that is outside it in UTC. Both must read back to the value that was written.
TEST_F(DateTimeZoneTest, LocalTextsReadBackAtTheEdges) {
    // Minus signs in the zones again mean east: -0:17:30 is 17 minutes 30 seconds ahead of UTC.
    // Tick 0 at +03:00 is three hours before year 1 in UTC, and the largest tick at -05:00 is five
    // hours past the end of year 9999.
    const struct {
        const char* zone;
        DateTime value;
        const char* text;
    } cases[] = {
        {"<LMT>-0:17:30", DateTime(1900, 1, 1, 12, 0, 0, 0, DateTimeKind::Local),
         "1900-01-01T12:00:00+00:17:30"},
        {"<LMT>4:56:02", DateTime(1880, 6, 1, 8, 30, 0, 0, DateTimeKind::Local),
         "1880-06-01T08:30:00-04:56:02"},
        {"<+03>-3", DateTime(1, 1, 1, 1, 0, 0, 0, DateTimeKind::Local), "0001-01-01T01:00:00+03:00"},
        {"<+03>-3", DateTime(0, DateTimeKind::Local), "0001-01-01T00:00:00+03:00"},
        {"<-05>5", DateTime(DateTime::maxTicks, DateTimeKind::Local), "9999-12-31T23:59:59.9999999-05:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.text);
        useZone(c.zone);
        EXPECT_EQ(c.value.toXmlString(), c.text);
        auto back = DateTime::parseXml(c.text);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->ticks(), c.value.ticks());
        EXPECT_EQ(back->kind(), DateTimeKind::Local);
    }

    // Another zone's offset with seconds is the same moment in this one.
    useZone("<+03>-3");
    auto lmt = DateTime::parseXml("1900-01-01T12:00:00+00:17:30");
    ASSERT_TRUE(lmt);
    // 12:00:00 less 17:30 is 11:42:30 in UTC, which is 14:42:30 at +03:00.
    EXPECT_EQ(lmt->ticks(), DateTime(1900, 1, 1, 14, 42, 30).ticks());
    // A moment this zone cannot show within years 1 to 9999 has no value.
    EXPECT_FALSE(DateTime::parseXml("0001-01-01T00:00:00+04:00"));
    EXPECT_FALSE(DateTime::parseXml("9999-12-31T23:00:00-01:00"));
    useZone("UTC0");
    // One hour ahead of UTC at the very start means 23:00 on the day before year 1.
    EXPECT_FALSE(DateTime::parseXml("0001-01-01T00:00:00+01:00"));
}

TEST_F(DateTimeZoneTest, BinaryFormKeepsKindAndMoment) {
    DateTime unspecified(2024, 1, 2, 3, 4, 5);
    DateTime utc(2024, 1, 2, 3, 4, 5, 0, DateTimeKind::Utc);
    // A Local value is marked by the top bit, which makes the stored number negative as a signed
    // one; the comparison below is therefore made on unsigned values.
    DateTime local(2024, 1, 2, 3, 4, 5, 0, DateTimeKind::Local);
    EXPECT_EQ(unspecified.toBinary(), unspecified.ticks());
    EXPECT_EQ(utc.toBinary(), utc.ticks() | kindUtc);
    // Local times are stored as their UTC moment.
    EXPECT_EQ(static_cast<std::uint64_t>(local.toBinary()),
              static_cast<std::uint64_t>(local.ticks() - 3 * hour) | (std::uint64_t(2) << 62));

    for (const DateTime& t : {unspecified, utc, local, DateTime::minValue(), DateTime::maxValue()}) {
        auto back = DateTime::fromBinary(t.toBinary());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->ticks(), t.ticks());
        EXPECT_EQ(back->kind(), t.kind());
    }
    // Local midnight of year 1 is before year 1 in UTC and wraps; it still reads back.
    DateTime early(1, 1, 1, 1, 0, 0, 0, DateTimeKind::Local);
    // 01:00 at +03:00 is two hours, or 72,000,000,000 ticks, below zero in UTC.
    EXPECT_EQ(DateTime::fromBinary(early.toBinary())->ticks(), early.ticks());

    // The same stored moment read in another zone shows that zone's wall clock.
    std::int64_t stored = local.toBinary();
    useZone("UTC0");
    EXPECT_EQ(DateTime::fromBinary(stored)->hour(), 0);

    EXPECT_FALSE(DateTime::fromBinary(DateTime::maxTicks + 1));
    EXPECT_FALSE(DateTime::fromBinary((DateTime::maxTicks + 1) | kindUtc));
}

TEST_F(DateTimeZoneTest, ConvertsUnixTime) {
    DateTime t(2024, 1, 2, 3, 4, 5, 678, DateTimeKind::Utc);
    EXPECT_EQ(t.toUnixMilliseconds(), 1704164645678);
    EXPECT_EQ(DateTime::fromUnixMilliseconds(1704164645678), t);
    EXPECT_EQ(DateTime::fromUnixMilliseconds(0).kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::fromUnixSeconds(1704164645), t.addMilliseconds(-678));
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 999, DateTimeKind::Utc).toUnixMilliseconds(), -1);
    // 5 ticks past -1 ms is -9995 ticks, or -0.9995 ms. The result rounds down to -1; cutting
    // towards zero would give 0.
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 999, DateTimeKind::Utc).addTicks(5).toUnixMilliseconds(),
              -1);
    // A local time is the moment three hours earlier in UTC.
    EXPECT_EQ(DateTime(2024, 1, 2, 6, 4, 5, 678, DateTimeKind::Local).toUnixMilliseconds(), 1704164645678);
    // -62135596800 is the first second of year 1, so one less has no value.
    EXPECT_THROW(DateTime::fromUnixSeconds(-62135596801), std::out_of_range);

    std::int64_t machine = static_cast<std::int64_t>(std::time(nullptr));
    EXPECT_NEAR(static_cast<double>(DateTime::utcNow().toUnixMilliseconds() / 1000),
                static_cast<double>(machine), 2);
    EXPECT_EQ(DateTime::utcNow().kind(), DateTimeKind::Utc);
    DateTime now = DateTime::now();
    EXPECT_EQ(now.kind(), DateTimeKind::Local);
    // Subtraction ignores the kinds, so the local clock less the UTC clock leaves the zone's
    // offset of 10,800 seconds.
    EXPECT_NEAR((now - DateTime::utcNow()).totalSeconds(), 3 * 3600.0, 2);
}

}  // namespace
}  // namespace plat
