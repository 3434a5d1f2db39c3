#pragma once
// Numbers given on the command line, read strictly: the whole text must be the number, so a
// typo ("--frames 6oo", "--dt 0,02") is refused instead of being read as a prefix or as 0.

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// Decimal digits only; empty when the text is not such a number or does not fit.
std::optional<std::int64_t> parseWholeNumber(std::string_view text);
// A finite decimal number ("0.02", "1e-3"); empty for anything else, "nan" and "inf" included.
std::optional<double> parseDecimalNumber(std::string_view text);

}  // namespace platform
