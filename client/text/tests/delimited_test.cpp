/*
 * Checks the free functions of the delimited-text layer and the credential transform. FindField
 * gives a field with its starting offset, GetField the same field alone, and CountFields the
 * number of fields. ReplaceSeparator rejoins the text with another separator and is expected to
 * equal GetField over CountFields fields joined by the new one; all of these stop at the first
 * NUL. DecodeRegistryCredential transforms text with an eight-character key and is its own
 * inverse. It takes its key either as an argument or from a machine setting read by
 * ReadCredentialKey, which falls back to the default key when the setting is absent or empty and
 * is refused when the setting is malformed.
 */
#include "client/text/delimited.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/registry/store.h"
#include "platform/testsupport/testsupport.h"
#include "text_test_util.h"

namespace pelmar::client {
namespace {

using testing::D;

// Each table entry must be one character matching the expected list in order; indexes 0, 1, 2, 4
// and 5 are the named separators, and index 3 has no named counterpart here.
TEST(TextDelimiters, TableHoldsTheSeparatorsInTheirFixedOrder) {
  const char16_t expected[] = {0xFFFF, 0xFFFE, 0xFFFD, 0xFFFC, u';', 0xFFFB};
  for (std::size_t i = 0; i < DelimiterTable.size(); ++i) {
    ASSERT_EQ(DelimiterTable[i].size(), 1u) << i;
    EXPECT_EQ(DelimiterTable[i][0], expected[i]) << i;
  }
  EXPECT_EQ(DelimiterTable[0], RecordSeparator);
  EXPECT_EQ(DelimiterTable[1], FieldSeparator);
  EXPECT_EQ(DelimiterTable[2], ItemSeparator);
  EXPECT_EQ(DelimiterTable[4], ListSeparator);
  EXPECT_EQ(DelimiterTable[5], ParamSeparator);
}

// position is the offset of the field's first character, and 0 whenever the field does not exist.
struct FindCase {
  const char* name;
  std::u16string text;
  std::u16string separator;
  std::int32_t n;
  std::u16string field;
  std::int32_t position;
};

// A missing field and field 0 both report position 0, so only the text tells them apart.
// Separators other than the one given are plain characters. A longer separator is matched left to
// right without reuse: in a;;;b the first ;; ends field 0, ;b is field 1, and there is no field 2.
TEST(TextDelimitedFindField, Cases) {
  const std::u16string fs(FieldSeparator);
  const std::vector<FindCase> cases = {
      {"empty text", u"", fs, 0, u"", 0},
      {"empty text, later field", u"", fs, 2, u"", 0},
      {"first of A|B|", D("A|B|"), fs, 0, u"A", 0},
      {"second of A|B|", D("A|B|"), fs, 1, u"B", 2},
      {"trailing empty field", D("A|B|"), fs, 2, u"", 4},
      {"past the last field", D("A|B|"), fs, 3, u"", 0},
      {"no separator, field 0", u"ABC", fs, 0, u"ABC", 0},
      {"no separator, field 1", u"ABC", fs, 1, u"", 0},
      {"parameter separator", D("AB~CD"), std::u16string(ParamSeparator), 1, u"CD", 3},
      {"leading empty field", D("|X"), fs, 0, u"", 0},
      {"field behind leading separator", D("|X"), fs, 1, u"X", 1},
      {"adjacent separators", D("A||C"), fs, 2, u"C", 3},
      {"negative field number", D("A|B"), fs, -1, u"", 0},
      {"cut at NUL", D("A|B0|C"), fs, 1, u"B", 2},
      {"field behind NUL is gone", D("A|B0|C"), fs, 2, u"", 0},
      {"other separators are plain text", D("A^B|C"), fs, 0, D("A^B"), 0},
      {"longer separator, field 1", u"a;;;b", u";;", 1, u";b", 3},
      {"longer separator, field 2", u"a;;;b", u";;", 2, u"", 0},
      {"empty separator keeps the text whole", u"abc", u"", 0, u"abc", 0},
      {"empty separator has no field 1", u"abc", u"", 1, u"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FoundField found = FindField(c.text, c.separator, c.n);
    EXPECT_EQ(found.field, c.field);
    EXPECT_EQ(found.position, c.position);
    EXPECT_EQ(GetField(c.text, c.separator, c.n), c.field);
  }
}

struct CountCase {
  const char* name;
  std::u16string text;
  std::u16string separator;
  std::int32_t count;
};

// Text that is empty up to its first NUL has no fields; other text has one field more than
// separators. In a;;;b both overlapping ;; count, so CountFields gives 3 where FindField finds two
// fields; an empty separator leaves one field.
TEST(TextDelimitedCountFields, Cases) {
  const std::u16string fs(FieldSeparator);
  const std::vector<CountCase> cases = {
      {"empty text", u"", fs, 0},
      {"no separator", u"ABC", fs, 1},
      {"trailing separator", D("A|B|"), fs, 3},
      {"separator alone", D("|"), fs, 2},
      {"other separators do not count", D("A^B#C~D"), fs, 1},
      {"cut at NUL", D("A|B0|C|D"), fs, 2},
      {"NUL first", D("0|A"), fs, 0},
      {"overlapping longer separator", u"a;;;b", u";;", 3},
      {"empty separator", u"abc", u"", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CountFields(c.text, c.separator), c.count);
  }
}

struct ReplaceCase {
  const char* name;
  std::u16string text;
  std::u16string oldSeparator;
  std::u16string newSeparator;
  std::u16string result;
};

// Empty fields keep their places, so ;A;; keeps all three separators. An empty old separator gives
// an empty result, and the overlapping count in a;;;b adds a trailing empty field, giving a|;b|.
TEST(TextDelimitedReplaceSeparator, Cases) {
  const std::u16string fs(FieldSeparator);
  const std::u16string ls(ListSeparator);
  const std::vector<ReplaceCase> cases = {
      {"list to field separator", u"A;B;C", ls, fs, D("A|B|C")},
      {"empty text", u"", ls, fs, u""},
      {"empty old separator", u"A;B;C", u"", fs, u""},
      {"empty new separator runs fields together", u"A;B;C", ls, u"", u"ABC"},
      {"empty fields keep their places", u";A;;", ls, fs, D("|A||")},
      {"no separator in the text", u"ABC", ls, fs, u"ABC"},
      {"longer new separator", D("A|B"), fs, u"--", u"A--B"},
      {"cut at NUL", D("A;B0;C"), ls, fs, D("A|B")},
      {"overlapping longer separator", u"a;;;b", u";;", fs, D("a|;b|")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReplaceSeparator(c.text, c.oldSeparator, c.newSeparator), c.result);
  }
}

TEST(TextDelimitedReplaceSeparator, AgreesWithFieldByFieldRejoin) {
  // The rejoined text holds exactly the fields GetField gives, CountFields of them.
  const std::vector<std::pair<std::u16string, std::u16string>> texts = {
      {u"x;;;;y;;z", u";;"}, {u"aaaa", u"aa"}, {D("|||"), std::u16string(FieldSeparator)}, {u"q", u"q"}};
  for (const auto& [text, sep] : texts) {
    std::u16string expected = GetField(text, sep, 0);
    // The loop runs to the count CountFields gives, so any field that only its overlapping count
    // sees is joined too, read by GetField as empty.
    for (std::int32_t i = 1; i < CountFields(text, sep); ++i) expected += u"/" + GetField(text, sep, i);
    EXPECT_EQ(ReplaceSeparator(text, sep, u"/"), expected);
  }
}

class TextCredential : public ::testing::Test {
 protected:
  // Transforms a copy once with an explicit key, the default one when none is given, so the
  // machine setting plays no part in these tests.
  static std::string Stored(std::string plain, std::string_view key = kDefaultCredentialKey) {
    return DecodeRegistryCredential(plain, key);
  }
};

// Two passes must give the input back, and the stored form must differ from the input and hold no
// NUL, for texts both shorter and longer than the key.
TEST_F(TextCredential, TwoPassesGiveTheTextBack) {
  for (const std::string plain : {"sa", "p@ssw0rd!", "a longer password than one key block", "\xE9t\xE9"}) {
    std::string stored = Stored(plain);
    EXPECT_NE(stored, plain);
    EXPECT_EQ(stored.find('\0'), std::string::npos);
    EXPECT_EQ(Stored(stored), plain);
  }
}

TEST_F(TextCredential, ByteEqualToItsKeyByteStaysUnchanged) {
  const std::string key(kDefaultCredentialKey);
  // The key itself: every byte equals its key byte, so nothing changes and no NUL appears.
  EXPECT_EQ(Stored(key), key);
  // Only the matching position passes unchanged; position 8 uses key byte 0 again.
  const std::string text = "a" + key.substr(1, 1) + "cdefghi";
  const std::string stored = Stored(text);
  EXPECT_EQ(stored[1], key[1]);
  EXPECT_EQ(stored[8], static_cast<char>('i' ^ key[0]));
}

// The buffer form works in place on the first count bytes and returns the same pointer. Bytes past
// count, and those behind the embedded NUL, stay as they were, and a count of 0 changes nothing.
// The second three-byte pass restores the start, so the text up to its NUL is whole again.
TEST_F(TextCredential, TouchesOnlyTheGivenLength) {
  char buffer[] = "secret\0tail";
  char* result = DecodeRegistryCredential(buffer, 3);
  EXPECT_EQ(result, buffer);
  EXPECT_EQ(buffer[3], 'r');
  EXPECT_EQ(std::string(buffer + 7), "tail");
  EXPECT_EQ(DecodeRegistryCredential(buffer, 0), buffer);
  DecodeRegistryCredential(buffer, 3);
  EXPECT_EQ(std::string(buffer), "secret");
}

TEST_F(TextCredential, KeyDecidesTheStoredForm) {
  EXPECT_NE(Stored("password", "ABCDEFGH"), Stored("password"));
  EXPECT_EQ(Stored(Stored("password", "ABCDEFGH"), "ABCDEFGH"), "password");
}

TEST_F(TextCredential, RejectsAKeyThatIsNotEightPrintableCharacters) {
  // Keys of five, nine and zero characters, and one holding a tab, must all raise E_INVALIDARG
  // before the text is touched.
  for (const std::string_view key : {std::string_view("short"), std::string_view("ninechars"),
                                     std::string_view("tab\there"), std::string_view("")}) {
    std::string text = "password";
    try {
      DecodeRegistryCredential(text, key);
      ADD_FAILURE() << "accepted key of length " << key.size();
    } catch (const ComError& e) {
      EXPECT_EQ(e.Error(), E_INVALIDARG);
    }
    EXPECT_EQ(text, "password");
  }
}


// The key comes from the installation setting; a machine without it uses the installed default.
class TextCredentialSetting : public ::testing::Test {
 protected:
  // Each test starts from the store UseInMemoryRegistry provides, so no setting exists until
  // Install writes one.
  void SetUp() override { pelmar::test::UseInMemoryRegistry(); }
  // Writes the key as a string value under kCredentialKeyPath in LocalMachine; a failing ASSERT
  // here returns only from this helper, and the test goes on.
  static void Install(std::u16string_view key) {
    auto& store = registry::Current();
    ASSERT_EQ(store.CreateKey(registry::Root::LocalMachine, kCredentialKeyPath), registry::Status::Ok);
    ASSERT_EQ(store.SetString(registry::Root::LocalMachine, kCredentialKeyPath, kCredentialKeyValue, key),
              registry::Status::Ok);
  }
};

TEST_F(TextCredentialSetting, MissingSettingGivesTheDefault) {
  EXPECT_EQ(ReadCredentialKey(), kDefaultCredentialKey);
  std::string viaSetting = "password";
  std::string viaDefault = "password";
  // The one-argument form reads its key through the setting, so with no setting it must agree with
  // the default key.
  DecodeRegistryCredential(viaSetting);
  DecodeRegistryCredential(viaDefault, kDefaultCredentialKey);
  EXPECT_EQ(viaSetting, viaDefault);
  // An empty setting counts as absent, not as a malformed key.
  Install(u"");
  EXPECT_EQ(ReadCredentialKey(), kDefaultCredentialKey);
}

TEST_F(TextCredentialSetting, InstalledKeyDecodes) {
  Install(u"Zq8#Lm2!");
  EXPECT_EQ(ReadCredentialKey(), "Zq8#Lm2!");
  std::string stored = "password";
  DecodeRegistryCredential(stored, "Zq8#Lm2!");
  char buffer[9] = {};
  stored.copy(buffer, 8);
  EXPECT_EQ(std::string(DecodeRegistryCredential(buffer, 8)), "password");
}

TEST_F(TextCredentialSetting, MalformedSettingIsRefusedNotGuessed) {
  // A ten-character setting is an error, not a reason to fall back to the default key.
  Install(u"toolongkey");
  std::string text = "password";
  try {
    DecodeRegistryCredential(text);
    ADD_FAILURE() << "decoded with a malformed key";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Error(), E_INVALIDARG);
  }
  EXPECT_EQ(text, "password");
}

TEST(TextCredentialInstalled, InstallationWritesTheDefaultKey) {
  // Stored credentials written with the built-in default must still decode on a new machine.
  pelmar::test::InstallFreshMachine();
  std::u16string installed;
  ASSERT_EQ(registry::Current().GetString(registry::Root::LocalMachine, kCredentialKeyPath, kCredentialKeyValue,
                                          &installed),
            registry::Status::Ok);
  // The setting is held as UTF-16, so the default key is widened character by character for the
  // comparison.
  EXPECT_EQ(installed, std::u16string(kDefaultCredentialKey.begin(), kDefaultCredentialKey.end()));
  EXPECT_EQ(ReadCredentialKey(), kDefaultCredentialKey);
}

}  // namespace
}  // namespace pelmar::client
