/*
 * Converts a property's variant into numbers or display text, using the user's decimal separator
 * from regionalSettings in both directions. readNumber accepts text written with that separator
 * and rewrites it into the dot form std::from_chars parses, and realText does the reverse on
 * output. numberOf reads for divide and round2: null propagates as nothing, empty counts as zero,
 * and unreadable text throws Failure. wholeNumberIn is stricter and never throws.
 */
#include "inventory/property_value.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "inventory/failure.h"
#include "inventory/regional_settings.h"

namespace quarvel {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads "[sign]digits[<separator>digits][e[sign]digits]", blanks allowed around it, with the
// user's decimal separator. Anything else is not a number.
std::optional<double> readNumber(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);

    // The separator may be several characters, hence starts_with and advancing by its size.
    const std::string& separator = regionalSettings().decimalSeparator;
    std::string plain;  // the same number in the form from_chars reads
    std::size_t i = 0;
    auto takeDigits = [&] {
        std::size_t start = i;
        while (i < text.size() && isDigit(text[i])) plain += text[i++];
        return i - start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        // A leading "+" is consumed but not copied, because from_chars rejects a plus sign.
        if (text[i] == '-') plain += '-';
        ++i;
    }
    std::size_t digits = takeDigits();
    if (text.substr(i).starts_with(separator)) {
        i += separator.size();
        plain += '.';
        digits += takeDigits();
    }
    // Digits on either side of the separator count together, so a lone sign or separator is not a
    // number.
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
        // An exponent marker needs at least one digit after it, so "1e" is rejected.
        if (takeDigits() == 0) return std::nullopt;
    }
    // Any leftover character, including a second separator, makes the whole text not a number.
    if (i != text.size()) return std::nullopt;

    double result = 0;
    auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), result);
    // Out-of-range text such as "1e999" fails here and reads as not a number.
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(result)) {
        return std::nullopt;
    }
    return result;
}

// The number a value holds, or nothing for null; text that is not a number is a type mismatch.
std::optional<double> numberOf(const PropertyValue& v) {
    if (v.isNull()) return std::nullopt;
    if (v.isEmpty()) return 0.0;
    if (const auto* i = v.integer()) return static_cast<double>(*i);
    if (const auto* r = v.real()) return *r;
    const std::string& text = *v.text();
    if (auto number = readNumber(text)) return number;
    throw Failure("Type mismatch: \"" + text + "\" is not a number");
}

}  // namespace

std::string valueText(const PropertyValue& v) {
    if (const auto* i = v.integer()) return std::to_string(*i);
    if (const auto* r = v.real()) return realText(*r);
    // Empty and null both fall through to an empty string.
    if (const auto* t = v.text()) return *t;
    return {};
}

std::string realText(double x) {
    if (x == 0) return "0";  // also keeps a negative zero from showing its sign
    char buffer[64];
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 15);
    std::string text = error == std::errc() ? std::string(buffer, end) : std::string("0");
    // Only the point is localised; an exponent's "e" and its sign stay as they are.
    if (auto point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, regionalSettings().decimalSeparator);
    }
    return text;
}

PropertyValue divide(const PropertyValue& v, double d) {
    auto number = numberOf(v);
    if (!number) return PropertyValue::null();
    // Always a real, even for integer input: integer 2048 divided by 1024 gives real 2.0.
    return *number / d;
}

PropertyValue round2(const PropertyValue& v) {
    auto number = numberOf(v);
    if (!number) return PropertyValue::null();
    double hundredths = *number * 100;
    // Past 2^52 hundredths a double holds no fraction of a hundredth to round away.
    if (!(std::fabs(hundredths) < 0x1p52)) return *number;
    double lower = std::floor(hundredths);
    double rest = hundredths - lower;
    bool lowerIsOdd = std::fmod(lower, 2.0) != 0;
    // Halves go to the even neighbour. For example, 0.125 gives 12.5 hundredths, whose lower 12 is
    // even, so the result is 0.12. 0.375 gives 37.5 hundredths, whose lower 37 is odd, so the
    // result is 0.38.
    double rounded = rest > 0.5 || (rest == 0.5 && lowerIsOdd) ? lower + 1 : lower;
    return rounded / 100;
}

std::optional<std::uint64_t> wholeNumberIn(const PropertyValue& v) {
    if (const std::int32_t* i = v.integer()) {
        if (*i < 0) return std::nullopt;
        return static_cast<std::uint64_t>(*i);
    }
    if (const double* r = v.real()) {
        // 2^64 itself is excluded because it does not fit in uint64_t, while every whole double
        // below it converts exactly.
        constexpr double kLimit = 0x1p64;
        if (std::isfinite(*r) && std::trunc(*r) == *r && *r >= 0 && *r < kLimit) {
            return static_cast<std::uint64_t>(*r);
        }
        return std::nullopt;
    }
    if (const std::string* t = v.text()) {
        std::uint64_t n = 0;
        const char* end = t->data() + t->size();
        // For an unsigned type, from_chars rejects a sign and leading blanks and reports overflow
        // past 2^64 - 1. The stop check rejects trailing characters.
        auto [stop, error] = std::from_chars(t->data(), end, n);
        if (!t->empty() && error == std::errc() && stop == end) return n;
    }
    return std::nullopt;
}

}  // namespace quarvel
