#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Reflection.h"

// A plain record edited in scene data is one list item whose value holds its members as
// "name=value" words: <item ref="Tracks/Day" value="start=6 end=18 daley=30"/>.
namespace RecordText {

struct RecordWord {
    std::string name;
    std::string value;
};

// One member of a record: its name and how a word's value is read into it.
struct RecordMember {
    std::string_view name;
    std::function<bool(const RecordWord&, std::string&)> read;
};

// A member read the way a field of its type is read, references resolved in the item's document.
template <class F>
RecordMember member(std::string_view name, const eng::FieldInput& in, const eng::RefResolver& resolver,
                    F& field) {
    return {name, [&in, &resolver, &field](const RecordWord& word, std::string& error) {
                eng::FieldInput value;
                value.value = word.value;
                value.file = in.file;
                value.line = in.line;
                value.scope = in.scope;
                if (eng::FieldTraits<F>::parse(value, field, resolver, error)) {
                    return true;
                }
                error = word.name + ": " + error;
                return false;
            }};
}

// Reads every word of the item's value into its member; false, with the word named in `error`,
// for a word without "=", an unknown member of `record` or a value its member refuses.
bool read(const eng::FieldInput& in, std::string_view record, std::initializer_list<RecordMember> members,
          std::string& error);

// A record's references are its items, each naming its member: <item value="mainCanvas" ref="HUD"/>.
struct RefMember {
    std::string_view name;
    std::function<bool(const eng::FieldInput&, std::string&)> read;
};

template <class F>
RefMember ref(std::string_view name, const eng::RefResolver& resolver, F& field) {
    return {name, [&resolver, &field](const eng::FieldInput& item, std::string& error) {
                return eng::FieldTraits<F>::parse(item, field, resolver, error);
            }};
}

// Reads every item of the field into the reference member it names; false, with the item named in
// `error`, for an unknown member of `record` or a reference its member refuses.
bool readRefs(const eng::FieldInput& in, std::string_view record, std::initializer_list<RefMember> members,
              std::string& error);

// "name=value" for the formatted form.
template <class F>
std::string write(std::string_view name, const F& field) {
    return std::string(name) + "=" + eng::FieldTraits<F>::format(field);
}

}  // namespace RecordText
