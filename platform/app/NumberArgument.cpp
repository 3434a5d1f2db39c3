/*
 * Both readers hand the text to std::from_chars and accept a value only when parsing stopped
 * exactly at the text's end, so leftover characters refuse the whole text.
 */
#include "platform/app/NumberArgument.h"

#include <charconv>
#include <cmath>

namespace platform {

std::optional<std::int64_t> parseWholeNumber(std::string_view text) {
    // from_chars would read "-5" as a number, so the sign is refused before it runs.
    if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> parseDecimalNumber(std::string_view text) {
    if (text.empty() || text.front() == '+') return std::nullopt;
    double value = 0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace platform
