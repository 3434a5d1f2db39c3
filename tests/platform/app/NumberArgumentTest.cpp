// Command-line numbers: only text that is wholly the number is taken.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/app/NumberArgument.h"

namespace {

using platform::parseDecimalNumber;
using platform::parseWholeNumber;

// Each row pairs a text with the result it must give, and an empty optional means the text is
// refused. Leading zeros stay decimal, so "007" is 7. A number too big for 64 bits is refused, not
// clamped.
TEST(NumberArgumentTest, WholeNumbersMustBeDigitsOnly) {
    const struct {
        const char* text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"600", 600}, {"0", 0}, {"007", 7},
        {"", std::nullopt}, {"6oo", std::nullopt}, {"60 ", std::nullopt}, {" 60", std::nullopt},
        {"-5", std::nullopt}, {"+5", std::nullopt}, {"1.5", std::nullopt}, {"abc", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseWholeNumber(c.text), c.value) << '"' << c.text << '"';
}

// Here a leading minus, an exponent and a bare ".5" pass, while a plus sign, a decimal comma and
// an overflow such as 1e999 do not.
TEST(NumberArgumentTest, DecimalNumbersMustBeWholeAndFinite) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"0.02", 0.02}, {"1", 1.0}, {"1e-3", 1e-3}, {".5", 0.5}, {"-0.5", -0.5},
        {"", std::nullopt}, {"0,02", std::nullopt}, {"0.02s", std::nullopt}, {"abc", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"1e999", std::nullopt}, {"+1", std::nullopt},
    };
    // The comparison has no tolerance: the parser must give the same double as the compiler's
    // literal.
    for (const auto& c : cases) EXPECT_EQ(parseDecimalNumber(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
