#include "platform/text/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace plat {

namespace {

bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Splits off the sign and checks that the rest is one or more decimal digits.
bool splitWhole(std::string_view text, bool& negative, std::string_view& digits) {
    text = trimXmlSpace(text);
    negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (!isDigit(c)) {
            return false;
        }
    }
    digits = text;
    return true;
}

template <class I>
std::optional<I> parseSigned(std::string_view text) {
    bool negative = false;
    std::string_view digits;
    if (!splitWhole(text, negative, digits)) {
        return std::nullopt;
    }
    std::uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (ec != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    const auto max = static_cast<std::uint64_t>(std::numeric_limits<I>::max());
    if (negative) {
        if (magnitude > max + 1) {
            return std::nullopt;
        }
        // Negate in unsigned arithmetic so that the most negative value does not overflow.
        return static_cast<I>(static_cast<std::int64_t>(0 - magnitude));
    }
    if (magnitude > max) {
        return std::nullopt;
    }
    return static_cast<I>(magnitude);
}

template <class U>
std::optional<U> parseUnsigned(std::string_view text) {
    bool negative = false;
    std::string_view digits;
    if (!splitWhole(text, negative, digits)) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    if (value > std::numeric_limits<U>::max() || (negative && value != 0)) {
        return std::nullopt;
    }
    return static_cast<U>(value);
}

// Checks the invariant floating-point grammar and tells whether the value's decimal magnitude is
// above one, which decides between infinity and zero when the text is out of range.
bool checkFloatGrammar(std::string_view text, bool& large) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    int leadingIntDigits = 0;  // integer digits after leading zeros
    int zerosAfterPoint = 0;   // zeros after the point before the first other digit
    bool anyDigit = false;
    bool seenNonZero = false;
    while (i < text.size() && isDigit(text[i])) {
        anyDigit = true;
        if (text[i] != '0' || seenNonZero) {
            seenNonZero = true;
            ++leadingIntDigits;
        }
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            anyDigit = true;
            if (!seenNonZero) {
                if (text[i] == '0') {
                    ++zerosAfterPoint;
                } else {
                    seenNonZero = true;
                }
            }
            ++i;
        }
    }
    if (!anyDigit) {
        return false;
    }
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negative = text[i] == '-';
            ++i;
        }
        if (i == text.size()) {
            return false;
        }
        for (; i < text.size(); ++i) {
            if (!isDigit(text[i])) {
                return false;
            }
            if (exponent < 100000) {
                exponent = exponent * 10 + (text[i] - '0');
            }
        }
        exponent = negative ? -exponent : exponent;
    }
    if (i != text.size()) {
        return false;
    }
    long scale = leadingIntDigits > 0 ? leadingIntDigits : -zerosAfterPoint;
    large = scale + exponent > 0;
    return true;
}

template <class F>
std::optional<F> parseFloating(std::string_view text) {
    text = trimXmlSpace(text);
    if (text == "INF") {
        return std::numeric_limits<F>::infinity();
    }
    if (text == "-INF") {
        return -std::numeric_limits<F>::infinity();
    }
    if (text == "NaN") {
        return std::numeric_limits<F>::quiet_NaN();
    }
    bool large = false;
    if (!checkFloatGrammar(text, large)) {
        return std::nullopt;
    }
    bool negative = text.front() == '-';
    if (text.front() == '+' || text.front() == '-') {
        text.remove_prefix(1);
    }
    F value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        value = large ? std::numeric_limits<F>::infinity() : F(0);
    } else if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

template <class F>
std::string formatFloating(F value, int precision) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    if (value == 0) {
        return std::signbit(value) ? "-0" : "0";
    }
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    if (ec != std::errc()) {
        return "NaN";
    }
    // Shortest scientific form: [-]d[.ddd]e(+|-)XX
    std::string_view sci(buf, static_cast<std::size_t>(end - buf));
    std::string out;
    if (sci.front() == '-') {
        out += '-';
        sci.remove_prefix(1);
    }
    std::size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e)) {
        if (c != '.') {
            digits += c;
        }
    }
    int exponent = 0;
    std::string_view expText = sci.substr(e + 1);
    bool expNegative = expText.front() == '-';
    expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    exponent = expNegative ? -exponent : exponent;

    const int count = static_cast<int>(digits.size());
    const int scale = exponent + 1;  // digits before the point
    const int maxDigits = count > precision ? count : precision;
    if (scale > maxDigits || scale < -3) {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += exponent < 0 ? "E-" : "E+";
        int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) {
            out += '0';
        }
        out += std::to_string(magnitude);
    } else if (scale <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-scale), '0');
        out += digits;
    } else if (scale >= count) {
        out += digits;
        out.append(static_cast<std::size_t>(scale - count), '0');
    } else {
        out.append(digits, 0, static_cast<std::size_t>(scale));
        out += '.';
        out.append(digits, static_cast<std::size_t>(scale));
    }
    return out;
}

}  // namespace

std::string_view trimXmlSpace(std::string_view text) {
    while (!text.empty() && isXmlSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isXmlSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<int> parseInt(std::string_view text) {
    return parseSigned<int>(text);
}

std::optional<std::int64_t> parseInt64(std::string_view text) {
    return parseSigned<std::int64_t>(text);
}

std::optional<unsigned> parseUInt(std::string_view text) {
    return parseUnsigned<unsigned>(text);
}

std::optional<std::uint64_t> parseUInt64(std::string_view text) {
    return parseUnsigned<std::uint64_t>(text);
}

std::optional<float> parseFloat(std::string_view text) {
    return parseFloating<float>(text);
}

std::optional<double> parseDouble(std::string_view text) {
    return parseFloating<double>(text);
}

std::optional<bool> parseBool(std::string_view text) {
    text = trimXmlSpace(text);
    if (text == "true" || text == "1") {
        return true;
    }
    if (text == "false" || text == "0") {
        return false;
    }
    return std::nullopt;
}

std::string formatFloat(float value) {
    return formatFloating(value, 7);
}

std::string formatDouble(double value) {
    return formatFloating(value, 15);
}

}  // namespace plat
