/*
 * Turns a field's text into a record: read splits one value into name=value words, while readRefs
 * takes a list of items whose values name references. Both look each entry up in the caller's
 * member table and hand it to that member's own reader. The first failure ends the parse with a
 * message in error, and members read before it are not undone.
 */
#include "game/core/RecordText.h"

#include <algorithm>
#include <sstream>

namespace RecordText {

namespace {
template <class Member>
std::string namesOf(std::initializer_list<Member> members) {
    std::string names;
    for (const Member& m : members) {
        names += (names.empty() ? "" : ", ") + std::string(m.name);
    }
    return names;
}
}  // namespace

bool read(const eng::FieldInput& in, std::string_view record, std::initializer_list<RecordMember> members,
          std::string& error) {
    std::istringstream words(in.value);
    std::string text;
    // Whitespace separates the words, so a value cannot contain a space; blank input reads nothing
    // and succeeds.
    while (words >> text) {
        // The first '=' splits the word: "a=b=c" gives name "a" and value "b=c", "a=" gives an
        // empty value, and "=b" is refused.
        const std::size_t eq = text.find('=');
        if (eq == std::string::npos || eq == 0) {
            error = "expected name=value, got \"" + text + "\"";
            return false;
        }
        const RecordWord word{text.substr(0, eq), text.substr(eq + 1)};
        auto it = std::find_if(members.begin(), members.end(),
                               [&](const RecordMember& m) { return m.name == word.name; });
        if (it == members.end()) {
            error = "unknown member \"" + word.name + "\" of a " + std::string(record) + " (" +
                    namesOf(members) + ")";
            return false;
        }
        if (!it->read(word, error)) {
            return false;
        }
    }
    return true;
}

bool readRefs(const eng::FieldInput& in, std::string_view record, std::initializer_list<RefMember> members,
              std::string& error) {
    for (const eng::FieldInput& item : in.items) {
        auto it = std::find_if(members.begin(), members.end(),
                               [&](const RefMember& m) { return m.name == item.value; });
        if (it == members.end()) {
            error = "unknown reference \"" + item.value + "\" of a " + std::string(record) + " (" +
                    namesOf(members) + ")";
            return false;
        }
        if (!it->read(item, error)) {
            error = item.value + ": " + error;
            return false;
        }
    }
    return true;
}

}  // namespace RecordText
