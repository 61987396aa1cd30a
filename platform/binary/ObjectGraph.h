#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// One value of the binary object-graph stream: a primitive, a null, or a reference to a node of the
// graph (a class instance, an array or a string). Strings always live in nodes, so a value stays small.
struct GraphValue {
    enum class Kind : std::uint8_t { Null, Bool, Int, UInt, Float, Ref };

    Kind kind = Kind::Null;
    union {
        bool b;
        std::int64_t i;
        std::uint64_t u;
        double f;
        std::int32_t ref;
    };

    GraphValue() : i(0) {}
    static GraphValue null() { return {}; }
    static GraphValue boolean(bool v) { GraphValue g; g.kind = Kind::Bool; g.b = v; return g; }
    static GraphValue integer(std::int64_t v) { GraphValue g; g.kind = Kind::Int; g.i = v; return g; }
    static GraphValue unsignedInteger(std::uint64_t v) { GraphValue g; g.kind = Kind::UInt; g.u = v; return g; }
    static GraphValue real(double v) { GraphValue g; g.kind = Kind::Float; g.f = v; return g; }
    static GraphValue reference(std::int32_t id) { GraphValue g; g.kind = Kind::Ref; g.ref = id; return g; }

    // The value as a signed whole number, for Bool, Int and UInt values that fit.
    std::optional<std::int64_t> asInteger() const;
};

// A class instance, an array or a string, under the object id the stream gave it. Class names are
// kept as text only: nothing is ever looked up or built from them.
struct GraphNode {
    enum class Kind : std::uint8_t { Object, Array, String };

    Kind kind = Kind::Object;
    std::string className;                 // Object: as written, e.g. "SaveLoad"; String: the text
    // Object only: the member names of its class record, shared by every instance of that layout.
    std::shared_ptr<const std::vector<std::string>> memberNames;
    std::vector<GraphValue> values;  // Object: one per member; Array: the elements in order

    const std::string& text() const { return className; }
    // The member of that name, or the compiler's backing field for a property of that name.
    const GraphValue* member(std::string_view name) const;
};

// The generic tree of one stream in the layout of the binary formatter of the reference platform
// (serialization header, libraries, class records with member names and types, primitives, strings,
// references, arrays, message end). It reads untrusted bytes: every count is checked against the
// bytes left and a value budget before anything is allocated, nesting is bounded, and every fault is
// an error text, never an exception or a crash.
class ObjectGraph {
public:
    static constexpr int kMaxDepth = 64;
    // Work units a stream may use at most (a value or a member name is one, a node eight), whatever
    // its size: that bounds the memory of a graph to tens of megabytes.
    static constexpr std::size_t kMaxUnits = std::size_t(1) << 21;

    // The graph, or nothing with the reason in `error` (truncated, unknown record, dangling
    // reference, ...).
    static std::optional<ObjectGraph> parse(const std::uint8_t* data, std::size_t size, std::string& error);

    // The root object the header names.
    const GraphNode& root() const { return nodes_.at(rootId_); }
    // The node a reference value points to; null for anything else (every reference resolves).
    const GraphNode* resolve(const GraphValue& value) const;
    const std::map<std::int32_t, GraphNode>& nodes() const { return nodes_; }

private:
    friend class ObjectGraphParser;
    std::int32_t rootId_ = 0;
    std::map<std::int32_t, GraphNode> nodes_;
};

// The class name without its namespace and outer classes: "Game.Save+SaveLoad" -> "SaveLoad".
std::string_view shortClassName(std::string_view name);

}  // namespace plat
