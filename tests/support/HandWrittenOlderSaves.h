#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace test {

// Older slot files written out byte by byte from the record layout, in shapes that our own
// ObjectGraphBytes fixtures never take, so the reader is not only checked against its own writer.
// Integers are little-endian; texts carry a one-byte length here (all are shorter than 128).
namespace handwritten {

using namespace std::string_view_literals;

// clang-format off

// The statistics come by a reference written before them, as a second instance of a layout
// (ClassWithId) whose first instance is an unrelated "history" member; the play time sits in a
// property's backing field. The root's members come in their own order, with an unknown text
// member among them, and the library has a name of its own.
// Expected: play time 7260 (object 5), not 11 (object 4) nor the root's own 100; Deads 3.
inline constexpr std::string_view kStatisticsByReusedLayout =
    "\x00"                                    // serialization header
    "\x01\x00\x00\x00"                        //   root object 1
    "\xff\xff\xff\xff"                        //   header id -1
    "\x01\x00\x00\x00" "\x00\x00\x00\x00"     //   version 1.0
    "\x0c" "\x02\x00\x00\x00"                 // library 2
    "\x0b" "Saves.Older"                      //   its name
    "\x05" "\x01\x00\x00\x00"                 // class with members and types, object 1
    "\x08" "SaveLoad"                         //   class name
    "\x05\x00\x00\x00"                        //   five members
    "\x0f" "playerStatistic"
    "\x04" "note"
    "\x04" "time"
    "\x05" "Deads"
    "\x07" "history"
    "\x04" "\x01" "\x00" "\x00" "\x04"        //   class, string, primitive, primitive, class
    "\x13" "SavePlayerStatistic" "\x02\x00\x00\x00"
    "\x09"                                    //   time: Int64
    "\x08"                                    //   Deads: Int32
    "\x13" "SavePlayerStatistic" "\x02\x00\x00\x00"
    "\x02\x00\x00\x00"                        //   library 2
    "\x09" "\x05\x00\x00\x00"                 //   playerStatistic -> object 5 (later)
    "\x06" "\x03\x00\x00\x00" "\x05" "hello"  //   note: string object 3
    "\x64\x00\x00\x00\x00\x00\x00\x00"        //   time 100
    "\x03\x00\x00\x00"                        //   Deads 3
    "\x09" "\x04\x00\x00\x00"                 //   history -> object 4 (later)
    "\x05" "\x04\x00\x00\x00"                 // class with members and types, object 4
    "\x13" "SavePlayerStatistic"
    "\x02\x00\x00\x00"                        //   two members
    "\x15" "<time>k__BackingField"
    "\x05" "Kills"
    "\x00" "\x00" "\x09" "\x08"               //   primitive Int64, primitive Int32
    "\x02\x00\x00\x00"                        //   library 2
    "\x0b\x00\x00\x00\x00\x00\x00\x00"        //   time 11
    "\x00\x00\x00\x00"                        //   Kills 0
    "\x01" "\x05\x00\x00\x00" "\x04\x00\x00\x00"  // object 5 with the layout of object 4
    "\x5c\x1c\x00\x00\x00\x00\x00\x00"        //   time 7260
    "\x08\x00\x00\x00"                        //   Kills 8
    "\x0b"sv;                                 // message end

// A record from before statistics existed: a class record without member types (every value a
// typed primitive record or a null run), members in their own order, no playerStatistic member at
// all, a namespaced class name and a library record that no class uses.
// Expected: play time 5400 from `time`; Kills 4, DaysCount 6.
inline constexpr std::string_view kUntypedWithoutStatistics =
    "\x00" "\x01\x00\x00\x00" "\xff\xff\xff\xff" "\x01\x00\x00\x00" "\x00\x00\x00\x00"  // header, root 1
    "\x0c" "\x07\x00\x00\x00" "\x01" "x"      // library 7 "x"
    "\x0c" "\x09\x00\x00\x00" "\x00"          // library 9, an empty name, used by nothing
    "\x03" "\x01\x00\x00\x00"                 // class with members, object 1
    "\x14" "Saves.Older+SaveLoad"
    "\x05\x00\x00\x00"
    "\x05" "Kills"
    "\x07" "Weather"
    "\x09" "buildings"
    "\x04" "time"
    "\x09" "DaysCount"
    "\x07\x00\x00\x00"                        //   library 7
    "\x08" "\x08" "\x04\x00\x00\x00"          //   Kills: Int32 4
    "\x0d" "\x02"                             //   Weather, buildings: a run of two nulls
    "\x08" "\x09" "\x18\x15\x00\x00\x00\x00\x00\x00"  // time: Int64 5400
    "\x08" "\x08" "\x06\x00\x00\x00"          //   DaysCount: Int32 6
    "\x0b"sv;

// clang-format on

inline std::vector<std::uint8_t> bytes(std::string_view stream) {
    return {stream.begin(), stream.end()};
}

}  // namespace handwritten
}  // namespace test
