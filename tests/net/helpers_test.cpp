/*
 * Checks the edge cases of two number helpers, one from text to int and one from double to int.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "net/ODClient.h"
#include "net/ODSocket.h"

namespace {

// Parsing starts at the very first character and stops at the first non-digit, so " 5" gives 0 and
// "12ab" gives 12.
TEST(ConnectionHelpers, MyAtoiTakesASignAndDigitsAndNeverOverflows) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"123", 123},          {"-45", -45},           {"+7", 7},
        {" 5", 0},             {"12ab", 12},           {"", 0},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
        {"4294967297", 1},     // wraps like 32-bit arithmetic
    };
    for (const auto& c : cases) EXPECT_EQ(my_atoi(c.text), c.value) << c.text;
    EXPECT_EQ(my_atoi(nullptr), 0);
    (void)my_atoi("99999999999999999999999999"); // no undefined behaviour
}

// Rounding goes towards positive infinity, hence -1 for -1.5; values beyond an int are clamped and
// NaN gives 0.
TEST(ConnectionHelpers, GetCodeMsgSizeRoundsUpWithinTheRangeOfAnInt) {
    const struct {
        double x;
        int value;
    } cases[] = {
        {2.0, 2}, {2.1, 3}, {-1.5, -1}, {0.0, 0}, {1e300, INT_MAX}, {-1e300, INT_MIN},
        {static_cast<double>(INT_MAX) + 0.5, INT_MAX}, {HUGE_VAL, INT_MAX}, {NAN, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ODClient::GetCodeMsgSize(c.x), c.value) << c.x;
}

} // namespace
