/*
 * Builds the bytes of a complete older save by chaining `ObjectGraphBytes` calls. The root record
 * declares its members, then their values follow in the same order, with larger objects given as
 * references to ids written further down. Nothing checks the stream as it is built, so a member
 * added, dropped or moved needs the same change in its values, and each new object needs an unused
 * id. Only the values in `OlderSaveFixture` vary; the rest is fixed.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ObjectGraphBytes.h"

namespace test {

// What a hand-built older slot file holds.
struct OlderSaveFixture {
    // Goes into the root record's class name only; the members stay the same whatever it is.
    std::string rootClass = "SaveLoad";
    std::int64_t time = 0;
    int deads = 0, kills = 0, builds = 0, daysCount = 0, craftItem = 0;
    std::optional<std::int64_t> statisticTime;  // none: the record has no statistics object
};

// An older slot file as the binary formatter writes one `SaveLoad`: the root with every member in
// declaration order and its types, nested objects as references written after it, a list with its
// padded item array, primitive arrays, enums as inline objects with `value__`, a reused class layout.
inline std::vector<std::uint8_t> olderSaveBytes(const OlderSaveFixture& f) {
    using B = ObjectGraphBytes;
    const std::string lib = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    // Closes both brackets of a generic argument: "List`1[[SavePlayerItems" plus this gives the
    // item type, its library and "]]".
    const std::string ofLib = ", " + lib + "]]";
    B b;
    // The root object is 1 and the library is 2, so object ids go on from 3. Each trailing `2` in
    // the class declarations below names this library.
    b.header(1).library(2, lib);
    b.classWithTypes(1, f.rootClass,
                     {B::sys("PlayerItems", "System.Collections.Generic.List`1[[SavePlayerItems" + ofLib),
                      B::primArray("fastItems", B::Int32), B::primArray("playerStats", B::Single),
                      B::prim("BagSize", B::Int32), B::prim("time", B::Int64), B::prim("Cycle", B::Int64),
                      B::cls("Weather", "SaveWeather", 2), B::prim("isFirst", B::Boolean),
                      B::prim("Deads", B::Int32), B::prim("Kills", B::Int32), B::prim("Builds", B::Int32),
                      B::prim("DaysCount", B::Int32), B::prim("CraftItem", B::Int32),
                      B::sys("questProgress", "System.Collections.Generic.List`1[[QuestProgress" + ofLib),
                      B::sys("despawnChest", "System.Collections.Generic.List`1[[ResourceDespawed" + ofLib),
                      B::sys("interactChest",
                             "System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib],[ChestInteract" + ofLib),
                      B::cls("buildings", "XmlSerializableDictionary`2[[System.Int32, mscorlib],[BuildingTemplate" + ofLib, 2),
                      B::cls("boxs", "XmlSerializableDictionary`2[[System.Int32, mscorlib],[DropBox" + ofLib, 2),
                      B::sys("chests", "System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib],[DropBox" + ofLib),
                      B::cls("playerPet", "SavePlayerPet", 2), B::cls("petCollection", "SavePlayerPetCollection", 2),
                      B::cls("gameDifficult", "SaveGameDifficult", 2),
                      B::cls("playerStatistic", "SavePlayerStatistic", 2)},
                     2);
    // Values from `PlayerItems` to `isFirst`: three references, `BagSize` 24, the two 64-bit
    // numbers, the weather reference and a flag.
    b.reference(3).reference(4).reference(5).i32(24).i64(f.time).i64(0x48d7a1b2c3d4e5f6).reference(6).boolean(false);
    b.i32(f.deads).i32(f.kills).i32(f.builds).i32(f.daysCount).i32(f.craftItem);
    // Six empty members, `questProgress` through `chests`.
    b.null().null().null().null().null().null();
    // The pet is object 7, `petCollection` is null and the difficulty is object 8.
    b.reference(7).null().reference(8);
    // This choice must match the later test of `statisticTime`: a reference to 9 needs object 9 in
    // the stream, and a null needs it left out.
    if (f.statisticTime) {
        b.reference(9);
    } else {
        b.null();
    }
    // PlayerItems: two stacks in an item array of four.
    b.u8(4).i32(3).text("System.Collections.Generic.List`1[[SavePlayerItems" + ofLib).i32(3)
        .text("_items").text("_size").text("_version").u8(B::Class).u8(B::Primitive).u8(B::Primitive)
        .text("SavePlayerItems[]").i32(2).u8(B::Int32).u8(B::Int32);
    // `_items` points to array 10, `_size` is 2 and `_version` is 2. The array itself has four
    // places, so its length is not the item count.
    b.reference(10).i32(2).i32(2);
    b.primitiveArray(4, 3, B::Int32).i32(101).i32(-1).i32(7);
    b.primitiveArray(5, 2, B::Single).f32(100.0f).f32(0.5f);
    b.classWithTypes(6, "SaveWeather",
                     {B::cls("Clouds", "CloudCover", 2), B::cls("Weather", "WeatherKind", 2), B::prim("timer", B::Single),
                      B::prim("isRainNow", B::Boolean), B::prim("changeWeather", B::Boolean),
                      B::prim("countWeather", B::Int32), B::prim("rainRangeIntensity", B::Single),
                      B::prim("rainintensity", B::Single), B::prim("rainFogRange", B::Single)},
                     2);
    // The value of `Clouds` is a whole class record placed where the member's value belongs,
    // followed by its `value__` of 2. `WeatherKind` comes next in the same way, and only then the
    // plain members from `timer` on.
    b.classWithTypes(11, "CloudCover", {B::prim("value__", B::Int32)}, 2).i32(2);
    b.classWithTypes(12, "WeatherKind", {B::prim("value__", B::Int32)}, 2).i32(1);
    b.f32(30.0f).boolean(true).boolean(false).i32(3).f32(0.25f).f32(0.75f).f32(120.0f);
    b.classWithTypes(7, "SavePlayerPet", {B::prim("id", B::Int32), B::str("name"), B::cls("type", "PetType", 2)}, 2);
    // The pet's `id`, its name as string record 13, and its type as an inline enum of value 0.
    b.i32(1007).string(13, "Guard").classWithTypes(14, "PetType", {B::prim("value__", B::Int32)}, 2).i32(0);
    b.classWithTypes(8, "SaveGameDifficult", {B::cls("difficult", "Difficult", 2)}, 2);
    b.classWithTypes(15, "Difficult", {B::prim("value__", B::Int32)}, 2).i32(1);
    if (f.statisticTime) {
        b.classWithTypes(9, "SavePlayerStatistic",
                         {B::prim("time", B::Int64), B::prim("daysCount", B::Int32), B::prim("Deads", B::Int32),
                          B::prim("Kills", B::Int32), B::prim("Builds", B::Int32), B::prim("CraftItem", B::Int32),
                          B::prim("GetDamage", B::Single), B::prim("ShootCount", B::Int32),
                          B::cls("Difficult", "GameDifficult", 2), B::obj("KillsDict")},
                         2);
        // Apart from the time, these numbers are fixed and do not follow `deads`, `kills` or the
        // other fixture fields. The two nulls are `Difficult` and `KillsDict`.
        b.i64(*f.statisticTime).i32(4).i32(2).i32(9).i32(5).i32(12).f32(3.5f).i32(40).null().null();
    }
    // The array announces four elements, and the records after it must fill exactly four: objects
    // 16 and 17, then a run of two nulls.
    b.classArray(10, 4, "SavePlayerItems", 2);
    b.classWithTypes(16, "SavePlayerItems",
                     {B::prim("id", B::Int32), B::prim("objectId", B::Int32), B::prim("count", B::Int32),
                      B::prim("durability", B::Single), B::prim("isEquip", B::Boolean)},
                     2);
    // First stack: `id` 12, `objectId` 5001, `count` 3, full durability, equipped.
    b.i32(12).i32(5001).i32(3).f32(1.0f).boolean(true);
    // Object 17 borrows the layout of object 16, so only its values are written, in the order
    // declared there.
    b.classWithId(17, 16).i32(40).i32(5002).i32(1).f32(0.5f).boolean(false);
    b.nulls(2);
    b.end();
    return b.bytes;
}

}  // namespace test
