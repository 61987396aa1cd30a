/*
 * Turns the text of a playthrough script into a list of typed steps, or refuses the whole text at
 * the first bad line with a message giving the source and line number. Reading a file only loads
 * its bytes and hands them to the parser, which takes one line at a time: split it into words,
 * match the leading words against a table of step names, check how many arguments follow, then
 * check the arguments themselves. That last check also converts numbers, flags and some names into
 * the step's own fields, while the words stay in its argument list. The table and the limits are
 * constant, so parsing keeps no state between calls. Component, field and method names are looked
 * up in the type registry, so those types must be registered before a script that names them is
 * parsed.
 */
#include "app/StepFile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/core/Reflection.h"
#include "engine/input/KeyboardMapping.h"
#include "game/animals/NPCColorEnum.h"
#include "game/animals/PlayerPetType.h"
#include "game/core/Currency.h"
#include "game/player/StatEnum.h"
#include "game/world/CloudCover.h"
#include "game/world/WeatherKind.h"
#include "platform/services/LocalStoreService.h"
#include "platform/text/DateTime.h"

namespace {

// Words split on blanks; "double quotes" keep blanks (paths and texts may hold them), and inside them
// a backslash escapes a quote or a backslash. A # outside quotes starts a comment.
bool splitWords(std::string_view line, std::vector<std::string>& words, std::string& error) {
    // The index moves past every character it has dealt with, so each pass of the outer loop
    // starts at a blank, a comment or the first character of a word.
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // The carriage return counts as a blank because lines are cut at the newline alone: in a
        // file with CRLF endings it would otherwise stick to the last word, and "true" would no
        // longer match.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Tested only where a word would begin, so a # inside a bare word belongs to it: Item#2 is
        // one word, while "Item #2" gives Item and a comment. Words collected before the comment
        // are kept.
        if (c == '#') {
            return true;
        }
        std::string word;
        // A quote opens a quoted word only at the word's start; further along in a bare word it is
        // an ordinary character. An empty pair of quotes still adds an empty word, which is how a
        // step can be given an empty text.
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // Other backslashes are kept as they are, so a path such as "shots\one.png" needs
                // no doubling. The bounds test comes first because the backslash may be the last
                // character of the line.
                if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                    continue;
                }
                word += d;
            }
            // Reached at the end of the line as well, since a quoted word cannot run on to the
            // next line.
            if (!closed) {
                error = "a quote is not closed";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                word += line[i++];
            }
        }
        words.push_back(std::move(word));
    }
    return true;
}

// One row of the step table: how a step is written and how many arguments it takes. The usage text
// is shown in error messages and is not parsed, so the counts must be kept in agreement with it by
// hand.
struct Form {
    const char* words;  // the leading words that name the step
    ScriptedStepKind kind;
    const char* usage;  // the arguments that follow
    std::size_t argCount;
    std::size_t optionalArgs = 0;  // how many may follow the required ones
};

// Longer names first, so that "expect text" is not taken for an unknown "expect".
const Form kForms[] = {
    {"wait frames", ScriptedStepKind::WaitFrames, "N", 1},
    {"wait seconds", ScriptedStepKind::WaitSeconds, "S", 1},
    {"wait services", ScriptedStepKind::WaitServices, "", 0},
    {"tap world", ScriptedStepKind::TapWorld, "PATH", 1},
    {"tap", ScriptedStepKind::Tap, "PATH", 1},
    {"click", ScriptedStepKind::Click, "X Y", 2},
    {"press", ScriptedStepKind::Press, "X Y", 2},
    {"hold key", ScriptedStepKind::HoldKey, "NAME", 1},
    {"release key", ScriptedStepKind::ReleaseKey, "NAME", 1},
    {"hold", ScriptedStepKind::Hold, "PATH", 1},
    {"release", ScriptedStepKind::Release, "", 0},
    {"move", ScriptedStepKind::Move, "DX DY", 2},
    {"axis", ScriptedStepKind::SetAxis, "NAME VALUE", 2},
    {"expect text", ScriptedStepKind::ExpectText, "PATH TEXT", 2},
    {"expect active", ScriptedStepKind::ExpectActive, "PATH true|false", 2},
    {"expect interactable", ScriptedStepKind::ExpectInteractable, "PATH true|false", 2},
    {"expect sprite", ScriptedStepKind::ExpectSprite, "PATH NAME", 2},
    {"expect paused", ScriptedStepKind::ExpectPaused, "true|false", 1},
    {"expect analytics", ScriptedStepKind::ExpectAnalytics, "CATEGORY ACTION LABEL", 3},
    {"expect sale", ScriptedStepKind::ExpectSale,
     "group_discount|group_bonus|category_discount|category_bonus|sale|none", 1},
    {"expect field", ScriptedStepKind::ExpectField, "PATH COMPONENT FIELD VALUE", 4},
    {"expect axis", ScriptedStepKind::ExpectAxis, "NAME VALUE", 2},
    {"expect scene", ScriptedStepKind::ExpectScene, "NAME true|false", 2},
    {"call", ScriptedStepKind::Call, "PATH COMPONENT METHOD [ARGUMENT]", 3, 1},
    {"screenshot", ScriptedStepKind::Screenshot, "FILE", 1},
    {"key", ScriptedStepKind::Key, "NAME", 1},
    {"expect key", ScriptedStepKind::ExpectKey, "NAME true|false", 2},
    {"expect drawn", ScriptedStepKind::ExpectDrawn, "PATH", 1},
    {"expect position", ScriptedStepKind::ExpectPosition, "PATH X Y Z TOLERANCE", 5},
    {"expect height", ScriptedStepKind::ExpectHeight, "PATH Y TOLERANCE", 3},
    {"expect stat", ScriptedStepKind::ExpectStat, "NAME VALUE TOLERANCE", 3},
    {"place", ScriptedStepKind::Place, "PATH X Y Z", 4},
    {"give", ScriptedStepKind::Give, "NAME COUNT", 2},
    {"wallet", ScriptedStepKind::Wallet, "CURRENCY AMOUNT", 2},
    {"drop", ScriptedStepKind::Drop, "NAME", 1},
    {"take bag", ScriptedStepKind::TakeBag, "ID [NAME]", 1, 1},
    {"expect bags", ScriptedStepKind::ExpectBags, "COUNT", 1},
    {"expect bag", ScriptedStepKind::ExpectBag, "ID NAME COUNT|COUNT+", 3},
    {"expect days", ScriptedStepKind::ExpectDays, "N", 1},
    {"weather", ScriptedStepKind::Weather, "KIND CLOUDS true|false", 3},
    {"equip", ScriptedStepKind::Equip, "ITEM", 1},
    {"expect item", ScriptedStepKind::ExpectItem, "ITEM N|N+", 2},
    {"expect equipped", ScriptedStepKind::ExpectEquipped, "ITEM true|false", 2},
    {"expect worn", ScriptedStepKind::ExpectWorn, "ITEM true|false", 2},
    {"expect resource", ScriptedStepKind::ExpectResource, "ID alive|gone", 2},
    {"expect despawned", ScriptedStepKind::ExpectDespawned, "ID true|false", 2},
    {"spawn", ScriptedStepKind::Spawn, "TEMPLATE X Y Z", 4},
    {"expect sounds", ScriptedStepKind::ExpectSounds, "PATH N|N+", 2},
    {"expect children", ScriptedStepKind::ExpectChildren, "PATH COUNT", 2},
    {"aim world", ScriptedStepKind::AimWorld, "PATH [FROM]", 1, 1},
    {"aim", ScriptedStepKind::Aim, "X Y Z", 3},
    {"expect building", ScriptedStepKind::ExpectBuilding, "ITEM COUNT", 2},
    {"expect piece", ScriptedStepKind::ExpectPiece, "ID ITEM X Y Z TOLERANCE", 6},
    {"network time", ScriptedStepKind::NetworkTime, "YYYY-MM-DDTHH:MM:SS", 1},
    {"seed", ScriptedStepKind::Seed, "N", 1},
    {"quest time", ScriptedStepKind::QuestTime, "S", 1},
    {"expect quest", ScriptedStepKind::ExpectQuest, "NAME started|completed|failed|claimed|none", 2},
    {"expect quests", ScriptedStepKind::ExpectQuests, "COUNT STATE NAME [NAME ...]", 3, 15},
    {"claim quest", ScriptedStepKind::ClaimQuest, "NAME", 1},
    {"buy quest time", ScriptedStepKind::BuyQuestTime, "NAME", 1},
    {"repeat quest", ScriptedStepKind::RepeatQuest, "NAME", 1},
    {"skip quest", ScriptedStepKind::SkipQuest, "NAME ACTION", 2},
    {"expect wallet", ScriptedStepKind::ExpectWallet, "CURRENCY AMOUNT", 2},
    {"kill", ScriptedStepKind::Kill, "", 0},
    {"expect creature", ScriptedStepKind::ExpectCreature, "UID alive|dying|gone|hidden, or UID hp N", 2, 1},
    {"expect distance", ScriptedStepKind::ExpectDistance, "PATH PATH2 MIN MAX", 4},
    {"play time", ScriptedStepKind::PlayTime, "S", 1},
    {"expect pet timer", ScriptedStepKind::ExpectPetTimer, "SPECIES S TOLERANCE, or SPECIES none", 2, 1},
    {"expect pet", ScriptedStepKind::ExpectPet, "SPECIES|none, or hp V TOLERANCE, or command KIND", 1, 2},
    {"expect riding", ScriptedStepKind::ExpectRiding, "true|false", 1},
    {"expect tamed", ScriptedStepKind::ExpectTamed, "SPECIES alive|dead|none", 2},
    {"expect colour", ScriptedStepKind::ExpectColour, "SPECIES COLOUR true|false", 3},
    {"expect purchase", ScriptedStepKind::ExpectPurchase, "ENTRY available|cooling", 2},
    {"pet", ScriptedStepKind::PetRow, "SPECIES", 1},
    {"store next", ScriptedStepKind::StoreNext,
     "purchased|cancelled|failed|deferred-purchased|deferred-cancelled", 1},
    {"store repeat", ScriptedStepKind::StoreRepeat, "", 0},
    {"store buy", ScriptedStepKind::StoreBuy, "PRODUCT", 1},
    {"expect receipt", ScriptedStepKind::ExpectReceipt, "PRODUCT issued|waiting|none", 2},
    {"expect reward", ScriptedStepKind::ExpectReward, "NAME N|none, or none", 1, 1},
    {"claim reward", ScriptedStepKind::ClaimReward, "", 0},
    {"sale", ScriptedStepKind::SetSale, "NAME|none", 1},
    {"expect offer", ScriptedStepKind::ExpectOffer, "NAME presented|bought|none", 2},
    {"expect offers", ScriptedStepKind::ExpectOffers, "N", 1},
    {"device time", ScriptedStepKind::DeviceTime, "YYYY-MM-DDTHH:MM:SS", 1},
    {"expect pref", ScriptedStepKind::ExpectPref, "KEY VALUE|none", 2},
    {"expect url", ScriptedStepKind::ExpectUrl, "URL|none", 1},
    {"type", ScriptedStepKind::TypeText, "TEXT", 1},
};

// Counts the words of a step name by its blanks: "expect pet timer" has two, so three words. This
// holds as long as the names in the table have single blanks between words and none at the ends.
std::size_t nameLength(std::string_view words) {
    return static_cast<std::size_t>(std::count(words.begin(), words.end(), ' ')) + 1;
}

// Finds the row whose name equals the first words of the line, joined by single blanks, so extra
// blanks in the script do not matter. The first match wins, which is why the table's order counts:
// "hold key Space" must meet "hold key" before "hold", or "key" would be taken for a path. Null
// when no row matches.
const Form* formOf(const std::vector<std::string>& words) {
    for (const Form& form : kForms) {
        const std::size_t n = nameLength(form.words);
        // Without this a short line would be read past its end: "tap" alone is compared with
        // one-word names only.
        if (words.size() < n) {
            continue;
        }
        std::string name = words[0];
        for (std::size_t i = 1; i < n; ++i) {
            name += " " + words[i];
        }
        if (name == form.words) {
            return &form;
        }
    }
    return nullptr;
}

// Names the steps that begin with the same word ("wait 10" lists both waits).
std::string unknownStep(const std::vector<std::string>& words) {
    // Needs at least one word, which the parser ensures by skipping empty lines first. When a
    // table name has no blank, the search finds none and the whole name is compared.
    std::string known;
    for (const Form& form : kForms) {
        const std::string_view name = form.words;
        if (name.substr(0, name.find(' ')) == words[0]) {
            known +=
                (known.empty() ? "" : ", ") + std::string(name) + (form.argCount ? " " : "") + form.usage;
        }
    }
    // Quotes at most two words of the line, enough to show "expect txt" without repeating long
    // arguments.
    const std::string written = words.size() > 1 ? words[0] + " " + words[1] : words[0];
    return "unknown step \"" + written + "\"" + (known.empty() ? "" : " (known: " + known + ")");
}

// Waits are bounded so that their frame counts stay exact in a double and a long (the most is over
// eleven days of play).
constexpr double kMostSeconds = 1e6;
// Well inside a 32-bit long, and equal to a million seconds at 30 frames a second. The error
// message for "wait frames" spells the number out, so the two must change together.
constexpr long kMostFrames = 30'000'000;

// Infinity and NaN are refused here so that the callers' range checks can be plain comparisons:
// NaN is neither below 0 nor above a limit and would slip through them. After a false result the
// output must not be used, as it may hold the value that was refused.
bool readFinite(const std::string& text, double& out) {
    return eng::detail::parseNumber(text, out) && std::isfinite(out);
}

// Whether an enumeration has a member of that name, kept in `out` when it has.
template <class E>
bool memberByName(std::string_view name, E& out) {
    // A linear, case-sensitive search. The output is left untouched when nothing matches.
    for (const auto& entry : eng::EnumNames<E>::entries) {
        if (entry.first == name) {
            out = entry.second;
            return true;
        }
    }
    return false;
}

// "N+" expects at least N (drops are rolled): the number without its plus, `atLeast` set.
std::string withoutAtLeast(std::string written, bool& atLeast) {
    // A lone "+" is left as it is, so that the number parser gets to judge it rather than an empty
    // text. "3+" becomes "3" with the flag set; "3" stays "3" with the flag cleared, so the flag
    // is written in both cases.
    atLeast = written.size() > 1 && written.back() == '+';
    if (atLeast) {
        written.pop_back();
    }
    return written;
}

// The wallet's own currencies; `error` names them when `name` is none of them.
bool walletCurrency(const std::string& name, Currency& currency, std::string& error) {
    // The enumeration has members the wallet does not hold, so a known name is not enough. A
    // member added to the enumeration is accepted here until it is excluded too, and the message
    // lists the accepted names by hand. The output may already be set when a currency is refused.
    if (!memberByName(name, currency) || currency == Currency::REAL || currency == Currency::ADS ||
        currency == Currency::SNUCK) {
        error = "the wallet holds GOLD, SAPPHIRE and ANCILLARY, not \"" + name + "\"";
        return false;
    }
    return true;
}

// Shared by the steps for one quest and for several, so both accept the same five words. The state
// is not converted: it stays as text in the step's arguments.
bool questState(const std::string& state) {
    for (const char* known : {"started", "completed", "failed", "claimed", "none"}) {
        if (state == known) {
            return true;
        }
    }
    return false;
}

// "UID STATE" or "UID hp N": the unique id in `number`, the hit points in `numbers`.
bool checkCreature(ScriptedStep& step, std::string& error) {
    // "expect creature 12 alive" gives number 12 and leaves the numbers list empty; "expect
    // creature 12 hp 40" gives number 12 and the list {40}. The parser has already limited the
    // arguments to two or three.
    const auto& a = step.args;
    long id = 0;
    // The limit keeps the id within an int even where long is 64 bits wide. The same limit is used
    // for the other ids and counts below that stop at INT_MAX.
    if (!eng::detail::parseInteger(a[0], id) || id < 0 || id > INT_MAX) {
        error = "expect creature needs a unique id, a whole number from 0, not \"" + a[0] + "\"";
        return false;
    }
    step.number = static_cast<double>(id);
    // The form is chosen by the number of arguments, not by the word "hp". An "hp" without its
    // number therefore falls through to the state words and is refused there.
    if (a.size() == 3) {
        long hp = 0;
        if (a[1] != "hp" || !eng::detail::parseInteger(a[2], hp) || hp < 0 || hp > INT_MAX) {
            error = "expected \"expect creature UID hp N\" with N a whole number from 0, not \"" + a[1] +
                    " " + a[2] + "\"";
            return false;
        }
        step.numbers.push_back(static_cast<double>(hp));
        return true;
    }
    for (const char* known : {"alive", "dying", "gone", "hidden"}) {
        if (a[1] == known) {
            return true;
        }
    }
    error = "a creature is alive, dying, gone or hidden, not \"" + a[1] + "\"";
    return false;
}

// "SPECIES", "none", "hp V TOLERANCE" or "command KIND".
bool checkPet(ScriptedStep& step, std::string& error) {
    // The first word picks the form, so "hp" and "command" are tested before it can be read as a
    // species. Between one and three arguments may arrive here, hence each form checks its own
    // count.
    const auto& a = step.args;
    if (a[0] == "hp") {
        // Takes whatever follows "hp" and leaves the count to the check after the loop: "hp 50 5"
        // gives the list {50, 5}, while "hp" or "hp 50" ends with fewer than two numbers and is
        // refused.
        for (std::size_t i = 1; i < a.size(); ++i) {
            double v = 0;
            if (!readFinite(a[i], v) || v < 0) {
                error = "expect pet hp needs hit points and a tolerance, finite numbers from 0, not \"" +
                        a[i] + "\"";
                return false;
            }
            step.numbers.push_back(v);
        }
        if (step.numbers.size() != 2) {
            error = "expected \"expect pet hp V TOLERANCE\"";
            return false;
        }
        return true;
    }
    if (a[0] == "command") {
        PlayerPetType kind{};
        // The count is tested before the second word is read, since "command" may stand alone. The
        // kind is kept as its enumeration value in the step's number.
        if (a.size() != 2 || !memberByName(a[1], kind)) {
            error = "expect pet command needs AGGRESSIVE, INDIFFERENT or GUARD";
            return false;
        }
        step.number = static_cast<double>(kind);
        return true;
    }
    // Any single word passes as a species: it is not compared with a list here, so a misspelt one
    // is not caught while parsing.
    if (a.size() != 1) {
        error = "expected \"expect pet SPECIES\" or \"expect pet none\"";
        return false;
    }
    return true;
}

// Only tells whether the name exists. The value found is dropped, and the stat stays in the step
// as its written name.
bool statByName(std::string_view name) {
    StatEnum stat{};
    return memberByName(name, stat);
}

// The checks that need no running game: numbers, flags, component and field names.
bool checkArguments(ScriptedStep& step, std::string& error) {
    // Refers to the step's own words, whose count the parser has checked against the table. That
    // check is what makes the fixed indexes below valid, so a case that reads a[2] needs a row
    // with at least three required arguments or a size test of its own. On failure the step may be
    // half filled; the parser then discards it.
    const auto& a = step.args;
    switch (step.kind) {
        case ScriptedStepKind::WaitFrames: {
            long frames = 0;
            // The lower bound is 1, so a wait of no frames is an error rather than a step that
            // does nothing.
            if (!eng::detail::parseInteger(a[0], frames) || frames < 1 || frames > kMostFrames) {
                error = "wait frames needs a whole number of frames from 1 to 30000000, not \"" + a[0] + "\"";
                return false;
            }
            step.number = static_cast<double>(frames);
            return true;
        }
        case ScriptedStepKind::WaitSeconds:
            // Parsed straight into the step. Fractions are allowed, 0.5 for instance, but 0 is
            // not.
            if (!readFinite(a[0], step.number) || step.number <= 0 || step.number > kMostSeconds) {
                error = "wait seconds needs a number of seconds above 0 and at most 1000000, not \"" + a[0] +
                        "\"";
                return false;
            }
            return true;
        case ScriptedStepKind::SetAxis:
        case ScriptedStepKind::ExpectAxis:
            // Only the value is checked. The axis name may be any word, and the value has no range
            // beyond being finite.
            if (!readFinite(a[1], step.number)) {
                error = "an axis value is a finite number, not \"" + a[1] + "\"";
                return false;
            }
            return true;
        case ScriptedStepKind::ExpectPaused:
            if (!eng::detail::parseBool(a[0], step.flag)) {
                error = "expect paused needs true or false, not \"" + a[0] + "\"";
                return false;
            }
            return true;
        case ScriptedStepKind::ExpectInteractable:
            if (!eng::detail::parseBool(a[1], step.flag)) {
                error = "expect interactable needs true or false, not \"" + a[1] + "\"";
                return false;
            }
            return true;
        case ScriptedStepKind::ExpectActive:
        case ScriptedStepKind::ExpectScene:
        case ScriptedStepKind::ExpectEquipped:
        case ScriptedStepKind::ExpectWorn:
            // These four share one shape, a name followed by true or false, and differ only in the
            // words of the error. The name itself is not checked here.
            if (!eng::detail::parseBool(a[1], step.flag)) {
                error = std::string(step.kind == ScriptedStepKind::ExpectScene      ? "expect scene"
                                    : step.kind == ScriptedStepKind::ExpectActive   ? "expect active"
                                    : step.kind == ScriptedStepKind::ExpectEquipped ? "expect equipped"
                                                                                    : "expect worn") +
                        " needs true or false, not \"" + a[1] + "\"";
                return false;
            }
            return true;
        case ScriptedStepKind::ExpectItem:
        case ScriptedStepKind::ExpectSounds: {
            // "N+" expects at least N: drops are rolled, and steps come as the cadence falls.
            const std::string written = withoutAtLeast(a[1], step.flag);
            long count = 0;
            // "expect item wood 5+" arrives here as "5" with the flag set, giving number 5 and
            // meaning five or more; without the plus the flag is clear and the count is exact.
            if (!eng::detail::parseInteger(written, count) || count < 0 || count > INT_MAX) {
                const bool item = step.kind == ScriptedStepKind::ExpectItem;
                error = std::string(item ? "expect item needs a whole number of items"
                                         : "expect sounds needs a whole number of sounds") +
                        " from 0, or N+, not \"" + a[1] + "\"";
                return false;
            }
            step.number = static_cast<double>(count);
            return true;
        }
        case ScriptedStepKind::ExpectPosition:
        case ScriptedStepKind::ExpectHeight:
        case ScriptedStepKind::ExpectStat: {
            // The three kinds share one layout: a path or stat name first, then numbers, the last
            // of them a tolerance. "expect height PATH 2 0.5" gives the list {2, 0.5}, and a
            // position gives x, y, z and tolerance in that order.
            const bool stat = step.kind == ScriptedStepKind::ExpectStat;
            const char* what = stat                                          ? "expect stat"
                               : step.kind == ScriptedStepKind::ExpectHeight ? "expect height"
                                                                             : "expect position";
            for (std::size_t i = 1; i < a.size(); ++i) {
                double v = 0;
                if (!readFinite(a[i], v)) {
                    error = std::string(what) + " needs finite numbers, not \"" + a[i] + "\"";
                    return false;
                }
                step.numbers.push_back(v);
            }
            // The table asks for at least two numbers in each of these steps, so the list has a
            // last element. Only the tolerance must not be negative; coordinates may be.
            if (step.numbers.back() < 0) {
                error = "a tolerance is not below 0, not \"" + a.back() + "\"";
                return false;
            }
            // Checked after the numbers, so a line with both a bad number and an unknown stat
            // reports the number.
            if (stat && !statByName(a[0])) {
                error = "there is no stat named \"" + a[0] + "\" (names as in HP, FOOD, OXYGEN, MAX_OXYGEN)";
                return false;
            }
            return true;
        }
        case ScriptedStepKind::Aim:
            // All the arguments are coordinates here, with no leading name to skip, and negative
            // ones are allowed.
            for (const std::string& word : a) {
                double v = 0;
                if (!readFinite(word, v)) {
                    error = "aim needs finite numbers, not \"" + word + "\"";
                    return false;
                }
                step.numbers.push_back(v);
            }
            return true;
        case ScriptedStepKind::ExpectBuilding: {
            long count = 0;
            // Only the count is checked; the item's name is left as written.
            if (!eng::detail::parseInteger(a[1], count) || count < 0 || count > 1'000'000) {
                error =
                    "expect building needs a whole number of pieces from 0 to 1000000, not \"" + a[1] + "\"";
                return false;
            }
            step.number = static_cast<double>(count);
            return true;
        }
        case ScriptedStepKind::ExpectPiece: {
            long id = 0;
            if (!eng::detail::parseInteger(a[0], id) || id < 1 || id > INT_MAX) {
                error = "expect piece needs a building id, a whole number from 1, not \"" + a[0] + "\"";
                return false;
            }
            // The id goes into the step's number and the item name stays in the arguments. The
            // loop starts at the third argument for that reason, so the list holds just x, y, z
            // and tolerance.
            step.number = static_cast<double>(id);
            for (std::size_t i = 2; i < a.size(); ++i) {
                double v = 0;
                if (!readFinite(a[i], v)) {
                    error = "expect piece needs finite numbers, not \"" + a[i] + "\"";
                    return false;
                }
                step.numbers.push_back(v);
            }
            if (step.numbers.back() < 0) {
                error = "a tolerance is not below 0, not \"" + a.back() + "\"";
                return false;
            }
            return true;
        }
        case ScriptedStepKind::Click:
        case ScriptedStepKind::Press:
            for (const std::string& word : a) {
                double v = 0;
                // Pixels below 0 are refused, but there is no upper limit, as the size of the
                // window is not known while parsing.
                if (!readFinite(word, v) || v < 0) {
                    error = std::string(step.kind == ScriptedStepKind::Click ? "click" : "press") +
                            " needs window pixels, finite numbers from 0, not \"" + word + "\"";
                    return false;
                }
                step.numbers.push_back(v);
            }
            return true;
        case ScriptedStepKind::Move:
        case ScriptedStepKind::Place:
        case ScriptedStepKind::Spawn: {
            const bool move = step.kind == ScriptedStepKind::Move;
            // A move has only its two distances, so it starts at the first argument; the other two
            // begin with a path or template name, which is skipped. "move 10 -5" gives {10, -5},
            // and "place PATH 1 2 3" gives {1, 2, 3}.
            for (std::size_t i = move ? 0 : 1; i < a.size(); ++i) {
                double v = 0;
                if (!readFinite(a[i], v)) {
                    const char* what = move                                   ? "move"
                                       : step.kind == ScriptedStepKind::Place ? "place"
                                                                              : "spawn";
                    error = std::string(what) + " needs finite numbers, not \"" + a[i] + "\"";
                    return false;
                }
                step.numbers.push_back(v);
            }
            return true;
        }
        case ScriptedStepKind::Key:
        case ScriptedStepKind::HoldKey:
        case ScriptedStepKind::ReleaseKey:
        case ScriptedStepKind::ExpectKey: {
            // The key name is resolved while parsing, so a misspelt key stops the script before it
            // starts instead of halfway through.
            const auto key = eng::KeyboardMapping::fromName(a[0]);
            if (!key) {
                error = "there is no key named \"" + a[0] +
                        "\" (names as in Escape, Space, A, Alpha1, UpArrow, F11)";
                return false;
            }
            step.number = static_cast<double>(*key);
            // The kind must be tested first: the other three steps have a single argument, and
            // reading a second one would go past the end of the list.
            if (step.kind == ScriptedStepKind::ExpectKey && !eng::detail::parseBool(a[1], step.flag)) {
                error = "expect key needs true or false, not \"" + a[1] + "\"";
                return false;
            }
            return true;
        }
        case ScriptedStepKind::ExpectDays: {
            long days = 0;
            if (!eng::detail::parseInteger(a[0], days) || days < 0 || days > INT_MAX) {
                error = "expect days needs a whole number of days from 0, not \"" + a[0] + "\"";
                return false;
            }
            step.number = static_cast<double>(days);
            return true;
        }
        case ScriptedStepKind::Wallet:
        case ScriptedStepKind::ExpectWallet: {
            Currency currency{};
            long amount = 0;
            // The helper has already written the error when it returns false. The currency ends up
            // in the step's number and the amount in its list: "wallet GOLD 50" gives the
            // enumeration value of GOLD and {50}.
            if (!walletCurrency(a[0], currency, error)) {
                return false;
            }
            if (!eng::detail::parseInteger(a[1], amount) || amount < 0 || amount > 1'000'000) {
                error = "an amount is a whole number from 0 to 1000000, not \"" + a[1] + "\"";
                return false;
            }
            step.number = static_cast<double>(currency);
            step.numbers.push_back(static_cast<double>(amount));
            return true;
        }
        case ScriptedStepKind::Weather: {
            WeatherKind kind{};
            CloudCover clouds{};
            // Both names are looked up only to refuse misspelt ones. The values found are not
            // stored, so the step carries the two words in its arguments and just the rain as its
            // flag.
            if (!memberByName(a[0], kind)) {
                error = "there is no weather named \"" + a[0] + "\" (Clear, Storm, Dust, Fog, Custom)";
                return false;
            }
            if (!memberByName(a[1], clouds)) {
                error = "there are no clouds named \"" + a[1] +
                        "\" (None, Few, Scattered, Broken, Overcast, Custom)";
                return false;
            }
            if (!eng::detail::parseBool(a[2], step.flag)) {
                error = "weather needs true or false for the rain, not \"" + a[2] + "\"";
                return false;
            }
            return true;
        }
        case ScriptedStepKind::ExpectField: {
            // The registry knows only types registered so far, so parsing too early would refuse a
            // valid component name.
            const eng::TypeInfo* type = eng::TypeRegistry::instance().find(a[1]);
            if (!type) {
                error = "there is no component type named \"" + a[1] + "\"";
                return false;
            }
            // The value that follows is not compared with the field's type, so a text given for a
            // number is not caught here.
            if (!type->findField(a[2])) {
                error = "component " + a[1] + " has no field named \"" + a[2] + "\"";
                return false;
            }
            return true;
        }
        case ScriptedStepKind::Call: {
            const eng::TypeInfo* type = eng::TypeRegistry::instance().find(a[1]);
            if (!type) {
                error = "there is no component type named \"" + a[1] + "\"";
                return false;
            }
            const eng::MethodInfo* method = type->findMethod(a[2]);
            if (!method) {
                error = "component " + a[1] + " has no method named \"" + a[2] + "\"";
                return false;
            }
            // Three arguments mean no value for the method, four mean one, and the method must
            // agree in both directions. An empty pair of quotes counts as an argument, so a method
            // can be called with an empty text.
            if (method->takesArgument != (a.size() == 4)) {
                error =
                    a[1] + "." + a[2] + (method->takesArgument ? " needs an argument" : " takes no argument");
                return false;
            }
            return true;
        }
        case ScriptedStepKind::Give:
        case ScriptedStepKind::ExpectChildren:
        case ScriptedStepKind::ExpectBags:
        case ScriptedStepKind::ExpectBag:
        case ScriptedStepKind::TakeBag: {
            // The whole numbers: a count last, a bag id first.
            const bool bag =
                step.kind == ScriptedStepKind::TakeBag || step.kind == ScriptedStepKind::ExpectBag;
            // The positions of the whole numbers among the arguments. "give NAME COUNT" has {1},
            // "expect bags COUNT" {0}, "take bag ID [NAME]" {0} and "expect bag ID NAME COUNT" {0,
            // 2}. The step's list is filled in the same order, so a bag's id comes before its
            // count.
            std::vector<std::size_t> at;
            if (bag) {
                at.push_back(0);
            }
            // Taking a bag is the one step here without a count. Its optional name would otherwise
            // be read as a number.
            if (step.kind != ScriptedStepKind::TakeBag) {
                at.push_back(a.size() - 1);
            }
            for (std::size_t i : at) {
                long value = 0;
                // Ids start at 1 and giving nothing is refused, but an expected count may be 0.
                // The bag test matters at position 0, where "expect bags" has its count and not an
                // id.
                const long least = step.kind == ScriptedStepKind::Give || (bag && i == 0) ? 1 : 0;
                // A bag's count may be N+, as an item's.
                const bool bagCount = step.kind == ScriptedStepKind::ExpectBag && i > 0;
                // The plus is taken off only for a bag's count. Elsewhere it stays in the text
                // that goes to the number parser, and the flag is not touched.
                const std::string written = bagCount ? withoutAtLeast(a[i], step.flag) : a[i];
                if (!eng::detail::parseInteger(written, value) || value < least || value > 1'000'000) {
                    error = std::string(bag && i == 0 ? "a bag id" : "a count") + " is a whole number from " +
                            std::to_string(least) + " to 1000000" + (bagCount ? ", or N+" : "") + ", not \"" +
                            a[i] + "\"";
                    return false;
                }
                step.numbers.push_back(static_cast<double>(value));
            }
            return true;
        }
        case ScriptedStepKind::ExpectResource:
        case ScriptedStepKind::ExpectDespawned: {
            const bool resource = step.kind == ScriptedStepKind::ExpectResource;
            long id = 0;
            if (!eng::detail::parseInteger(a[0], id) || id < 0 || id > INT_MAX) {
                error = std::string(resource ? "expect resource" : "expect despawned") +
                        " needs a unique id, a whole number from 0, not \"" + a[0] + "\"";
                return false;
            }
            step.number = static_cast<double>(id);
            // Two spellings of one yes or no. Parsing true or false writes the flag at once,
            // whereas alive and gone are only compared here and turned into the flag below.
            if (resource ? a[1] != "alive" && a[1] != "gone" : !eng::detail::parseBool(a[1], step.flag)) {
                error = std::string(resource ? "expect resource needs alive or gone"
                                             : "expect despawned needs true or false") +
                        ", not \"" + a[1] + "\"";
                return false;
            }
            if (resource) {
                step.flag = a[1] == "alive";
            }
            return true;
        }
        case ScriptedStepKind::NetworkTime:
        case ScriptedStepKind::DeviceTime: {
            // Parsed only to refuse a bad date early; the result is dropped and the text stays in
            // the arguments.
            const std::optional<plat::DateTime> time = plat::DateTime::parseXml(a[0]);
            if (!time) {
                error = std::string(step.kind == ScriptedStepKind::NetworkTime ? "network" : "device") +
                        " time needs a date and time such as 2026-06-01T12:00:00, not \"" + a[0] + "\"";
                return false;
            }
            return true;  // read again when it runs: a double would not keep every tick
        }
        case ScriptedStepKind::Seed: {
            long seed = 0;
            // The upper limit is the largest unsigned 32-bit value, and a double holds every whole
            // number up to it exactly, so the seed survives being stored in the step's number.
            if (!eng::detail::parseInteger(a[0], seed) || seed < 0 || seed > 4'294'967'295L) {
                error = "seed needs a whole number from 0 to 4294967295, not \"" + a[0] + "\"";
                return false;
            }
            step.number = static_cast<double>(seed);
            return true;
        }
        case ScriptedStepKind::QuestTime: {
            long seconds = 0;
            // Whole seconds only, unlike "wait seconds", which takes fractions.
            if (!eng::detail::parseInteger(a[0], seconds) || seconds < 1 || seconds > 1'000'000) {
                error = "quest time needs a whole number of seconds from 1 to 1000000, not \"" + a[0] + "\"";
                return false;
            }
            step.number = static_cast<double>(seconds);
            return true;
        }
        case ScriptedStepKind::ExpectQuest:
            // The quest's name is not checked here, only the state.
            if (!questState(a[1])) {
                error = "a quest is started, completed, failed, claimed or none, not \"" + a[1] + "\"";
                return false;
            }
            return true;
        case ScriptedStepKind::ExpectQuests: {
            long count = 0;
            // The first two arguments are the count and the state, so the rest are quest names:
            // "expect quests 2 started A B C" has five arguments and allows a count up to 3. The
            // table requires three arguments, so there is at least one name and the unsigned
            // subtraction cannot wrap.
            if (!eng::detail::parseInteger(a[0], count) || count < 0 ||
                count > static_cast<long>(a.size() - 2)) {
                error =
                    "expect quests needs a count from 0 to the number of quests named, not \"" + a[0] + "\"";
                return false;
            }
            step.number = static_cast<double>(count);
            if (!questState(a[1])) {
                error = "a quest is started, completed, failed, claimed or none, not \"" + a[1] + "\"";
                return false;
            }
            return true;
        }
        case ScriptedStepKind::SkipQuest: {
            long action = 0;
            // The number is stored as written, counting from 1, so code that uses it as an index
            // must take one off.
            if (!eng::detail::parseInteger(a[1], action) || action < 1 || action > 1000) {
                error = "skip quest needs the number of a completion action, counting from 1, not \"" + a[1] +
                        "\"";
                return false;
            }
            step.number = static_cast<double>(action);
            return true;
        }
        case ScriptedStepKind::ExpectCreature:
            return checkCreature(step, error);
        case ScriptedStepKind::ExpectDistance: {
            // The two paths come first and are skipped, leaving the list as {MIN, MAX}.
            for (std::size_t i = 2; i < a.size(); ++i) {
                double v = 0;
                if (!readFinite(a[i], v) || v < 0) {
                    error = "expect distance needs distances, finite numbers from 0, not \"" + a[i] + "\"";
                    return false;
                }
                step.numbers.push_back(v);
            }
            // Equal bounds are allowed and ask for one exact distance. The four required arguments
            // make sure both numbers are in the list.
            if (step.numbers[0] > step.numbers[1]) {
                error = "expect distance needs MIN at most MAX, not " + a[2] + " above " + a[3];
                return false;
            }
            return true;
        }
        case ScriptedStepKind::ExpectPet:
            return checkPet(step, error);
        case ScriptedStepKind::ExpectRiding:
            if (!eng::detail::parseBool(a[0], step.flag)) {
                error = "expect riding needs true or false, not \"" + a[0] + "\"";
                return false;
            }
            return true;
        case ScriptedStepKind::ExpectSale: {
            // Compares the word with all six accepted kinds. The word itself stays in the
            // arguments as the result.
            bool known = false;
            for (const char* kind :
                 {"group_discount", "group_bonus", "category_discount", "category_bonus", "sale", "none"}) {
                known = known || a[0] == kind;
            }
            if (!known) {
                error =
                    "a sale is group_discount, group_bonus, category_discount, category_bonus, sale (a "
                    "plain one) or none, not \"" +
                    a[0] + "\"";
                return false;
            }
            return true;
        }
        case ScriptedStepKind::ExpectOffer:
            if (a[1] != "presented" && a[1] != "bought" && a[1] != "none") {
                error = "an offer is presented, bought or none, not \"" + a[1] + "\"";
                return false;
            }
            return true;
        case ScriptedStepKind::ExpectOffers: {
            long count = 0;
            if (!eng::detail::parseInteger(a[0], count) || count < 0 || count > 1'000'000) {
                error = "expect offers needs a whole number from 0 to 1000000, not \"" + a[0] + "\"";
                return false;
            }
            step.number = static_cast<double>(count);
            return true;
        }
        case ScriptedStepKind::ExpectPurchase:
            if (a[1] != "available" && a[1] != "cooling") {
                error = "a purchase is available or cooling, not \"" + a[1] + "\"";
                return false;
            }
            return true;
        case ScriptedStepKind::StoreNext:
            // The store service decides which outcomes exist. The outcome found is not kept, and
            // the message repeats the names by hand, so a new outcome would have to be added there
            // as well.
            if (!plat::LocalStoreService::outcomeNamed(a[0])) {
                error =
                    "store next needs purchased, cancelled, failed, deferred-purchased or "
                    "deferred-cancelled, "
                    "not \"" +
                    a[0] + "\"";
                return false;
            }
            return true;
        case ScriptedStepKind::ExpectReceipt:
            if (a[1] != "issued" && a[1] != "waiting" && a[1] != "none") {
                error = "a receipt is issued, waiting or none, not \"" + a[1] + "\"";
                return false;
            }
            return true;
        case ScriptedStepKind::ExpectReward: {
            // With a single argument only "none" makes sense, meaning no reward at all. A lone
            // reward name lacks its amount and is refused.
            if (a.size() == 1) {
                if (a[0] != "none") {
                    error =
                        "expected \"expect reward NAME N\", \"expect reward NAME none\" or \"expect reward "
                        "none\"";
                    return false;
                }
                return true;
            }
            long amount = 0;
            // "NAME none" skips the number parser and leaves the amount at 0, so the step's number
            // is the same as for "NAME 0". Only the second argument tells the two apart.
            if (a[1] != "none" &&
                (!eng::detail::parseInteger(a[1], amount) || amount < 0 || amount > 1'000'000)) {
                error = "expect reward needs a whole number from 0 to 1000000 or none, not \"" + a[1] + "\"";
                return false;
            }
            step.number = static_cast<double>(amount);
            return true;
        }
        case ScriptedStepKind::ExpectTamed:
            if (a[1] != "alive" && a[1] != "dead" && a[1] != "none") {
                error = "a tamed species is alive, dead or none, not \"" + a[1] + "\"";
                return false;
            }
            return true;
        case ScriptedStepKind::ExpectColour: {
            NPCColorEnum colour{};
            // The colour is kept as its enumeration value and the expectation as the flag; the
            // species stays a word and is not checked.
            if (!memberByName(a[1], colour)) {
                error = "expect colour needs a colour (NORMAL, BLACK, BLUE, GREEN, RED, YELLOW), not \"" +
                        a[1] + "\"";
                return false;
            }
            step.number = static_cast<double>(colour);
            if (!eng::detail::parseBool(a[2], step.flag)) {
                error = "expect colour needs true or false, not \"" + a[2] + "\"";
                return false;
            }
            return true;
        }
        case ScriptedStepKind::ExpectPetTimer:
            // Two arguments can only be a species and "none", which leaves the list empty.
            // "SPECIES 60" without a tolerance also lands here and is refused. With three
            // arguments the list becomes {seconds, tolerance}.
            if (a.size() == 2) {
                if (a[1] != "none") {
                    error = "expected \"expect pet timer SPECIES S TOLERANCE\" or \"SPECIES none\", not \"" +
                            a[1] + "\"";
                    return false;
                }
                return true;
            }
            for (std::size_t i = 1; i < 3; ++i) {
                double v = 0;
                if (!readFinite(a[i], v) || v < 0) {
                    error = "expect pet timer needs seconds, finite numbers from 0, not \"" + a[i] + "\"";
                    return false;
                }
                step.numbers.push_back(v);
            }
            return true;
        case ScriptedStepKind::PlayTime: {
            long seconds = 0;
            if (!eng::detail::parseInteger(a[0], seconds) || seconds < 1 || seconds > 1'000'000) {
                error = "play time needs a whole number of seconds from 1 to 1000000, not \"" + a[0] + "\"";
                return false;
            }
            step.number = static_cast<double>(seconds);
            return true;
        }
        // Steps whose arguments are free text, such as paths, file names and item names, and steps
        // without arguments pass as they are. A new kind also lands here until it has a case of
        // its own, so its numbers would be neither checked nor stored.
        default:
            return true;
    }
}

}  // namespace

// Loads the whole file and parses it under its own path, which then opens every error message.
std::optional<StepFile> StepFile::read(const std::filesystem::path& file, std::string& error) {
    // Binary mode keeps the bytes as they are on every platform. Carriage returns therefore reach
    // the word splitter, which treats them as blanks.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    // Copying from an empty file sets the fail state of the receiving stream, not of the file, so
    // an empty file goes on to the parser and gives a script without steps.
    text << in.rdbuf();
    if (in.bad()) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    return parse(text.str(), file.string(), error);
}

// All or nothing: the first line that fails ends the parse, and the steps gathered so far are
// dropped. The source is used only as a label, so text that does not come from a file can be
// parsed as well.
std::optional<StepFile> StepFile::parse(std::string_view text, const std::string& source,
                                        std::string& error) {
    StepFile result;
    result.source_ = source;
    // Some editors start a UTF-8 file with a byte-order mark; it is not part of the first step.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    int lineNumber = 0;
    std::size_t start = 0;
    // The last line may lack its newline: its end is then the text's size, the next start is one
    // past it, and the loop stops. For "a\n" there is one more pass over an empty line, which is
    // skipped.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(start, end - start);
        // Both counters move on before anything can skip the line. Otherwise a blank line would be
        // read for ever, and comment lines would throw off the numbers in messages.
        start = end + 1;
        ++lineNumber;
        // Sets the caller's error and returns an empty optional, so every refusal below is a
        // single return with the same "source:line: reason" opening.
        const auto fail = [&](const std::string& why) {
            error = source + ":" + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        };
        // A NUL would end the message that quotes the line, hiding what follows it.
        if (const std::size_t nul = line.find('\0'); nul != std::string_view::npos) {
            // The position is counted in bytes from 1.
            return fail("a NUL byte at column " + std::to_string(nul + 1) + ": a step file is text");
        }
        std::vector<std::string> words;
        std::string why;
        if (!splitWords(line, words, why)) {
            return fail(why);
        }
        // A blank line or one holding only a comment. The lookups below read the first word
        // without asking, so they rely on this.
        if (words.empty()) {
            continue;
        }
        const Form* form = formOf(words);
        if (!form) {
            return fail(unknownStep(words));
        }
        const std::size_t skip = nameLength(form->words);
        // Cannot go below zero, as a row matches only when the line has at least as many words as
        // its name.
        const std::size_t given = words.size() - skip;
        // Too many words are refused as well as too few. "expect text Title Hello World" has three
        // arguments instead of two, so a text with blanks must be quoted.
        if (given < form->argCount || given > form->argCount + form->optionalArgs) {
            return fail(std::string("expected \"") + form->words + (form->argCount ? " " : "") + form->usage +
                        "\"");
        }
        ScriptedStep step;
        step.kind = form->kind;
        step.line = lineNumber;
        // Moves the strings out instead of copying them. The entries left in the word list are
        // then unspecified, so anything after this must read the step's arguments.
        step.args.assign(std::make_move_iterator(words.begin() + static_cast<std::ptrdiff_t>(skip)),
                         std::make_move_iterator(words.end()));
        // Runs after the words are in the step, because the checks read them there and write the
        // converted values next to them.
        if (!checkArguments(step, why)) {
            return fail(why);
        }
        result.steps_.push_back(std::move(step));
    }
    // Steps stand in the order of their lines. A text of only blanks and comments is not an error
    // and gives an empty list.
    return result;
}
