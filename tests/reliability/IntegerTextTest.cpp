// The one integer parser of flags, record values and event scripts: exactly one optional
// sign, then decimal digits or 0x and hex digits, and no undefined behaviour for any text.
// Built with the undefined-behaviour sanitizer, so an overflow ends the test.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "record/IntegerText.h"

namespace {

using zortana::record::parse_integer;

struct Case {
  std::string text;
  std::optional<std::int64_t> value;
};

const Case kCases[] = {
    {"0", 0},
    {"7", 7},
    {"+7", 7},
    {"-7", -7},
    {"-0", 0},
    {"007", 7},
    {"0x1F", 31},
    {"0X1f", 31},
    {"-0x10", -16},
    {"+0x10", 16},
    {"9223372036854775807", INT64_MAX},
    {"-9223372036854775808", INT64_MIN},
    {"0x7fffffffffffffff", INT64_MAX},
    {"-0x8000000000000000", INT64_MIN},
    {std::string(4000, '0') + "42", 42},
    // Two signs, a sign after 0x, or anything left over.
    {"--2", std::nullopt},
    {"+-5", std::nullopt},
    {"-+5", std::nullopt},
    {"++5", std::nullopt},
    {"0x-5", std::nullopt},
    {"0x+5", std::nullopt},
    {"-0x-5", std::nullopt},
    {"--9223372036854775808", std::nullopt},
    {"--0x8000000000000000", std::nullopt},
    {"", std::nullopt},
    {"-", std::nullopt},
    {"+", std::nullopt},
    {"0x", std::nullopt},
    {"-0x", std::nullopt},
    {"0x0x5", std::nullopt},
    {" 5", std::nullopt},
    {"5 ", std::nullopt},
    {"5x", std::nullopt},
    {"1e3", std::nullopt},
    {"1_000", std::nullopt},
    {"12g", std::nullopt},
    {"0xfg", std::nullopt},
    {std::string("5\0", 2), std::nullopt},
    // Beyond 64 bits, however long.
    {"9223372036854775808", std::nullopt},
    {"-9223372036854775809", std::nullopt},
    {"0x8000000000000000", std::nullopt},
    {"-0x8000000000000001", std::nullopt},
    {"18446744073709551616", std::nullopt},
    {"-18446744073709551616", std::nullopt},
    {std::string(5000, '9'), std::nullopt},
    {"-" + std::string(5000, '9'), std::nullopt},
    {"0x" + std::string(5000, 'f'), std::nullopt},
};

TEST(IntegerText, OneSignThenDigitsAndNothingElse) {
  for (const auto& c : kCases) {
    const std::string shown = c.text.size() > 40 ? c.text.substr(0, 40) + "..." : c.text;
    EXPECT_EQ(parse_integer(c.text), c.value) << "text '" << shown << "'";
  }
}

}  // namespace
