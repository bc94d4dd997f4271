/*
 * Checks the message catalogue against a reference list file and a scripted headless user
 * interface: each entry's text and style, placeholder filling, the fallback for numbers a block
 * does not hold, the button returned per style, the silent case with no active window, conversion
 * through the ANSI code page, independence of calls, the lookup helper and creation through the
 * class registry. Each fixture test installs one HeadlessUi for its whole run and reads what the
 * user saw from its transcript, cleared after every box.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "client/message/message.h"
#include "platform/automation/com.h"
#include "platform/ui/headless.h"

using namespace pelmar;
using namespace pelmar::client;
using pelmar::ui::HeadlessUi;

namespace {

// One line of the reference list: message number, expected style and the text after unescaping.
struct Expected {
  std::int32_t id;
  std::uint32_t style;
  std::u16string text;
};

// The reference list keeps each text as it is written in the message list: "\n", "\r\n" and "\t"
// spelled out with a backslash.
std::u16string Unescape(const std::string& raw) {
  std::string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // A backslash followed by n, r or t becomes that control character, while a backslash before
    // any other character, or as the last character, stays as written.
    if (raw[i] == '\\' && i + 1 < raw.size()) {
      char c = raw[i + 1];
      if (c == 'n') { out += '\n'; ++i; continue; }
      if (c == 'r') { out += '\r'; ++i; continue; }
      if (c == 't') { out += '\t'; ++i; continue; }
    }
    out += raw[i];
  }
  // The list is read as UTF-8 and widened only after the escapes are resolved.
  return FromUtf8(out);
}

std::vector<Expected> LoadReference() {
  std::string path = MESSAGE_REFERENCE_LIST;
  std::ifstream in(path, std::ios::binary);
  // A missing file records a failure and yields an empty list, which the count check of the first
  // test then also rejects.
  EXPECT_TRUE(in) << path;
  std::vector<Expected> list;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    // The fields are tab-separated: number, style, then the text to the end of the line; tabs
    // inside a text are written as "\t", so the second tab always ends the style.
    std::size_t a = line.find('\t'), b = line.find('\t', a + 1);
    list.push_back({std::stoi(line.substr(0, a)), static_cast<std::uint32_t>(std::stoul(line.substr(a + 1, b - a - 1))),
                    Unescape(line.substr(b + 1))});
  }
  return list;
}

class MessageTest : public ::testing::Test {
 protected:
  // The handle given here is the active window, and every box must be owned by it, as the owner
  // check against 0x1234 confirms.
  std::shared_ptr<HeadlessUi> ui = std::make_shared<HeadlessUi>(0x1234);
  // Declared before message, so the interface is in place before the Message is built and is
  // removed only after it is destroyed, since members are destroyed in reverse order.
  ui::ScopedUserInterface scope{ui};
  Message message;

  // Shows one message and gives the box as the user saw it.
  ui::MessageBoxRecord Show(std::int32_t id, std::array<std::u16string, 5> o = {}, std::int32_t* result = nullptr) {
    // MessageBox overwrites this only when it shows a box.
    std::int32_t r = -99;
    message.MessageBox(id, u"Title", o[0], o[1], o[2], o[3], o[4], r);
    if (result) *result = r;
    auto t = ui->Transcript();
    // Clearing keeps each Show reading only its own box.
    ui->ClearTranscript();
    EXPECT_EQ(t.size(), 1u) << id;
    // On a wrong count the empty record keeps the caller from indexing an empty transcript.
    return t.empty() ? ui::MessageBoxRecord{} : t.back();
  }
  std::size_t Shown() const { return ui->Transcript().size(); }
};

}  // namespace

TEST_F(MessageTest, EveryMessageShowsItsTextAndStyleExactly) {
  std::vector<Expected> reference = LoadReference();
  ASSERT_EQ(reference.size(), 160u);
  std::map<int, int> perTable;
  for (const Expected& e : reference) {
    // Options that are their own placeholders leave the text exactly as stored.
    auto box = Show(e.id, {u"%1", u"%2", u"%3", u"%4", u"%5"});
    EXPECT_EQ(box.text, e.text) << e.id;
    EXPECT_EQ(box.style, e.style) << e.id;
    EXPECT_EQ(box.caption, u"Title");
    EXPECT_EQ(box.owner, 0x1234u);
    // A number outside every block would appear as key -1 and fail the per-table check below.
    ++perTable[Message::TableOf(e.id)];
  }
  // 62 + 62 + 26 + 10 gives the 160 entries checked above.
  EXPECT_EQ(perTable, (std::map<int, int>{{0, 62}, {1, 62}, {2, 26}, {3, 10}}));
}

TEST_F(MessageTest, PlaceholdersAreFilledFromTheOptions) {
  struct Case {
    std::int32_t id;
    std::array<std::u16string, 5> options;
    std::u16string shown;
  } cases[] = {
      {2010052, {u"A", u"B", u"C", u"D"}, u"A \nProceed to save Cover Note for [ B ; C ; D ] ?"},
      {1210008, {}, u" must be greater than 0!"},  // an empty option removes the placeholder only
      {2310007, {u"X", u"Y"}, u"Failed to restart % Service!"},  // a lone "%" is no placeholder
      {2310003, {u"Old", u"A1234567"}, u"Old IC number incorrect. Format [A1234567]."},
      // Only the first occurrence of a placeholder is replaced.
      {2210010, {u"Age", u"70"}, u"Invalid Age!\n%1 Should <= 70"},
      {2210014, {u"policy"}, u"Do you want to revert this deleted policy to a valid %1?"},
      // What an option brings in is shown as it is: a "%2" in the first option is no placeholder.
      {1210025, {u"%2", u"Total"}, u"%2 must tally with Total!"},
      {2310008, {u"D:\\Backup\\pelmar.bak"},
       u"Database is successfully backed-up as\r\n\"D:\\Backup\\pelmar.bak\"\r\nPlease store the backup copy to "
       u"another device/ media."},
      {2310008, {u"C:\\a%2Fb.bak", u"X"},
       u"Database is successfully backed-up as\r\n\"C:\\a%2Fb.bak\"\r\nPlease store the backup copy to "
       u"another device/ media."},
      // Unused options change nothing.
      {1010003, {u"a", u"b", u"c", u"d", u"e"}, u"Record has been saved successfully."},
  };
  for (const auto& c : cases) EXPECT_EQ(Show(c.id, c.options).text, c.shown) << c.id;
}

TEST_F(MessageTest, NumbersOutsideTheHeldIdsOfABlock) {
  struct Case {
    std::int32_t id;
    std::u16string shown;  // "" when nothing is shown
  } cases[] = {
      {1000000, u"No record found."},
      {1410004, u"No record found."},
      {1999999, u"No record found."},
      {1010013, u"No record found."},  // gaps inside table 1
      {1300000, u"No record found."},
      {1400000, u"No record found."},
      {2000000, u"opt is not a registered user!"},
      {2010063, u"opt is not a registered user!"},
      {2099999, u"opt is not a registered user!"},
      {2200000, u"opt has been changed since the last premium calculation.\nData on  will be cleared. Do you wish "
                u"to proceed?"},
      {2310011, u"Change of opt will treat as NEW transaction type. Do you wish to proceed?"},
      {999999, u""},
      {2100000, u""},
      {2199999, u""},
      {2400000, u""},
      {-1010001, u""},
      {0, u""},
  };
  for (const auto& c : cases) {
    std::int32_t r = -5;
    // Option 1 is "opt" and the rest are empty, so a fallback text shows "opt" at its first
    // placeholder; 2200000 shows that an empty option 2 leaves only the spaces around it.
    message.MessageBox(c.id, u"T", u"opt", u"", u"", u"", u"", r);
    auto t = ui->Transcript();
    ui->ClearTranscript();
    // A number of no block shows nothing and keeps -5; an unheld number inside a block shows that
    // table's first entry, the index FindMessageIndex gives for any id a table does not hold.
    if (c.shown.empty()) {
      EXPECT_TRUE(t.empty()) << c.id;
      EXPECT_EQ(r, -5) << c.id;
    } else {
      ASSERT_EQ(t.size(), 1u) << c.id;
      EXPECT_EQ(t[0].text, c.shown) << c.id;
      EXPECT_EQ(r, t[0].answer) << c.id;
    }
  }
}

TEST_F(MessageTest, ReturnsTheButtonPressedForEachStyleFamily) {
  // One message per style of the catalogue; every button it offers, and Enter for the default.
  struct Case {
    std::int32_t id;
    std::uint32_t style;
    std::vector<int> buttons;
    int enter;
  } cases[] = {
      {1210038, 16, {ui::IDOK}, ui::IDOK},
      {2010052, 33, {ui::IDOK, ui::IDCANCEL}, ui::IDOK},
      {1410001, 35, {ui::IDYES, ui::IDNO, ui::IDCANCEL}, ui::IDYES},
      {2010005, 36, {ui::IDYES, ui::IDNO}, ui::IDYES},
      {1210002, 48, {ui::IDOK}, ui::IDOK},
      {1210001, 49, {ui::IDOK, ui::IDCANCEL}, ui::IDOK},
      {2210016, 52, {ui::IDYES, ui::IDNO}, ui::IDYES},
      {1010001, 64, {ui::IDOK}, ui::IDOK},
      {1010005, 65, {ui::IDOK, ui::IDCANCEL}, ui::IDOK},
      {1210004, 305, {ui::IDOK, ui::IDCANCEL}, ui::IDCANCEL},
  };
  for (const auto& c : cases) {
    for (int button : c.buttons) {
      // Scripts the button for the next box only, so the box shown after the loop gets no script.
      ui->Answer(button);
      std::int32_t r = 0;
      auto box = Show(c.id, {}, &r);
      EXPECT_EQ(box.style, c.style) << c.id;
      EXPECT_EQ(r, button) << c.id;
    }
    std::int32_t r = 0;
    Show(c.id, {}, &r);  // no scripted answer: Enter
    // The default differs by style: Cancel for 305, the first button for every other style listed.
    EXPECT_EQ(r, c.enter) << c.id;
  }
}

TEST_F(MessageTest, NoActiveWindowShowsNothingAndKeepsTheCallersValue) {
  // With no active window MessageBox still returns S_OK, but shows nothing and leaves r unwritten.
  ui->SetActiveWindow(0);
  std::int32_t r = 12345;
  EXPECT_EQ(message.MessageBox(1010001, u"T", u"", u"", u"", u"", u"", r), S_OK);
  EXPECT_EQ(r, 12345);
  EXPECT_EQ(Shown(), 0u);
}

TEST_F(MessageTest, TextAndCaptionAreShownThroughTheAnsiCodePage) {
  std::int32_t r = 0;
  // Characters the ANSI code page lacks become one "?" each, in option text and caption alike,
  // while é and € pass through.
  message.MessageBox(1010002, u"Caf\u00e9 \u4e2d", u"\u20ac 5 \u4e2d\u6587", u"", u"", u"", u"", r);
  auto t = ui->Transcript();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].text, u"\u20ac 5 ?? has been generated successfully.");
  EXPECT_EQ(t[0].caption, u"Caf\u00e9 ?");
}

TEST_F(MessageTest, ResultDoesNotDependOnEarlierCalls) {
  // The last call repeats this one after calls to other numbers and another option, so no earlier
  // substitution may leak into a later result.
  auto first = Show(2010011, {u"Vehicle No"});
  Show(2310004);
  Show(1319999);
  Show(2010011, {u"Other"});
  EXPECT_EQ(Show(2010011, {u"Vehicle No"}).text, first.text);
}

TEST(MessageLookup, BinarySearchFindsHeldIdsAndEndsOnEveryOther) {
  std::vector<std::int32_t> ids{10, 20, 30, 40, 50};
  for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(Message::FindMessageIndex(ids, ids[i]), i);
  // Ids below, between or above the held ones all give index 0.
  for (std::int32_t id : {0, 9, 11, 25, 49, 51, 1000}) EXPECT_EQ(Message::FindMessageIndex(ids, id), 0u) << id;
}

TEST(MessageClass, CreatedByIdentifierAndCalledLateBound) {
  auto ui = std::make_shared<HeadlessUi>();
  ui::ScopedUserInterface scope(ui);
  ClassRegistry::Instance().Register(MessageClass());
  // The destructor unregisters the class even when an assertion ends the test early.
  struct Unregister {
    ~Unregister() { ClassRegistry::Instance().Unregister(CLSID_Message); }
  } unregister;

  auto typed = CreateAs<IMessage>(CLSID_Message);
  ASSERT_TRUE(typed);
  ObjectPtr obj = CreateObject(u"UlvoCMInsurance.Message");
  EXPECT_TRUE(obj->Supports(IID_IMessage));
  EXPECT_TRUE(obj->Supports(IID_ISupportErrorInfo));

  ui->Answer(ui::IDCANCEL);
  Arguments args{Variant(2010012), Variant(u"Confirm"), Variant(u"to quit"), Variant(u""), Variant(u""),
                 Variant(u""), Variant(u""), Variant(std::int32_t(0))};
  // All eight arguments are passed; the last is the by-reference result, written back into args as
  // well as returned.
  Variant result = InvokeById(obj, DISPID_Message_MessageBox, args);
  EXPECT_EQ(result.ToLong(), ui::IDCANCEL);
  EXPECT_EQ(args[7].ToLong(), ui::IDCANCEL);
  // Options may be left out.
  EXPECT_EQ(Invoke(obj, u"messagebox", {Variant(1010001), Variant(u"T")}).ToLong(), ui::IDOK);
  // Two boxes: the Cancel one, and one from the call by lowercase name with the options left out,
  // which takes OK by default.
  auto t = ui->Transcript();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].text, u"Are you sure to quit?");
  EXPECT_EQ(t[0].caption, u"Confirm");
}
