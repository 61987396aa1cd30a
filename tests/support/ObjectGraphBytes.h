#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/binary/GraphBytes.h"

namespace test {

// Writes a binary object-graph stream record by record, byte for byte, in the binary formatter's
// layout, so tests and fuzz seeds build their fixtures from the layout itself. Nothing is checked:
// a test can write any broken stream it wants.
class ObjectGraphBytes {
public:
    // Binary types of members and array elements.
    enum Type : std::uint8_t { Primitive = 0, String = 1, Object = 2, SystemClass = 3, Class = 4, PrimitiveArray = 7 };
    // Primitive kinds.
    enum Prim : std::uint8_t { Boolean = 1, Char = 3, Double = 6, Int32 = 8, Int64 = 9, Single = 11, Null = 17 };

    // A member as its class record declares it.
    struct Declared {
        std::string name;
        Type type = Object;
        Prim prim = Int32;       // Primitive, PrimitiveArray
        std::string typeName;    // SystemClass, Class
        std::int32_t library = 0;  // Class
    };
    static Declared prim(std::string name, Prim p) { return {std::move(name), Primitive, p, {}, 0}; }
    static Declared primArray(std::string name, Prim p) { return {std::move(name), PrimitiveArray, p, {}, 0}; }
    static Declared str(std::string name) { return {std::move(name), String, Int32, {}, 0}; }
    static Declared obj(std::string name) { return {std::move(name), Object, Int32, {}, 0}; }
    static Declared sys(std::string name, std::string type) { return {std::move(name), SystemClass, Int32, std::move(type), 0}; }
    static Declared cls(std::string name, std::string type, std::int32_t library) {
        return {std::move(name), Class, Int32, std::move(type), library};
    }

    ObjectGraphBytes& header(std::int32_t rootId, std::int32_t major = 1, std::int32_t minor = 0) {
        return u8(0).i32(rootId).i32(-1).i32(major).i32(minor);
    }
    ObjectGraphBytes& library(std::int32_t id, std::string_view name) { return u8(12).i32(id).text(name); }
    ObjectGraphBytes& end() { return u8(11); }

    // A class record with member names and types (5); its member values follow.
    ObjectGraphBytes& classWithTypes(std::int32_t id, std::string_view name, const std::vector<Declared>& members,
                                     std::int32_t library) {
        u8(5).i32(id).text(name).i32(static_cast<std::int32_t>(members.size()));
        for (const auto& m : members) {
            text(m.name);
        }
        for (const auto& m : members) {
            u8(m.type);
        }
        for (const auto& m : members) {
            switch (m.type) {
            case Primitive:
            case PrimitiveArray: u8(m.prim); break;
            case SystemClass: text(m.typeName); break;
            case Class: text(m.typeName).i32(m.library); break;
            default: break;
            }
        }
        return i32(library);
    }
    // A system class record without types (2): every member value is a record.
    ObjectGraphBytes& systemClass(std::int32_t id, std::string_view name, const std::vector<std::string>& members) {
        u8(2).i32(id).text(name).i32(static_cast<std::int32_t>(members.size()));
        for (const auto& m : members) {
            text(m);
        }
        return *this;
    }
    // Another instance of an earlier class record's layout (1).
    ObjectGraphBytes& classWithId(std::int32_t id, std::int32_t layoutOf) { return u8(1).i32(id).i32(layoutOf); }

    ObjectGraphBytes& string(std::int32_t id, std::string_view value) { return u8(6).i32(id).text(value); }
    ObjectGraphBytes& reference(std::int32_t id) { return u8(9).i32(id); }
    ObjectGraphBytes& null() { return u8(10); }
    ObjectGraphBytes& nulls(std::uint8_t count) { return u8(13).u8(count); }
    ObjectGraphBytes& manyNulls(std::int32_t count) { return u8(14).i32(count); }
    ObjectGraphBytes& typedInt32(std::int32_t v) { return u8(8).u8(Int32).i32(v); }
    // Primitive arrays (15) and object arrays (16) of one dimension; the elements follow.
    ObjectGraphBytes& primitiveArray(std::int32_t id, std::int32_t length, Prim p) { return u8(15).i32(id).i32(length).u8(p); }
    ObjectGraphBytes& objectArray(std::int32_t id, std::int32_t length) { return u8(16).i32(id).i32(length); }
    // A one-dimensional array of class instances (7), as lists keep their items.
    ObjectGraphBytes& classArray(std::int32_t id, std::int32_t length, std::string_view type, std::int32_t library) {
        return u8(7).i32(id).u8(0).i32(1).i32(length).u8(Class).text(type).i32(library);
    }

    ObjectGraphBytes& u8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    ObjectGraphBytes& boolean(bool v) { return u8(v ? 1 : 0); }
    ObjectGraphBytes& i32(std::int32_t v) { return put(v); }
    ObjectGraphBytes& i64(std::int64_t v) { return put(v); }
    ObjectGraphBytes& f32(float v) { return put(v); }
    // A string with its 7-bit length prefix.
    ObjectGraphBytes& text(std::string_view s) {
        plat::appendGraphText(bytes, s);
        return *this;
    }

    std::vector<std::uint8_t> bytes;

private:
    template <typename T>
    ObjectGraphBytes& put(T v) {
        plat::appendLittleEndian(bytes, v);
        return *this;
    }
};

}  // namespace test
