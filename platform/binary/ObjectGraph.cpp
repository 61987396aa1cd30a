/*
 * Reads a binary object-graph stream in one forward pass and turns it into a map of nodes keyed by
 * object id. ObjectGraph::parse() creates an ObjectGraphParser, whose run() checks the header,
 * reads records up to the end marker and then verifies the references. record() picks the reader
 * for a record kind; class and array readers call element() for their contents, which leads back
 * to record(), so nested objects are read recursively. The read position, the value budget, the
 * known class layouts and the references met so far are shared by all these steps. A broken rule
 * throws Fault, which abandons the whole graph.
 */
#include "platform/binary/ObjectGraph.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace plat {

namespace {

// Record kinds of the stream.
enum Record : std::uint8_t {
    kHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembers = 2,
    kClassWithMembers = 3,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kObjectString = 6,
    kBinaryArray = 7,
    kMemberPrimitiveTyped = 8,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kLibrary = 12,
    // Carries its count in one byte, where kNullMultiple uses four.
    kNullMultiple256 = 13,
    kNullMultiple = 14,
    kArraySinglePrimitive = 15,
    kArraySingleObject = 16,
    kArraySingleString = 17,
};

// How a member or an array element is written.
enum BinaryType : std::uint8_t {
    kPrimitive = 0,
    kString = 1,
    kObject = 2,
    kSystemClass = 3,
    kClass = 4,
    kObjectArray = 5,
    kStringArray = 6,
    kPrimitiveArray = 7,
};

// The value 4 has no entry, so typeInfo() and array() refuse it together with 0 and anything above
// kUInt64.
enum Primitive : std::uint8_t {
    kBoolean = 1,
    kByte = 2,
    kChar = 3,
    kDecimal = 5,
    kDouble = 6,
    kInt16 = 7,
    kInt32 = 8,
    kInt64 = 9,
    kSByte = 10,
    kSingle = 11,
    kTimeSpan = 12,
    kDateTime = 13,
    kUInt16 = 14,
    kUInt32 = 15,
    kUInt64 = 16,
};

// Thrown inside the parser only; parse() turns it into the error text.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What is needed to read an instance of a class: types and primitives run parallel to members. The
// names sit behind a shared pointer because each node of the class points at the same vector, so
// they must not change once classInfo() has filled them.
struct ClassLayout {
    std::string name;
    std::shared_ptr<std::vector<std::string>> members = std::make_shared<std::vector<std::string>>();
    std::vector<std::uint8_t> types;       // BinaryType per member
    std::vector<std::uint8_t> primitives;  // the primitive kind where types[i] is kPrimitive
};

}  // namespace

class ObjectGraphParser {
public:
    // The budget grows with the input up to a ceiling: 1000 bytes of input get 66536 units, while
    // 2031616 bytes or more get the full 2097152.
    ObjectGraphParser(const std::uint8_t* data, std::size_t size)
        : begin_(data), at_(data), end_(data + size), budget_(std::min(65536 + size, ObjectGraph::kMaxUnits)) {}

    ObjectGraph run() {
        if (at_ == end_) {
            throw Fault("empty stream");
        }
        if (u8() != kHeader) {
            throw Fault("no serialization header");
        }
        graph_.rootId_ = i32();
        i32();  // header id
        const std::int32_t major = i32();
        const std::int32_t minor = i32();
        if (major != 1 || minor != 0) {
            throw Fault("unknown format version " + std::to_string(major) + "." + std::to_string(minor));
        }
        // Each turn takes one top-level record. Bytes after the end marker are not looked at.
        for (;;) {
            const std::size_t offset = offset_();
            const std::uint8_t kind = u8();
            if (kind == kMessageEnd) {
                break;
            }
            if (kind == kLibrary) {
                library();
                continue;
            }
            const GraphValue value = record(kind, offset, 0);
            // Class instances, strings and arrays come back as references to their node. A bare
            // null or primitive at this level has no owner to hold it.
            if (value.kind != GraphValue::Kind::Ref) {
                throw Fault("a record outside any object at byte " + std::to_string(offset));
            }
        }
        // This has to wait for the end of the stream: a reference may name an object that comes
        // later, or a parent that enters the map only after its members are read.
        for (const std::int32_t id : references_) {
            if (!graph_.nodes_.count(id)) {
                throw Fault("reference to object " + std::to_string(id) + " that the stream never defines");
            }
        }
        auto root = graph_.nodes_.find(graph_.rootId_);
        if (root == graph_.nodes_.end()) {
            throw Fault("the root object " + std::to_string(graph_.rootId_) + " is missing");
        }
        // The kind is checked here so that users of root() can count on a class instance.
        if (root->second.kind != GraphNode::Kind::Object) {
            throw Fault("the root is not a class instance");
        }
        // graph_ is a member, so without the move it would be copied. It is emptied by this, which
        // makes a parser good for one run.
        return std::move(graph_);
    }

private:
    std::size_t offset_() const { return static_cast<std::size_t>(at_ - begin_); }

    void need(std::size_t n) const {
        // Compares sizes instead of forming at_ + n, which could lie far beyond the buffer. As at_
        // never passes end_, the difference is not negative.
        if (static_cast<std::size_t>(end_ - at_) < n) {
            throw Fault("truncated at byte " + std::to_string(offset_()));
        }
    }
    std::size_t left() const { return static_cast<std::size_t>(end_ - at_); }

    std::uint8_t u8() {
        need(1);
        return *at_++;
    }
    template <typename T>
    T raw() {
        need(sizeof(T));
        T v;
        // Copying the bytes also works where at_ is not aligned for T, which is common as fields
        // follow each other without padding.
        std::memcpy(&v, at_, sizeof(T));  // the stream is little-endian, as this machine
        at_ += sizeof(T);
        return v;
    }
    std::int32_t i32() { return raw<std::int32_t>(); }

    std::int32_t count(const char* what) {
        const std::int32_t n = i32();
        if (n < 0) {
            // The number has been consumed already, so going back 4 bytes reports where it starts.
            throw Fault(std::string("negative ") + what + " at byte " + std::to_string(offset_() - 4));
        }
        return n;
    }

    // Every stored value costs at least a byte of input except runs of nulls and reused class layouts;
    // the budget bounds those and the whole graph.
    void spend(std::size_t n) {
        // Compared before subtracting, since the unsigned budget would otherwise wrap around to a
        // huge value. Units are not given back.
        if (n > budget_) {
            throw Fault("more values than a stream of this size can hold");
        }
        budget_ -= n;
    }

    // The length comes in groups of 7 bits, lowest first, and a set high bit announces another
    // byte. The bytes 0xAC 0x02 give 44 + (2 << 7) = 300. Five bytes are the most allowed, with
    // shifts 0 to 28.
    std::string text() {
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28) {
                throw Fault("string length too long at byte " + std::to_string(offset_()));
            }
            const std::uint8_t b = u8();
            length |= std::uint32_t(b & 0x7f) << shift;
            if (!(b & 0x80)) {
                break;
            }
        }
        if (length > 0x7fffffff) {
            throw Fault("string length out of range");
        }
        // Must come before the string is built, so that a length beyond the input fails without
        // allocating or reading past the end.
        need(length);
        std::string s(reinterpret_cast<const char*>(at_), length);
        at_ += length;
        return s;
    }

    // Widens each kind to one of the few forms of GraphValue: signed kinds to 64-bit signed,
    // unsigned ones to 64-bit unsigned, both float sizes to double. Time spans and dates stay the
    // raw 64-bit number.
    GraphValue primitive(std::uint8_t kind) {
        switch (kind) {
        case kBoolean: return GraphValue::boolean(u8() != 0);
        case kByte: return GraphValue::unsignedInteger(u8());
        case kSByte: return GraphValue::integer(static_cast<std::int8_t>(u8()));
        case kChar: return character();
        case kDecimal: return decimal();
        case kDouble: return GraphValue::real(raw<double>());
        case kSingle: return GraphValue::real(raw<float>());
        case kInt16: return GraphValue::integer(raw<std::int16_t>());
        case kInt32: return GraphValue::integer(raw<std::int32_t>());
        case kInt64:
        case kTimeSpan:
        case kDateTime: return GraphValue::integer(raw<std::int64_t>());
        case kUInt16: return GraphValue::unsignedInteger(raw<std::uint16_t>());
        case kUInt32: return GraphValue::unsignedInteger(raw<std::uint32_t>());
        case kUInt64: return GraphValue::unsignedInteger(raw<std::uint64_t>());
        default: throw Fault("unknown primitive type " + std::to_string(kind));
        }
    }

    // A char is one UTF-8 sequence; kept as its code unit bytes read as a number.
    GraphValue character() {
        const std::uint8_t lead = u8();
        // The lead byte tells how many bytes follow. Values from 0x80 to 0xBF are continuation
        // bytes and cannot start a character, hence the -1.
        const int extra = lead < 0x80 ? 0 : lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : -1;
        if (extra < 0) {
            throw Fault("bad character at byte " + std::to_string(offset_() - 1));
        }
        std::uint64_t code = lead;
        for (int k = 0; k < extra; ++k) {
            // Packs the bytes without decoding them: 0xC3 0xA9 becomes 0xC3A9, not the code point
            // 0xE9.
            code = (code << 8) | u8();
        }
        return GraphValue::unsignedInteger(code);
    }

    // Stores a finished node and returns its id for the reference value. Ids must be unique within
    // a stream; emplace() leaves the first node in place and reports the duplicate.
    std::int32_t newNode(std::int32_t id, GraphNode node, std::size_t offset) {
        spend(8);
        if (!graph_.nodes_.emplace(id, std::move(node)).second) {
            throw Fault("object " + std::to_string(id) + " defined twice (byte " + std::to_string(offset) + ")");
        }
        return id;
    }

    // A decimal comes as its invariant text; the tree keeps it as the nearest double.
    GraphValue decimal() {
        // Taken before the text is read, so the error points at the length prefix.
        const std::size_t offset = offset_();
        const std::string s = text();
        double v = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // The whole text has to be consumed: "1.50" gives 1.5, while "1.5x" stops early and is
        // refused.
        if (ec != std::errc() || end != s.data() + s.size() || s.empty()) {
            throw Fault("bad decimal at byte " + std::to_string(offset));
        }
        return GraphValue::real(v);
    }

    void library() {
        // Read only to move past it.
        i32();   // library id
        text();  // its name: nothing depends on it
    }

    std::shared_ptr<ClassLayout> classInfo() {
        auto layout = std::make_shared<ClassLayout>();
        layout->name = text();
        const std::int32_t members = count("member count");
        // Each name takes at least its length byte, so a count above the bytes left cannot be met.
        // This and the budget check come before reserve(), which would otherwise allocate whatever
        // the stream claims.
        if (static_cast<std::size_t>(members) > left()) {
            throw Fault("member count " + std::to_string(members) + " beyond the stream");
        }
        spend(static_cast<std::size_t>(members));
        layout->members->reserve(static_cast<std::size_t>(members));
        for (std::int32_t k = 0; k < members; ++k) {
            layout->members->push_back(text());
        }
        // The default for class records without type information: each member is then read as a
        // full record through element(). memberTypes() overwrites it where types are given.
        layout->types.assign(layout->members->size(), kObject);
        layout->primitives.assign(layout->members->size(), 0);
        return layout;
    }

    // The extra type information after a binary type; only primitive kinds matter for reading.
    std::uint8_t typeInfo(std::uint8_t binaryType) {
        switch (binaryType) {
        case kPrimitive:
        case kPrimitiveArray: {
            const std::uint8_t p = u8();
            if (p == 0 || p == 4 || p > kUInt64) {
                throw Fault("unknown primitive type " + std::to_string(p));
            }
            return p;
        }
        case kString:
        case kObject:
        case kObjectArray:
        case kStringArray: return 0;
        case kSystemClass: text(); return 0;
        // A class outside the system library is followed by its name and the id of its library.
        case kClass:
            text();
            i32();
            return 0;
        default: throw Fault("unknown member type " + std::to_string(binaryType));
        }
    }

    // Two passes, because the stream lists all the type bytes first and the extra information
    // after them. For an Int32 and a String member the bytes are 0, 1, then 8 for the Int32; the
    // String adds nothing.
    void memberTypes(ClassLayout& layout) {
        for (auto& t : layout.types) {
            t = u8();
        }
        for (std::size_t k = 0; k < layout.types.size(); ++k) {
            layout.primitives[k] = typeInfo(layout.types[k]);
        }
    }

    GraphValue classRecord(std::uint8_t kind, std::size_t offset, int depth) {
        std::int32_t id = 0;
        std::shared_ptr<ClassLayout> layout;
        if (kind == kClassWithId) {
            id = i32();
            // The id of an earlier object whose record spelled out the class; its layout is used
            // again.
            const std::int32_t metadata = i32();
            auto found = layouts_.find(metadata);
            if (found == layouts_.end()) {
                throw Fault("class record at byte " + std::to_string(offset) + " reuses unknown layout " +
                            std::to_string(metadata));
            }
            layout = found->second;
        } else {
            id = i32();
            layout = classInfo();
            if (kind == kSystemClassWithMembersAndTypes || kind == kClassWithMembersAndTypes) {
                memberTypes(*layout);
            }
            if (kind == kClassWithMembers || kind == kClassWithMembersAndTypes) {
                i32();  // library id
            }
            // Registered before the members are read, because a member may be another instance of
            // the same class that refers back to this id.
            layouts_[id] = layout;
        }
        const std::size_t members = layout->members->size();
        // Charged for each instance, since a reused layout costs few input bytes however many
        // members it has. With ten members the first instance takes 10 for names, 10 for values
        // and 8 for the node; later ones take 18.
        spend(members);
        GraphNode node;
        node.kind = GraphNode::Kind::Object;
        node.className = layout->name;
        node.memberNames = layout->members;
        node.values.reserve(members);
        std::size_t nulls = 0;
        for (std::size_t k = 0; k < members; ++k) {
            // A run of nulls fills several members from a single record. For a run of 3, element()
            // returns the first null and sets nulls to 2, and the next two turns read nothing from
            // the stream.
            if (nulls > 0) {
                --nulls;
                node.values.push_back(GraphValue::null());
            } else if (layout->types[k] == kPrimitive) {
                node.values.push_back(primitive(layout->primitives[k]));
            } else {
                node.values.push_back(element(depth, nulls));
            }
        }
        // A run has to end within the object that it starts in; it cannot carry over to the next
        // one.
        if (nulls > 0) {
            throw Fault("a run of nulls past the last member of object " + std::to_string(id));
        }
        // The node is stored after its members, so nested objects enter the map before the object
        // that holds them.
        return GraphValue::reference(newNode(id, std::move(node), offset));
    }

    // One record in a member or element position; a run of nulls leaves the count still to come.
    GraphValue element(int depth, std::size_t& nullsAfter) {
        std::size_t offset = offset_();
        std::uint8_t kind = u8();
        // Library records may stand in front of the value. They fill no position, so they are
        // skipped and the offset moves on to the record that does.
        while (kind == kLibrary) {
            library();
            offset = offset_();
            kind = u8();
        }
        if (kind == kNullMultiple256 || kind == kNullMultiple) {
            const std::size_t n = kind == kNullMultiple256 ? u8() : static_cast<std::size_t>(count("null count"));
            if (n == 0) {
                throw Fault("an empty run of nulls at byte " + std::to_string(offset));
            }
            // The null returned here is the first of the run, so the caller still owes n - 1.
            nullsAfter = n - 1;
            return GraphValue::null();
        }
        return record(kind, offset, depth + 1);
    }

    // offset is where the kind byte stood, for error texts. depth is 0 at the top level and grows
    // by one with each element() call, which keeps the recursion within the stack.
    GraphValue record(std::uint8_t kind, std::size_t offset, int depth) {
        if (depth > ObjectGraph::kMaxDepth) {
            throw Fault("objects nested deeper than " + std::to_string(ObjectGraph::kMaxDepth));
        }
        switch (kind) {
        case kClassWithId:
        case kSystemClassWithMembers:
        case kClassWithMembers:
        case kSystemClassWithMembersAndTypes:
        case kClassWithMembersAndTypes: return classRecord(kind, offset, depth);
        case kObjectString: {
            const std::int32_t id = i32();
            GraphNode node;
            node.kind = GraphNode::Kind::String;
            node.className = text();
            return GraphValue::reference(newNode(id, std::move(node), offset));
        }
        case kMemberPrimitiveTyped: return primitive(u8());
        case kMemberReference: {
            const std::int32_t id = i32();
            // Only noted here; run() checks it once all nodes are known.
            references_.push_back(id);
            return GraphValue::reference(id);
        }
        case kObjectNull: return GraphValue::null();
        case kBinaryArray: return binaryArray(offset, depth);
        case kArraySinglePrimitive: {
            const std::int32_t id = i32();
            const std::int32_t length = count("array length");
            const std::uint8_t p = u8();
            return array(id, offset, static_cast<std::size_t>(length), kPrimitive, p, depth);
        }
        case kArraySingleObject:
        case kArraySingleString: {
            const std::int32_t id = i32();
            const std::int32_t length = count("array length");
            // String arrays are read like object arrays, as each string arrives as a record of its
            // own.
            return array(id, offset, static_cast<std::size_t>(length), kObject, 0, depth);
        }
        default:
            throw Fault("unknown record " + std::to_string(kind) + " at byte " + std::to_string(offset));
        }
    }

    // Dimensions are multiplied together and the elements kept as one flat list: lengths 3 and 4
    // give 12 values, and the separate lengths are not stored.
    GraphValue binaryArray(std::size_t offset, int depth) {
        const std::int32_t id = i32();
        const std::uint8_t shape = u8();
        if (shape > 5) {
            throw Fault("unknown array shape " + std::to_string(shape));
        }
        const std::int32_t rank = count("array rank");
        if (rank < 1 || rank > 32) {
            throw Fault("array rank " + std::to_string(rank) + " out of range");
        }
        std::size_t total = 1;
        for (std::int32_t k = 0; k < rank; ++k) {
            const std::size_t length = static_cast<std::size_t>(count("array length"));
            // Dividing the limit tests the product before it is formed, so it cannot overflow. The
            // zero test prevents a division by zero; a zero length makes the total 0.
            if (length != 0 && total > (std::size_t(1) << 40) / length) {
                throw Fault("array larger than any stream");
            }
            total *= length;
        }
        // These shapes carry one lower bound per dimension. They are not kept but must be read to
        // reach the element type.
        if (shape >= 3) {
            for (std::int32_t k = 0; k < rank; ++k) {
                i32();  // lower bound
            }
        }
        const std::uint8_t type = u8();
        const std::uint8_t p = typeInfo(type);
        return array(id, offset, total, type, p, depth);
    }

    GraphValue array(std::int32_t id, std::size_t offset, std::size_t length, std::uint8_t type, std::uint8_t p,
                     int depth) {
        const bool primitives = type == kPrimitive;
        // typeInfo() has checked the kind for kBinaryArray, but kArraySinglePrimitive hands over
        // its byte unchecked.
        if (primitives && (p == 0 || p == 4 || p > kUInt64)) {
            throw Fault("unknown primitive type " + std::to_string(p));
        }
        // A primitive element takes a byte or more; object elements can come as runs of nulls.
        if (primitives && length > left()) {
            throw Fault("array of " + std::to_string(length) + " elements beyond the stream");
        }
        spend(length);
        GraphNode node;
        node.kind = GraphNode::Kind::Array;
        // An object array may rightly be longer than the bytes left, thanks to null runs. The
        // first allocation is held to those bytes and the vector grows from there if needed.
        node.values.reserve(primitives ? length : std::min(length, left()));
        std::size_t nulls = 0;
        for (std::size_t k = 0; k < length; ++k) {
            if (nulls > 0) {
                --nulls;
                node.values.push_back(GraphValue::null());
            } else if (primitives) {
                node.values.push_back(primitive(p));
            } else {
                node.values.push_back(element(depth, nulls));
            }
        }
        if (nulls > 0) {
            throw Fault("a run of nulls past the end of array " + std::to_string(id));
        }
        return GraphValue::reference(newNode(id, std::move(node), offset));
    }

    const std::uint8_t* begin_;
    const std::uint8_t* at_;
    const std::uint8_t* end_;
    std::size_t budget_;
    ObjectGraph graph_;
    // Keyed by the id of the object whose record introduced the class.
    std::map<std::int32_t, std::shared_ptr<ClassLayout>> layouts_;
    std::vector<std::int32_t> references_;
};

std::optional<std::int64_t> GraphValue::asInteger() const {
    switch (kind) {
    case Kind::Bool: return b ? 1 : 0;
    case Kind::Int: return i;
    case Kind::UInt:
        // Above INT64_MAX the cast would turn the value negative, so there is no result.
        if (u > static_cast<std::uint64_t>(INT64_MAX)) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(u);
    default: return std::nullopt;
    }
}

const GraphValue* GraphNode::member(std::string_view name) const {
    if (!memberNames) {
        return nullptr;
    }
    // For "Score" this is "<Score>k__BackingField". The first member matching either form is
    // returned.
    const std::string backing = "<" + std::string(name) + ">k__BackingField";
    const std::vector<std::string>& names = *memberNames;
    // Bounded by both lists, so a node with fewer values than names is not read past its end.
    for (std::size_t k = 0; k < names.size() && k < values.size(); ++k) {
        if (names[k] == name || names[k] == backing) {
            return &values[k];
        }
    }
    return nullptr;
}

std::optional<ObjectGraph> ObjectGraph::parse(const std::uint8_t* data, std::size_t size, std::string& error) {
    try {
        ObjectGraphParser parser(data, size);
        return parser.run();
    } catch (const Fault& fault) {
        // error is written on failure only; after a success it still holds what the caller put
        // there.
        error = fault.what();
    } catch (const std::bad_alloc&) {
        error = "out of memory";
    }
    return std::nullopt;
}

const GraphNode* ObjectGraph::resolve(const GraphValue& value) const {
    if (value.kind != GraphValue::Kind::Ref) {
        return nullptr;
    }
    auto found = nodes_.find(value.ref);
    return found == nodes_.end() ? nullptr : &found->second;
}

std::string_view shortClassName(std::string_view name) {
    // Type arguments go first, because they contain dots of their own:
    // "System.Collections.Generic.List`1[[System.Int32]]" is cut to "List`1". The result is a view
    // into the caller's text and must not outlive it.
    name = name.substr(0, name.find('['));
    const std::size_t cut = name.find_last_of(".+");
    return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

}  // namespace plat
