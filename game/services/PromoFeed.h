#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The content server's feeds of banners and other apps: a JSON object keyed by market name, each value an
// array of objects with text members. An element that is not an object, lacks one of the required members
// as non-empty text or has an optional one that is not text, is skipped with a warning naming it (the
// first few of a feed; then one line counts the rest, so a hostile feed cannot flood the log); a text
// that does not parse, whose root is not an object or whose market is not an array, gives nothing and
// one warning.
namespace PromoFeed {

using Element = std::map<std::string, std::string, std::less<>>;

struct Members {
    std::vector<std::string> required;
    // Empty text when absent.
    std::vector<std::string> optional;
    // A further check of a well-formed element: the reason it is refused, or empty text. Refused elements
    // count among the skipped.
    std::function<std::string(const Element&)> refuse;
};

// The elements of `market`'s array in feed order; `source` names the feed in the warnings. `usable`, when
// given, is set false for a text that is not such a feed (an empty text, or a feed without the market,
// is a usable feed of nothing).
std::vector<Element> Read(std::string_view text, std::string_view market, const Members& members,
                          std::string_view source, bool* usable = nullptr);

// How many skipped elements of one feed are named, one line each.
inline constexpr std::size_t kNamedSkips = 5;

// Percent-encodes everything but letters, digits and "-._~", so that a name taken from a feed stays one
// segment of the path it is put into.
std::string EscapeSegment(std::string_view name);

// `text` in double quotes for a log line, control characters written as \xHH, so that a feed's text
// cannot start a line of its own.
std::string Quoted(std::string_view text);

// Why a feed's link may not be opened (it is not an http or https link, or holds control characters), or
// empty text for a link the game may open.
std::string LinkFault(const std::string& link);

}  // namespace PromoFeed
