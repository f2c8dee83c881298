// Access-key markers and the letters they answer to, over Windows-1252.

#include <gtest/gtest.h>

#include "dialog/AccessKey.h"

namespace zortana::dialog {
namespace {

TEST(AccessKey, Markers) {
  struct Case {
    std::string caption;
    std::string text;
    std::optional<std::size_t> key;
  };
  const Case cases[] = {
      {"&Aceptar", "Aceptar", 0},
      {"Cance&lar", "Cancelar", 5},
      {"&S\xED", "S\xED", 0},
      {"A&&B", "A&B", std::nullopt},
      {"&&&Otro", "&Otro", 1},
      {"Fin&", "Fin", std::nullopt},
      {"&a&b", "ab", 0},
      {"& b", " b", std::nullopt},  // a space is no key: Space presses the focused control
      {"Ma&\xF1"
       "ana",
       "Ma\xF1"
       "ana",
       2},
      {"", "", std::nullopt},
      {"Sin clave", "Sin clave", std::nullopt},
  };
  for (const Case& c : cases) {
    const MarkedCaption m = parse_access_key(c.caption);
    EXPECT_EQ(m.text, c.text) << c.caption;
    EXPECT_EQ(m.key, c.key) << c.caption;
  }
}

TEST(AccessKey, KeysFoldOverWindows1252WhateverTheLocale) {
  struct Case {
    std::string caption;
    char32_t typed;
    bool matches;
  };
  const Case cases[] = {
      {"&S\xED", U's', true},
      {"&S\xED", U'S', true},
      {"S&\xED", U'\u00cd', true},  // Í typed, í marked
      {"&\xD1"
       "and\xFA",
       U'\u00f1', true},  // ñ typed, Ñ marked
      {"&\xF1"
       "and\xFA",
       U'\u00d1', true},
      {"&\x8A"
       "ur",
       U'\u0161', true},  // Š marked (0x8A), š typed
      {"&\x9F"
       "es",
       U'\u00ff', true},  // Ÿ marked (0x9F), ÿ typed
      {"&\xD7"
       "x",
       U'\u00f7', false},  // × and ÷ are no pair
      {"&Otro", U'0', false},
      {"A&&B", U'&', false},
      {"Cance&lar", U'L', true},
      {"Cance&lar", U'c', false},
  };
  for (const Case& c : cases) {
    const auto key = access_key(c.caption);
    EXPECT_EQ(key.has_value() && *key == fold_access_key(c.typed), c.matches)
        << c.caption << " typed U+" << std::hex << std::uint32_t(c.typed);
  }
}

}  // namespace
}  // namespace zortana::dialog
