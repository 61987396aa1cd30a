/*
 * Tests the network clock from the SNTP arithmetic up to the running game, with fake servers on
 * loopback in place of public ones. A test writes a server list into its own content folder, then
 * either calls NISTDate directly, which asks the hosts in order until one is believed, or obtains
 * MyNetworkTime, whose worker does the same once beside the game. The list must be written before
 * the clock is first obtained. Results are checked through the returned time, the request counts
 * of the servers and the log lines that begin with a host's name. One test runs against a real
 * chronyd if the machine has it.
 */
#include "game/core/NISTDate.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/core/MyNetworkTime.h"
#include "platform/net/Sntp.h"
#include "tests/support/FakeTimeServer.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TimeZone.h"

// Handed to posix_spawn below, so that chronyd inherits the environment of the test process.
extern char** environ;

namespace {

using Reply = test::FakeTimeServer::Reply;
using plat::DateTime;
using plat::DateTimeKind;

// The date shown in the log line of a host that gave no usable time. It is the text form of
// NISTDate::UTC_TIME, the value the clock keeps without an answer.
constexpr const char* kSentinel = "1900-01-01T00:00:00Z";

// The SNTP seconds of a UTC moment (in the era before 2036, as the fake servers send it).
std::uint32_t sntpSeconds(const DateTime& utc) {
    // The cast keeps the low 32 bits, so later dates wrap as they do on the wire: 2100-01-01 is
    // 6,311,433,600 seconds after 1900 and is sent as 2,016,466,304.
    return static_cast<std::uint32_t>((utc - NISTDate::UTC_TIME).ticks / plat::TimeSpan::ticksPerSecond);
}

// A fixed date away from the device's own, so an answer from a server can be told from the local
// clock.
const DateTime kServerTime(2030, 1, 1, 12, 0, 0, 0, DateTimeKind::Utc);

class NetworkClockTest : public test::HeadlessTest {
protected:
    // Points the engine at the temporary folder, so the clock reads the list this test wrote.
    std::optional<std::filesystem::path> contentDir() const override { return content.path(); }

    void useServers(const std::vector<std::string>& hosts) {
        std::string text = "<?xml version=\"1.0\"?>\n<time_servers>\n";
        for (const std::string& host : hosts) {
            text += "  <server>" + host + "</server>\n";
        }
        content.write("data/time_servers.xml", text + "</time_servers>\n");
    }

    // The game's clock once its query has ended.
    MyNetworkTime& answeredClock() {
        MyNetworkTime& clock = MyNetworkTime::Instance();
        // A true result means that the query has ended, not that a host answered; the tests
        // without any usable server pass here too. EXPECT is needed because ASSERT returns no
        // value and works only in void functions.
        EXPECT_TRUE(clock.waitForAnswer(std::chrono::seconds(20)));
        return clock;
    }

    // The log lines that name `host` first, as the clock writes them.
    int linesFor(const std::string& host) const {
        int count = 0;
        for (const auto& line : log.lines()) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. The space after the host keeps port 80 from matching a line about port 8080.
            count += line.text.rfind(host + " ", 0) == 0 ? 1 : 0;
        }
        return count;
    }
    std::string lineFor(const std::string& host) const {
        for (const auto& line : log.lines()) {
            if (line.text.rfind(host + " ", 0) == 0) {
                return line.text;
            }
        }
        // An empty text fails a check that something is found but passes a check that something is
        // absent, so the latter needs linesFor beside it.
        return {};
    }

    test::TempDir content;
};

TEST(NISTDateArithmetic, TimestampToMillisecondsWithTheEraRule) {
    struct Case {
        std::uint32_t seconds;
        std::uint32_t fraction;
        std::uint64_t ms;
    };
    // The fraction counts in units of 1/2^32 second: 2,147,483,648 is 500 ms and 0x40000000 is 250
    // ms. Seconds with the top bit clear gain 2^32, so 100 becomes 4,294,967,396 before the
    // conversion to milliseconds.
    const Case cases[] = {
        {3'758'096'384u, 2'147'483'648u, 3'758'096'384'500ull},  // half a second
        {0x80000000u, 0xFFFFFFFFu, 2'147'483'648'999ull},        // the fraction rounds down
        // Top bit clear: the era after 2036-02-07, not 1900.
        {0u, 0u, 4'294'967'296'000ull},
        {100u, 0x40000000u, (4'294'967'296ull + 100) * 1000 + 250},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NISTDate::MillisecondsSince1900(c.seconds, c.fraction), c.ms) << c.seconds;
    }
    EXPECT_EQ(NISTDate::SwapEndianness(0x11223344u), 0x44332211u);

    // FromTimestamp gives local time. With the zone set to UTC its fields equal those of the UTC
    // constant, wherever the machine is.
    test::TimeZone utc("UTC");
    DateTime later = NISTDate::FromTimestamp(100u, 0u);
    EXPECT_EQ(later.year(), 2036);
    EXPECT_EQ(later.kind(), DateTimeKind::Local);
    EXPECT_EQ(NISTDate::FromTimestamp(sntpSeconds(kServerTime), 0), kServerTime);
}

TEST_F(NetworkClockTest, TheFirstHostThatAnswersEndsTheQuery) {
    // Held by pointer, so a growing vector moves no server.
    std::vector<std::unique_ptr<test::FakeTimeServer>> servers;
    std::vector<std::string> hosts;
    for (int i = 0; i < 5; ++i) {
        servers.push_back(std::make_unique<test::FakeTimeServer>(Reply::Good, sntpSeconds(kServerTime)));
        hosts.push_back(servers.back()->host());
    }
    useServers(hosts);
    EXPECT_EQ(NISTDate::GetNetworkTime(), kServerTime);
    EXPECT_EQ(linesFor(hosts[0]), 1);
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(servers[i]->requests(), 0);
        EXPECT_EQ(linesFor(hosts[i]), 0);
    }
}

TEST_F(NetworkClockTest, TwoSilentHostsTimeOutAndTheThirdAnswers) {
    test::FakeTimeServer silent1(Reply::Silent), silent2(Reply::Silent);
    test::FakeTimeServer good(Reply::Good, sntpSeconds(kServerTime));
    test::FakeTimeServer unasked(Reply::Good, sntpSeconds(kServerTime));
    useServers({silent1.host(), silent2.host(), good.host(), unasked.host(), unasked.host()});

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(NISTDate::GetNetworkTime(), kServerTime);
    // Two timeouts of 1000 ms each come to about 2000 ms; the bound leaves 100 ms for timer
    // inaccuracy.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1900));
    EXPECT_NE(lineFor(silent1.host()).find(std::string(kSentinel) + " (no reply within 1000 ms)"),
              std::string::npos);
    EXPECT_NE(lineFor(silent2.host()).find(kSentinel), std::string::npos);
    EXPECT_EQ(linesFor(good.host()), 1);
    EXPECT_EQ(lineFor(good.host()).find(kSentinel), std::string::npos);
    EXPECT_EQ(unasked.requests(), 0);
}

TEST_F(NetworkClockTest, AHostileReplyIsOneLineNamingTheHostAndTheNextHostIsAsked) {
    test::FakeTimeServer origin(Reply::WrongOrigin, sntpSeconds(kServerTime));
    test::FakeTimeServer client(Reply::ClientMode, sntpSeconds(kServerTime));
    test::FakeTimeServer kiss(Reply::StratumZero, sntpSeconds(kServerTime));
    test::FakeTimeServer shortReply(Reply::Short, sntpSeconds(kServerTime));
    test::FakeTimeServer good(Reply::Good, sntpSeconds(kServerTime));
    useServers({origin.host(), client.host(), kiss.host(), shortReply.host(), good.host()});

    EXPECT_EQ(NISTDate::GetNetworkTime(), kServerTime);
    // Each text is a fragment expected in that host's log line, so a change to the wording of the
    // refusals must be matched here.
    const std::pair<const test::FakeTimeServer*, const char*> refused[] = {
        {&origin, "origin"}, {&client, "mode 3"}, {&kiss, "stratum 0"}, {&shortReply, "20 bytes"}};
    for (const auto& [server, reason] : refused) {
        EXPECT_EQ(linesFor(server->host()), 1);
        EXPECT_NE(lineFor(server->host()).find(reason), std::string::npos) << lineFor(server->host());
        EXPECT_NE(lineFor(server->host()).find(kSentinel), std::string::npos);
    }
    EXPECT_EQ(good.requests(), 1);
}

TEST_F(NetworkClockTest, WithoutAnswerTheClockStaysOnTheSentinelForTheRun) {
    // The port was free when asked for, and nothing in this test listens on it.
    const std::string refused = "127.0.0.1:" + std::to_string(test::freeUdpPort());
    useServers({refused, refused, "no-such-host.invalid", refused, "bad:port:"});
    MyNetworkTime& clock = answeredClock();
    EXPECT_FALSE(clock.isNetworkTime);
    EXPECT_EQ(clock.GetTimeUTC(), NISTDate::UTC_TIME);
    // Seconds are counted from 1900, so the sentinel itself is zero.
    EXPECT_EQ(clock.GetTimeUTCSecond(), 0);
    // The host stands in the list three times and is asked each time; duplicates are not merged.
    EXPECT_EQ(linesFor(refused), 3);
    EXPECT_TRUE(log.contains("no-such-host.invalid 1900-01-01T00:00:00Z (name not resolved"));

    // A server that comes up later is not asked: the query ran once.
    test::FakeTimeServer good(Reply::Good, sntpSeconds(kServerTime));
    useServers({good.host()});
    step(1);
    EXPECT_FALSE(MyNetworkTime::Instance().isNetworkTime);
    EXPECT_EQ(good.requests(), 0);
}

// A well-formed reply dated beyond belief is a warning naming the host and the date, and the next host
// is asked; the window's own edges are believed.
TEST_F(NetworkClockTest, AReplyOutsideThePlausibleYearsIsRefusedAndTheNextHostAsked) {
    test::TimeZone utc("UTC");
    // Both edges come from the code under test, so the cases move along with the build date.
    const DateTime build = NISTDate::BuildDate();
    const DateTime latest = NISTDate::LatestPlausibleDate();
    struct Case {
        const char* what;
        DateTime sent;
        std::uint32_t fraction;
        const char* says;  // empty when believed
    };
    const Case cases[] = {
        {"1900", NISTDate::UTC_TIME, 0x80000000u, "the timestamp format's zero"},
        // The same bits read as 1963, an era back, nearer the build.
        {"2100", DateTime(2100, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc), 0,
         "(or 2100-01-01T00:00:00Z an era later)"},
        // Two eras on, the bits read as 2063.
        {"2200", DateTime(2200, 6, 1, 0, 0, 0, 0, DateTimeKind::Utc), 0, "more than 30 years after"},
        {"the day before the build", build.addDays(-1), 0, "before this build's date"},
        {"a day after the window", latest.addDays(1), 0, "more than 30 years after"},
        {"the build's day", build, 0, ""},
        {"the window's last day", latest, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one log and lineFor returns the first match, so an old line could be
        // taken for the new one if a port came round again.
        log.clear();
        test::FakeTimeServer odd(Reply::Good, sntpSeconds(c.sent), c.fraction);
        test::FakeTimeServer good(Reply::Good, sntpSeconds(kServerTime));
        // Ask only collects the answers of the hosts; Report turns them into log lines and the
        // resulting time. Calling both here gives access to the single answers.
        std::vector<NISTDate::HostAnswer> answers = NISTDate::Ask({odd.host(), good.host()});
        const DateTime time = NISTDate::Report(answers);
        if (*c.says == '\0') {
            // A nonzero fraction in the table stands for half a second.
            EXPECT_EQ(time, c.sent.addMilliseconds(c.fraction ? 500 : 0));
            EXPECT_EQ(good.requests(), 0);
            continue;
        }
        EXPECT_EQ(time, kServerTime);
        EXPECT_EQ(good.requests(), 1);
        // Ends the test before an answer is indexed that may not be there.
        ASSERT_EQ(answers.size(), 2u);
        EXPECT_TRUE(answers[0].implausible);
        const std::string line = lineFor(odd.host());
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
        EXPECT_NE(line.find("not believed"), std::string::npos) << line;
        bool warned = false;
        for (const auto& l : log.lines()) {
            // The level and the full text must belong to the same entry, so the line that names
            // the host is itself the warning.
            warned |= l.level == eng::Log::Level::Warning && l.text == line;
        }
        EXPECT_TRUE(warned) << line;
    }
}

// The query runs beside the game: a silent first host holds up no frame, the clock reads as one without
// network time meanwhile, and the answer of the next host is taken in when it comes.
TEST_F(NetworkClockTest, TheQueryRunsOffTheMainThreadAndTheClockTakesTheAnswerWhenItComes) {
    test::TimeZone utc("UTC");
    test::FakeTimeServer silent(Reply::Silent);
    test::FakeTimeServer good(Reply::Good, sntpSeconds(kServerTime));
    useServers({silent.host(), good.host()});
    MyNetworkTime& clock = MyNetworkTime::Instance();
    // These first checks count on the silent host's timeout of one second: they must run before
    // the worker gets to the good server.
    EXPECT_FALSE(clock.isNetworkTime);
    EXPECT_EQ(clock.GetTimeUTC(), NISTDate::UTC_TIME);
    step(0.1f);
    EXPECT_FALSE(MyNetworkTime::Instance().isNetworkTime);
    EXPECT_EQ(linesFor(silent.host()), 0);  // its line comes with the answer, from the main thread

    ASSERT_TRUE(clock.waitForAnswer(std::chrono::seconds(20)));
    EXPECT_TRUE(MyNetworkTime::Instance().isNetworkTime);
    // The clock adds the time its answer waited to be taken in, so it may run slightly ahead of
    // the server's date.
    EXPECT_NEAR((clock.GetTimeUTC() - kServerTime).totalMilliseconds(), 0, 40);
    EXPECT_EQ(linesFor(silent.host()), 1);
    EXPECT_EQ(linesFor(good.host()), 1);
    EXPECT_EQ(good.requests(), 1);
}

// Dropping the clock while its worker waits on a silent host neither blocks nor asks another host.
TEST_F(NetworkClockTest, DroppingTheClockMidQueryReturnsAtOnceAndAsksNoFurtherHost) {
    test::FakeTimeServer silent(Reply::Silent);
    test::FakeTimeServer good(Reply::Good, sntpSeconds(kServerTime));
    useServers({silent.host(), good.host()});
    MyNetworkTime::Instance();
    // Drops the clock while its worker is still inside the first host's one-second wait.
    MyNetworkTime::resetForTests();
    // Longer than the 1000 ms timeout, so a worker that carried on would have asked the good
    // server by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    EXPECT_EQ(good.requests(), 0);
}

TEST_F(NetworkClockTest, ABadServerSettingIsReportedAndLeftOut) {
    test::FakeTimeServer good(Reply::Good, sntpSeconds(kServerTime));
    useServers({"host:99999", "\n    " + good.host() + "\n  ", " "});
    ASSERT_EQ(NISTDate::servers(), std::vector<std::string>{good.host()});
    EXPECT_TRUE(log.contains("data/time_servers:3: time server \"host:99999\""));
    EXPECT_TRUE(log.contains("data/time_servers:7: time server with an empty host name"));
    EXPECT_EQ(NISTDate::GetNetworkTime(), kServerTime);
}

// A settings document that is missing, empty, broken or names only what cannot be asked: one line
// naming it, the sentinel, and the game goes on.
struct BadServers {
    const char* what;
    const char* text;  // null: no document at all
    const char* says;
};

// googletest finds this function through the namespace of its argument and shows the case's name
// in place of the raw bytes of the struct. It must stay in the same namespace as BadServers.
void PrintTo(const BadServers& c, std::ostream* os) {
    *os << c.what;
}

// The base fixture is not parameterized, so the parameter interface is added beside it; GetParam
// comes from there.
class NetworkClockBadServers : public NetworkClockTest, public ::testing::WithParamInterface<BadServers> {};

TEST_P(NetworkClockBadServers, LeaveTheClockOnTheSentinelWithALineNamingWhy) {
    const BadServers& c = GetParam();
    // Null leaves the folder without a document, while an empty text writes an empty one; these
    // are two separate cases.
    if (c.text) {
        content.write("data/time_servers.xml", c.text);
    }
    MyNetworkTime& clock = answeredClock();
    EXPECT_FALSE(clock.isNetworkTime);
    EXPECT_EQ(clock.GetTimeUTC(), NISTDate::UTC_TIME);
    EXPECT_TRUE(log.contains(c.says)) << c.what;
    // The engine must still run a frame after the failed query.
    step(1);
}

// A broken document is reported by its name, and an entry with only a port by its empty host. The
// literal ::1 passes as a host name and fails later, on being resolved, so its line carries the
// sentinel.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkClockBadServers,
    ::testing::Values(BadServers{"missing", nullptr, "names no time server"},
                      BadServers{"empty", "", "names no time server"},
                      BadServers{"broken", "<time_servers>\n  <server>a", "data/time_servers"},
                      BadServers{"no servers", "<time_servers/>", "names no time server"},
                      BadServers{"only a port", "<time_servers><server>:123</server></time_servers>",
                                 "empty host name"},
                      BadServers{"an IPv6 literal", "<time_servers><server>::1</server></time_servers>",
                                 "::1 1900-01-01T00:00:00Z (name not resolved"}));

TEST_F(NetworkClockTest, LocalTimeThreeHoursEastCountsFromLocal1900) {
    // POSIX zone strings count hours west of Greenwich, so -3 means three hours east and 12:00 UTC
    // reads as 15:00.
    test::TimeZone zone("<+03>-3");
    test::FakeTimeServer good(Reply::Good, sntpSeconds(kServerTime), 0x80000000u);
    useServers({good.host()});
    MyNetworkTime& clock = answeredClock();
    ASSERT_TRUE(clock.isNetworkTime);
    DateTime local = clock.GetTimeUTC();
    EXPECT_EQ(local.kind(), DateTimeKind::Local);
    EXPECT_EQ(local.hour(), 15);
    // The clock makes up for the real time its answer waited to be taken in: a few milliseconds on a
    // busy machine.
    EXPECT_GE(local.millisecond(), 500);
    EXPECT_LT(local.millisecond(), 540);
    // About 4.1 billion seconds, beyond a signed 32-bit integer, hence the 64-bit type.
    const std::int64_t utcSeconds = sntpSeconds(kServerTime);
    // The count starts at local midnight in 1900, so it exceeds the UTC count by the zone's 10,800
    // seconds.
    EXPECT_EQ(clock.GetTimeUTCSecond(), utcSeconds + 3 * 3600);
}

TEST_F(NetworkClockTest, FollowsUnscaledEngineTimeNotTheDeviceClock) {
    test::TimeZone zone("UTC");
    test::FakeTimeServer good(Reply::Good, sntpSeconds(kServerTime));
    useServers({good.host()});
    // Read before the step and the query, so the measured wait covers the whole span the clock may
    // add to its answer.
    const auto before = std::chrono::steady_clock::now();
    step(0.5f);  // the query is made after start-up
    MyNetworkTime& clock = answeredClock();
    const double waited =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
    ASSERT_TRUE(clock.isNetworkTime);
    // The answer is taken a moment after it came: that moment counts, in real time, and it is no longer
    // than the wait for it (however busy the machine).
    const DateTime taken = clock.GetTimeUTC();
    EXPECT_GE((taken - kServerTime).totalMilliseconds(), 0);
    EXPECT_LE((taken - kServerTime).totalMilliseconds(), waited + 1);

    engine().clock().timeScale = 0;  // paused: game time stops, this clock does not
    // Two seconds of engine time must move the clock by 2000 ms even though the time scale is 0.
    step(2);
    // The device clock says 2026 or so; the server said 2030; only engine time moved it on.
    const DateTime now = clock.GetTimeUTC();
    EXPECT_NEAR((now - taken).totalMilliseconds(), 2000, 1);
    // Holds only while the machine's own date is more than 300 days before the server's.
    EXPECT_GT((now - DateTime::now()).totalDays(), 300);
    EXPECT_EQ(good.requests(), 1);
}

TEST_F(NetworkClockTest, PrintTimeAsksAgainAndLogsTheResult) {
    test::TimeZone zone("UTC");
    test::FakeTimeServer good(Reply::Good, sntpSeconds(kServerTime));
    useServers({good.host()});
    eng::GameObject* object = eng::GameObject::Create("Clock");
    // Called once by name and once directly. Unlike the game's clock, each call makes a query of
    // its own, hence two requests.
    object->AddComponent<NISTDate>()->callMethod("PrintTime");
    object->GetComponent<NISTDate>()->PrintTime();
    EXPECT_EQ(good.requests(), 2);
    EXPECT_TRUE(log.contains("NetworkTime True 2030-01-01T12:00:00+00:00"));
}

// A real NTP server on loopback: chronyd with its own configuration, never adjusting the clock.
class Chrony {
public:
    static constexpr const char* kBinary = "/usr/sbin/chronyd";

    // Failures are kept in why_ and not raised, so the test can skip itself on a machine where
    // chronyd cannot run.
    explicit Chrony(const std::filesystem::path& folder) : port_(test::freeUdpPort()), folder_(folder) {
        if (::access(kBinary, X_OK) != 0) {
            why_ = std::string(kBinary) + " is not installed";
            return;
        }
        std::ofstream conf(folder / "chrony.conf");
        // The local directive lets chronyd serve its own clock without a source above it, and
        // command port 0 turns its control socket off. Address, port and files are its own, so it
        // can run beside a system service.
        conf << "port " << port_ << "\nbindaddress 127.0.0.1\nallow 127.0.0.1\nlocal stratum 8\ncmdport 0\n"
             << "pidfile " << (folder / "chronyd.pid").string() << "\n"
             << "driftfile " << (folder / "chrony.drift").string() << "\n";
        // Writes the buffered text out before chronyd opens the file.
        conf.close();
        const std::string confPath = (folder / "chrony.conf").string();
        const std::string logPath = (folder / "chronyd.log").string();
        // -x: never touch the system clock; -d: stay in front; -u: keep the user it was started as.
        std::vector<std::string> args = {kBinary, "-x", "-d", "-4", "-f", confPath};
        if (::geteuid() == 0) {
            args.insert(args.end(), {"-u", "root"});
        }
        std::vector<char*> argv;
        // The pointers refer to the strings in args, so args must not change from here until the
        // spawn. The list has to end with a null pointer.
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        // The order matters: output is first sent to the log file, then the error stream is made a
        // copy of it, so both end up in the text that output() reads.
        posix_spawn_file_actions_addopen(&files, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        const int rc = posix_spawn(&pid_, kBinary, &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        // posix_spawn returns the error number itself and need not set errno.
        if (rc != 0) {
            // Marks that there is no child, so the destructor neither signals nor waits.
            pid_ = -1;
            why_ = std::string("chronyd did not start: ") + std::strerror(rc);
            return;
        }
        waitUntilServing();
    }
    ~Chrony() {
        // Signals only a child that is still ours. A pid of -1 given to kill would reach every
        // process the user may signal. The wait leaves no zombie and ends before the folder is
        // removed.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    // Empty when it serves; otherwise why it cannot run here.
    const std::string& why() const { return why_; }
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    void waitUntilServing() {
        std::string error;
        const plat::SntpServer server = *plat::SntpServer::parse(host(), error);
        // Fifty tries, each with up to 100 ms for a reply and a pause of 50 ms, give chronyd
        // several seconds to start.
        for (int attempt = 0; attempt < 50; ++attempt) {
            int status = 0;
            // With WNOHANG the call returns 0 while the child runs and its pid once it has exited.
            // That also reaps it, so pid_ is reset to keep the destructor off a number the system
            // may reuse.
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                why_ = "chronyd exited: " + output();
                return;
            }
            if (plat::SntpClient::query(server, std::chrono::milliseconds(100)).reply) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // The process still runs here, so pid_ is kept and the destructor stops it.
        why_ = "chronyd did not answer within 7 s: " + output();
    }
    std::string output() const {
        std::ifstream in(folder_ / "chronyd.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::uint16_t port_;
    std::filesystem::path folder_;
    // Above zero only while there is a child to stop and reap.
    pid_t pid_ = -1;
    std::string why_;
};

TEST_F(NetworkClockTest, ReadsALocalChronyServer) {
    test::TimeZone zone("UTC");
    // Declared before the server, so it is destroyed after it: chronyd has ended by the time its
    // folder goes.
    test::TempDir folder;
    Chrony chrony(folder.path());
    if (!chrony.why().empty()) {
        GTEST_SKIP() << "no local NTP server: " << chrony.why();
    }
    test::FakeTimeServer silent(Reply::Silent);
    // The silent second host shows that a real server's answer ends the query as well.
    useServers({chrony.host(), silent.host()});
    MyNetworkTime& clock = answeredClock();
    ASSERT_TRUE(clock.isNetworkTime) << lineFor(chrony.host());
    // chronyd serves this machine's clock.
    EXPECT_LT(std::abs((clock.GetTimeUTC() - DateTime::now()).totalSeconds()), 5.0);
    EXPECT_EQ(linesFor(chrony.host()), 1);
    EXPECT_EQ(silent.requests(), 0);
}

}  // namespace
