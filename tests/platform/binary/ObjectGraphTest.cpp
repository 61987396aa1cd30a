/*
 * Tests the reader that turns a serialized object stream into a graph of nodes, or into a reason
 * why it refused. Streams come from byte builders, a save fixture and handwritten saves. A test
 * parses the bytes, starts at the root, looks up members by name and resolves references to reach
 * further nodes. Malformed streams must end in a message and no graph. The last part compares the
 * fuzz corpus on disk with the streams built here.
 */
#include "platform/binary/ObjectGraph.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/HandWrittenOlderSaves.h"
#include "tests/support/ObjectGraphBytes.h"
#include "tests/support/OlderSaveBytes.h"

namespace {

using B = test::ObjectGraphBytes;

// Passes pointer and size on unchanged; an empty vector may hand over a null pointer with size 0,
// which the reader has to accept.
std::optional<plat::ObjectGraph> parse(const std::vector<std::uint8_t>& bytes, std::string& error) {
    return plat::ObjectGraph::parse(bytes.data(), bytes.size(), error);
}

// Looks up a member and resolves the reference it holds. A miss is recorded as a failure under the
// member's name, and an empty node is returned so that calls can be nested without a null check at
// each level.
const plat::GraphNode& follow(const plat::ObjectGraph& graph, const plat::GraphNode& node, const char* member) {
    const plat::GraphValue* value = node.member(member);
    EXPECT_NE(value, nullptr) << member;
    const plat::GraphNode* target = value ? graph.resolve(*value) : nullptr;
    EXPECT_NE(target, nullptr) << member;
    // Static because the function returns a reference, which must outlive the call.
    static const plat::GraphNode none;
    return target ? *target : none;
}

TEST(ObjectGraphTest, ReadsAWholeRecordWithListsArraysEnumsAndReusedLayouts) {
    test::OlderSaveFixture f;
    f.time = 5400;
    f.deads = 2;
    f.statisticTime = 7260;
    std::string error;
    const auto graph = parse(test::olderSaveBytes(f), error);
    // Stops the test here, as everything below dereferences the graph.
    ASSERT_TRUE(graph) << error;
    const plat::GraphNode& root = graph->root();
    EXPECT_EQ(root.className, "SaveLoad");
    EXPECT_EQ(root.member("time")->asInteger(), 5400);
    EXPECT_EQ(root.member("Deads")->asInteger(), 2);
    EXPECT_EQ(root.member("isFirst")->kind, plat::GraphValue::Kind::Bool);
    EXPECT_EQ(root.member("buildings")->kind, plat::GraphValue::Kind::Null);

    EXPECT_EQ(follow(*graph, root, "playerStatistic").member("time")->asInteger(), 7260);
    EXPECT_EQ(follow(*graph, root, "gameDifficult").className, "SaveGameDifficult");
    const plat::GraphNode& weather = follow(*graph, root, "Weather");
    // An enum is stored as an object of its own, with its number in the member value__.
    EXPECT_EQ(follow(*graph, weather, "Clouds").member("value__")->asInteger(), 2);
    EXPECT_DOUBLE_EQ(weather.member("timer")->f, 30.0);
    EXPECT_EQ(follow(*graph, follow(*graph, root, "playerPet"), "name").text(), "Guard");

    // Here the numbers stand in the array node itself, so they are read without resolving a
    // reference.
    const plat::GraphNode& fast = follow(*graph, root, "fastItems");
    ASSERT_EQ(fast.values.size(), 3u);
    EXPECT_EQ(fast.values[1].asInteger(), -1);

    // The list's item array: two stacks (the second reusing the first one's layout), then nulls.
    const plat::GraphNode& items = follow(*graph, follow(*graph, root, "PlayerItems"), "_items");
    ASSERT_EQ(items.values.size(), 4u);
    // The slots of an object array hold references, so the stack must be resolved first. Class
    // name and members are right only if the layout of the first stack was applied to the second.
    const plat::GraphNode* second = graph->resolve(items.values[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->className, "SavePlayerItems");
    EXPECT_EQ(second->member("objectId")->asInteger(), 5002);
    EXPECT_EQ(items.values[3].kind, plat::GraphValue::Kind::Null);
}

TEST(ObjectGraphTest, EveryCutOfAValidStreamIsRefused) {
    test::OlderSaveFixture f;
    f.statisticTime = 1;
    const auto bytes = test::olderSaveBytes(f);
    // Runs from no bytes at all to all but the last one. Even that last cut has to be noticed, so
    // the reader may not stop early and call the stream complete.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        std::string error;
        EXPECT_FALSE(parse(part, error)) << "cut at " << cut;
        EXPECT_FALSE(error.empty());
    }
}

TEST(ObjectGraphTest, RandomBytesNeverParseAndNeverCrash) {
    // The generator's sequence is fixed by the standard, so a failing round can be repeated
    // anywhere.
    std::mt19937 random(11);
    for (int round = 0; round < 2000; ++round) {
        // Lengths run from 0 to 199, so empty streams are included.
        std::vector<std::uint8_t> bytes(random() % 200);
        for (auto& b : bytes) {
            b = static_cast<std::uint8_t>(random());
        }
        if (!bytes.empty() && round % 2) {
            bytes[0] = 0;  // past the header check, into the records
        }
        std::string error;
        EXPECT_FALSE(parse(bytes, error));
    }
}

// A root object with one untyped member whose value the case writes.
std::vector<std::uint8_t> oneMember(const std::function<void(B&)>& value) {
    B b;
    // Object 1 declares the single member m without a type, so the reader expects a whole record
    // as its value. The callback writes it; the message end follows.
    b.header(1).systemClass(1, "Holder", {"m"});
    value(b);
    b.end();
    return b.bytes;
}

TEST(ObjectGraphTest, HostileStreamsGiveAReasonAndNoGraph) {
    // Each object's only member is the next object, 10000 levels down. No message end is written,
    // so the depth limit has to strike before the stream runs out.
    B deep;
    deep.header(1);
    for (int k = 0; k < 10000; ++k) {
        deep.systemClass(k + 1, "Nest", {"inner"});
    }
    // One wide layout of nullable members, reused by many nine-byte records that each null all of it.
    B reused;
    reused.header(1).systemClass(1, "Wide", std::vector<std::string>(250, "m")).nulls(250);
    // Together with the first object this asks for 20001 * 250 = 5000250 values from a small
    // stream, so values must be limited in total and not only per record.
    for (int k = 0; k < 20000; ++k) {
        reused.classWithId(k + 2, 1).nulls(250);
    }
    // Object 1 names itself as the source of its layout, which is not known at that point.
    B cyclicLayout;
    cyclicLayout.header(1).classWithId(1, 1).end();

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    // The reasons are fragments of the expected message. In the two string cases each length byte
    // carries seven bits, lowest first, and its top bit announces another byte. Four times 0xff
    // and 0x07 give 2^31 - 1, more than the stream holds; with 0xff as the fifth byte the length
    // still claims to go on.
    const std::vector<Case> cases = {
        {"empty", {}, "empty stream"},
        {"no header", {5, 0, 0, 0}, "no serialization header"},
        {"wrong version", B().header(1, 2, 0).end().bytes, "format version 2.0"},
        {"wrong minor version", B().header(1, 1, 1).end().bytes, "format version 1.1"},
        {"no objects", B().header(1).end().bytes, "root object 1 is missing"},
        {"root is a string", B().header(1).string(1, "SaveLoad").end().bytes, "not a class instance"},
        {"unknown record", oneMember([](B& b) { b.u8(99); }), "unknown record 99"},
        {"dangling reference", oneMember([](B& b) { b.reference(42); }), "object 42"},
        {"defined twice", oneMember([](B& b) { b.string(1, "again"); }), "defined twice"},
        {"unknown layout", oneMember([](B& b) { b.classWithId(2, 77); }), "unknown layout 77"},
        {"layout of itself", cyclicLayout.bytes, "unknown layout 1"},
        {"nulls past the members", oneMember([](B& b) { b.nulls(3); }), "past the last member"},
        {"empty run of nulls", oneMember([](B& b) { b.nulls(0); }), "empty run of nulls"},
        {"huge primitive array", oneMember([](B& b) { b.primitiveArray(2, 0x7fffffff, B::Int32); }), "beyond the stream"},
        {"huge run of nulls", oneMember([](B& b) { b.objectArray(2, 0x7fffffff).manyNulls(0x7fffffff); }),
         "more values"},
        {"negative length", oneMember([](B& b) { b.objectArray(2, -5); }), "negative array length"},
        {"huge string", oneMember([](B& b) { b.u8(6).i32(2).u8(0xff).u8(0xff).u8(0xff).u8(0xff).u8(0x07); }),
         "truncated"},
        {"overlong string length", oneMember([](B& b) { b.u8(6).i32(2).u8(0xff).u8(0xff).u8(0xff).u8(0xff).u8(0xff); }),
         "string length"},
        {"huge member count", B().header(1).u8(2).i32(1).text("X").i32(0x7ffffff0).end().bytes, "beyond the stream"},
        {"huge rank", oneMember([](B& b) { b.u8(7).i32(2).u8(2).i32(1000); }), "rank 1000"},
        {"product of lengths", oneMember([](B& b) {
             // Each length fits in 32 bits, but the product of the three is about 2^93 and would
             // wrap even in 64. It has to be refused before it is used as a size.
             b.u8(7).i32(2).u8(2).i32(3).i32(0x7fffffff).i32(0x7fffffff).i32(0x7fffffff);
         }), "larger than any stream"},
        {"null primitive", oneMember([](B& b) { b.u8(8).u8(B::Null); }), "unknown primitive type 17"},
        {"bad decimal", oneMember([](B& b) { b.u8(8).u8(5).text("1x"); }), "bad decimal"},
        {"deep nesting", deep.bytes, "nested deeper"},
        {"reused layouts", reused.bytes, "more values"},
        {"no message end", B().header(1).systemClass(1, "Holder", {"m"}).null().bytes, "truncated"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.bytes, error)) << c.name;
        // Matching the reason makes sure a stream is refused for its own defect and not for an
        // earlier one.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(ObjectGraphTest, CyclesAndLibrariesAnywhereAreStructureNotFaults) {
    // The root's member points back at the root; a library record stands before a member's value.
    B b;
    // Object 1 is referenced while its own members are still being read, so references can only be
    // resolved later. The two libraries must not be taken for the value of "other".
    b.header(1).systemClass(1, "Loop", {"self", "other"}).reference(1).library(9, "Elsewhere").library(10, "And");
    b.string(2, "x").end();
    std::string error;
    const auto graph = parse(b.bytes, error);
    ASSERT_TRUE(graph) << error;
    // Comparing addresses shows that a cycle leads back to the same node and not to a copy.
    EXPECT_EQ(graph->resolve(*graph->root().member("self")), &graph->root());
    EXPECT_EQ(graph->resolve(*graph->root().member("other"))->text(), "x");
}

TEST(ObjectGraphTest, AnArrayWithALowerBoundKeepsItsElements) {
    // A one-dimensional array whose index starts at 5, of Int32: shape, rank, length, bound, type.
    const auto bytes = oneMember([](B& b) {
        // The length is 2 and the index starts at 5. The elements are still kept from position 0,
        // so they are read below as values[0] and values[1].
        b.u8(7).i32(2).u8(3).i32(1).i32(2).i32(5).u8(B::Primitive).u8(B::Int32);
        b.i32(-7).i32(9);
    });
    std::string error;
    const auto graph = parse(bytes, error);
    ASSERT_TRUE(graph) << error;
    const plat::GraphNode* array = graph->resolve(*graph->root().member("m"));
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->values.size(), 2u);
    EXPECT_EQ(array->values[0].asInteger(), -7);
    EXPECT_EQ(array->values[1].asInteger(), 9);
}

TEST(ObjectGraphTest, PropertiesAreFoundByTheirBackingFieldAndNamesLoseTheirNamespace) {
    B b;
    b.header(1)
        .systemClass(1, "Game.Save+Holder", {"<time>k__BackingField", "price"})
        .u8(8).u8(B::Int64).i64(9)
        .u8(8).u8(5).text("-12.25")  // a decimal, as its text
        .end();
    std::string error;
    const auto graph = parse(b.bytes, error);
    ASSERT_TRUE(graph) << error;
    EXPECT_EQ(graph->root().member("time")->asInteger(), 9);
    // -12.25 has an exact binary form, so the decimal's text converts without rounding.
    EXPECT_DOUBLE_EQ(graph->root().member("price")->f, -12.25);
    // The nested class follows the plus sign, so cutting at the dot alone would leave
    // "Save+Holder".
    EXPECT_EQ(plat::shortClassName(graph->root().className), "Holder");
    // The type arguments must go first: the last dot of the whole text lies inside the brackets,
    // in "A.B".
    EXPECT_EQ(plat::shortClassName("System.Collections.Generic.List`1[[A.B, C]]"), "List`1");
    EXPECT_EQ(plat::shortClassName("SaveLoad"), "SaveLoad");
}

}  // namespace

namespace {

// The fuzz target's seeds are these streams; ISLAND_WRITE_SEEDS=1 rewrites the folder after a change.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> seeds() {
    // Each pair is a file name and its content. The two saves differ in whether statisticTime is
    // set, and the third names another root class.
    test::OlderSaveFixture withStatistics;
    withStatistics.time = 100;
    withStatistics.statisticTime = 7260;
    test::OlderSaveFixture without;
    without.time = 5400;
    without.deads = 3;
    test::OlderSaveFixture other;
    other.rootClass = "SaveWeather";
    B cyclic;
    cyclic.header(1).systemClass(1, "SaveLoad", {"playerStatistic", "time"}).reference(1).typedInt32(5).end();
    B nulls;
    // 299 nulls and one string fill the array's 300 slots exactly.
    nulls.header(1).systemClass(1, "SaveLoad", {"items"}).reference(2).objectArray(2, 300).manyNulls(299).string(3, "x").end();
    return {
        {"save-with-statistics", test::olderSaveBytes(withStatistics)},
        {"save-without-statistics", test::olderSaveBytes(without)},
        {"another-root", test::olderSaveBytes(other)},
        {"cyclic", cyclic.bytes},
        {"null-runs", nulls.bytes},
        {"handwritten-reused-layout", test::handwritten::bytes(test::handwritten::kStatisticsByReusedLayout)},
        {"handwritten-untyped", test::handwritten::bytes(test::handwritten::kUntypedWithoutStatistics)}};
}

TEST(ObjectGraphSeeds, TheFuzzCorpusIsWhatTheBuilderWrites) {
    const std::filesystem::path folder = std::filesystem::path(ISLAND_SOURCE_DIR) / "tests/fuzz/corpus/object_graph";
    // Only the presence of the variable counts, so any value switches writing on.
    const bool write = std::getenv("ISLAND_WRITE_SEEDS") != nullptr;
    if (write) {
        std::filesystem::create_directories(folder);
    }
    for (const auto& [name, bytes] : seeds()) {
        const std::filesystem::path file = folder / name;
        if (write) {
            // The temporary stream is closed at the end of this statement, so the bytes are on
            // file before they are read back below.
            std::ofstream(file, std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        // A missing file reads as empty and so fails the comparison like a changed one.
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        const std::vector<std::uint8_t> stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(stored, bytes) << file << " differs from its builder; rerun with ISLAND_WRITE_SEEDS=1";
    }
}

}  // namespace
