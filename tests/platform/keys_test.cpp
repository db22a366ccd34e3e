/*
 * Checks the key tables that turn HID usages and browser key names into DirectInput codes, and the
 * rule that lets the keypad stand in for the main keys. Browser names go through two lookups, name
 * to usage and usage to code, so the second test also depends on the table the first one checks.
 * Code 0 means "no key" throughout, and the consistency test walks the whole table to catch rows
 * the hand-written cases miss.
 */
#include "platform/keys.h"

#include <gtest/gtest.h>

#include <set>

namespace kelmo {
namespace {

TEST(Keys, EveryKeyTheApplicationReadsAndTheOrdinaryOnes) {
  const struct {
    int usage;
    int code;
  } cases[] = {
      {41, 1},    {20, 16},  {26, 17},  {23, 20},  {28, 21},  {19, 25},  {40, 28},  {225, 42},
      {17, 49},   {229, 54}, {44, 57},  {69, 88},  {82, 200}, {80, 203}, {79, 205}, {81, 208},
      {4, 30},    {29, 44},  {30, 2},   {38, 10},  {39, 11},  {58, 59},  {67, 68},  {68, 87},
      {42, 14},   {43, 15},  {45, 12},  {56, 53},  {224, 29}, {228, 157}, {226, 56}, {230, 184},
      {88, 156},  {96, 72},  {98, 82},  {99, 83},  {100, 86}, {76, 211}, {74, 199}, {78, 209},
      {0, 0},     {3, 0},    {101, 0},  {223, 0},  {232, 0},  {-1, 0},   {512, 0},
  };
  // The last row of cases holds usages with no key, including values outside the table such as -1
  // and 512; they must give 0, not read out of range.
  for (const auto& c : cases) EXPECT_EQ(DirectInputCodeFromHidUsage(c.usage), c.code) << c.usage;
}

// Browser key names reach the same codes through their HID usage.
TEST(Keys, BrowserKeyNames) {
  const struct {
    const char* name;
    int code;
  } cases[] = {
      {"Escape", 1},      {"KeyQ", 16},       {"KeyW", 17},       {"KeyT", 20},    {"KeyY", 21},
      {"KeyP", 25},       {"Enter", 28},      {"ShiftLeft", 42},  {"KeyN", 49},    {"ShiftRight", 54},
      {"Space", 57},      {"F12", 88},        {"ArrowUp", 200},   {"ArrowLeft", 203}, {"ArrowRight", 205},
      {"ArrowDown", 208}, {"KeyA", 30},       {"KeyZ", 44},       {"Digit1", 2},   {"Digit0", 11},
      {"Slash", 53},      {"F1", 59},         {"F11", 87},        {"NumpadEnter", 156}, {"NumpadDecimal", 83},
      {"IntlBackslash", 86}, {"ControlLeft", 29}, {"MetaRight", 220},
      {"", 0},            {"Unidentified", 0}, {"keyw", 0},       {"KeyW ", 0},    {"AudioVolumeUp", 0},
  };
  // "KeyQ" becomes usage 20 and then code 16. Names match exactly, so "keyw" and "KeyW " with a
  // trailing space end as 0.
  for (const auto& c : cases) EXPECT_EQ(DirectInputCodeFromHidUsage(HidUsageFromKeyName(c.name)), c.code) << c.name;
}

// The table's own consistency: one row per HID usage, one DirectInput code per key (the
// two keys that carry the backslash share one), and every script name reads back.
TEST(Keys, OneRowPerKeyAndNamesReadBack) {
  std::set<int> usages, codes;
  for (const KeyInfo& k : AllKeys()) {
    EXPECT_TRUE(usages.insert(k.usage).second) << int(k.usage);
    // insert().second is false for a duplicate, so a repeated code fails here unless it is 43, the
    // shared backslash.
    EXPECT_TRUE(codes.insert(k.code).second || k.code == 43) << int(k.code);
    if (!k.scriptName.empty()) {
      EXPECT_EQ(KeyNameByCode(KeyCodeByName(k.scriptName)), k.scriptName);
    }
  }
}

TEST(Keys, KeypadActsAsTheMainKeys) {
  // Keypad Enter becomes Enter even with Num Lock on; the arrows below convert only with it off.
  EXPECT_EQ(KeypadAsMainKey(156, true), KeyEnter);
  EXPECT_EQ(KeypadAsMainKey(72, false), KeyUp);
  EXPECT_EQ(KeypadAsMainKey(80, false), KeyDown);
  EXPECT_EQ(KeypadAsMainKey(75, false), KeyLeft);
  EXPECT_EQ(KeypadAsMainKey(77, false), KeyRight);
  EXPECT_EQ(KeypadAsMainKey(72, true), 72);  // with Num Lock on the keypad types digits
  EXPECT_EQ(KeypadAsMainKey(71, false), 71);
  EXPECT_EQ(KeypadAsMainKey(KeyW, false), KeyW);
}

}  // namespace
}  // namespace kelmo
