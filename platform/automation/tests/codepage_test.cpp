/*
 * Checks Windows-1252 conversion both ways and the question mark for characters the code page
 * cannot hold.
 */
#include <gtest/gtest.h>

#include "platform/automation/codepage.h"
#include "platform/testsupport/testsupport.h"

using namespace pelmar;

TEST(CodePage, Windows1252BothWays) {
  struct Case { std::u16string wide; std::string ansi; } cases[] = {
      {u"ABC", "ABC"},
      {u"\u20AC", "\x80"},        // euro sign
      {u"\u2019", "\x92"},        // right single quote
      {u"caf\u00E9", "caf\xE9"},
      {u"\u0081", "\x81"},        // undefined byte maps to the C1 control of the same value
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToAnsi(c.wide), c.ansi);
    EXPECT_EQ(FromAnsi(c.ansi), c.wide);
  }
}

TEST(CodePage, WhatTheCodePageCannotHoldBecomesAQuestionMark) {
  // U+FFFE and U+4E2D have no byte in the page, so each becomes one '?'.
  EXPECT_EQ(ToAnsi(u"a\uFFFEb\u4E2Dc"), "a?b?c");
  EXPECT_FALSE(FitsAnsi(u"x\uFFFB"));
  EXPECT_TRUE(FitsAnsi(u"x\u00FF"));
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  // Every nonzero byte, undefined positions included, survives the trip to text and back.
  EXPECT_EQ(ToAnsi(FromAnsi(all)), all);
}
