/*
 * Tests CErrorLog and the free logging helpers against an in-memory registry and a fixed clock.
 * The cases cover how the folder value, the product name and the "D:\" fallback form the file
 * path; how the error text falls back to the standard message; the layouts of database-error,
 * exception and debug records; owner-only file modes; integer reads from the registry; and the
 * labelled strings of an event log entry. Records are checked by reading the written ANSI files
 * back.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "client/records/errorlog.h"
#include "platform/automation/clock.h"
#include "platform/automation/oledate.h"
#include "platform/db/connection.h"
#include "platform/files/machine.h"
#include "platform/files/textfile.h"
#include "platform/registry/store.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::client {
namespace {

using registry::Root;

class ErrorLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UseInMemoryRegistry();
    std::filesystem::create_directories(files::ToLocalPath(u"C:\\Logs\\"));
    std::filesystem::create_directories(files::ToLocalPath(u"D:\\"));
  }
  static void SetPath(std::u16string_view product, std::u16string_view value) {
    // Writes the Error Log Path of the given product's key, creating the key first.
    const std::u16string key = u"SOFTWARE\\Torvane\\Ulvo\\" + std::u16string(product);
    registry::Current().CreateKey(Root::LocalMachine, key);
    registry::Current().SetString(Root::LocalMachine, key, u"Error Log Path", value);
  }
  static std::u16string Read(std::u16string_view windowsPath) {
    const auto path = files::ToLocalPath(windowsPath);
    // "<missing>" keeps an absent file distinct from an empty one.
    return std::filesystem::exists(path) ? files::ReadAnsiText(path) : std::u16string(u"<missing>");
  }
  // Fixes the time stamp of every record written in these tests.
  ScopedClock clock_{std::make_shared<ManualClock>(MakeOleDate(2004, 3, 5, 14, 7, 9))};
};

TEST_F(ErrorLogTest, FolderRulesNameTheFile) {
  // The folder value is joined to the file name as it stands: "C:\Logs" + "Pelmar" +
  // "COMError.txt" gives "C:\LogsPelmarCOMError.txt"; a missing or empty value falls back to
  // "D:\".
  struct Case {
    const char16_t* value;  // nullptr: no value at all
    const char* product;    // nullptr: the default constructor
    const char16_t* file;
  } cases[] = {
      {u"C:\\Logs\\", nullptr, u"C:\\Logs\\COMError.txt"},
      {u"C:\\Logs\\", "Pelmar", u"C:\\Logs\\PelmarCOMError.txt"},
      {u"C:\\Logs", "Pelmar", u"C:\\LogsPelmarCOMError.txt"},
      {nullptr, nullptr, u"D:\\COMError.txt"},
      {nullptr, "Pelmar", u"D:\\PelmarCOMError.txt"},
      {u"", "Pelmar", u"D:\\PelmarCOMError.txt"},
  };
  for (const auto& c : cases) {
    // Resets the registry for each case so that a value from the previous case cannot hide a
    // missing one.
    test::UseInMemoryRegistry();
    if (c.value) {
      // Both keys are set because the default constructor reads the Cavrel key and the product
      // constructor reads the named key.
      SetPath(u"Cavrel", c.value);
      SetPath(u"Pelmar", c.value);
    }
    const ComError error(E_FAIL, u"boom");
    if (c.product) {
      CErrorLog(c.product).LogComError(u"C", u"M", error);
    } else {
      CErrorLog().LogComError(u"C", u"M", error);
    }
    const auto text = Read(c.file);
    // E_FAIL appears as the signed decimal -2147467259, followed by the description.
    EXPECT_EQ(text, u"Error Occurred at: 05-Mar-2004 02:07:09 PM\r\nClass: C\r\nMethod: M\r\nError: \r\n"
                    u"(-2147467259) - boom\r\n\r\n")
        << ToUtf8(c.file);
    // Cases share file paths (the last two both write "D:\PelmarCOMError.txt"), so each case
    // deletes its file.
    std::filesystem::remove(files::ToLocalPath(c.file));
  }
}

TEST_F(ErrorLogTest, ErrorTextFallsBackToTheStandardMessage) {
  struct Case {
    HRESULT hr;
    const char16_t* description;
    const char16_t* text;
  } cases[] = {
      {E_FAIL, u"", u"Unspecified error"},
      {Hr(0x80040200), u"", u"Unknown error 0x80040200"},
      {Hr(0x80040201), u"", u"IDispatch error #1"},
      {Hr(0x80040E14), u"", u"IDispatch error #3092"},
      {E_FAIL, u"given", u"given"},
  };
  // An empty description gives the standard message of the HRESULT, which covers the system's text
  // and both fallback forms; a given description is used as it is.
  for (const auto& c : cases) EXPECT_EQ(ComErrorText(ComError(c.hr, c.description)), c.text);
}

TEST_F(ErrorLogTest, DatabaseErrorsExceptionsAndDebugLines) {
  SetPath(u"Cavrel", u"C:\\Logs\\");
  const CErrorLog log;
  auto connection = db::Connection::Create();
  // The failed open leaves its errors on the connection's Errors collection; the raised error
  // itself is ignored here.
  try {
    connection->Open(u"DSN=Nowhere");
  } catch (const ComError&) {
  }
  log.LogDBErrors(*connection);
  // Each error becomes three TAB-led lines after the stamp, followed by a blank line.
  EXPECT_EQ(Read(u"C:\\Logs\\DBError.txt"),
            u"Error Occurred at: 05-Mar-2004 02:07:09 PM\r\n"
            u"\tError No: -2147467259\r\n"
            u"\tError Desc: [Microsoft][ODBC Driver Manager] Data source name not found and no default driver specified\r\n"
            u"\tError Source: Microsoft OLE DB Provider for ODBC Drivers\r\n\r\n");
  // With no errors left, only the stamp line is written.
  connection->ClearErrors();
  std::filesystem::remove(files::ToLocalPath(u"C:\\Logs\\DBError.txt"));
  log.LogDBErrors(*connection);
  EXPECT_EQ(Read(u"C:\\Logs\\DBError.txt"), u"Error Occurred at: 05-Mar-2004 02:07:09 PM\r\n");

  errno = 0;
  log.LogException(u"C", u"M");
  EXPECT_EQ(Read(u"C:\\Logs\\ExceptionError.txt"),
            u"Error Occurred at: 05-Mar-2004 02:07:09 PM\r\nClass: C\r\nMethod: M\r\nError: \r\n\r\n\r\n");

  // The debug folder is "D:\" without a value; WriteLine stamps the line when asked.
  log.WriteLine(nullptr, u"hello", true);
  EXPECT_EQ(Read(u"D:\\DebugLog.txt"), u"05-Mar-2004 02:07:09 PM\thello\r\n");
  // A folder that does not exist loses the record silently.
  const BStr nowhere = u"Q:\\No\\Such\\File.txt";
  // No exception escapes; the record is simply not written.
  log.WriteLine(&nowhere, u"lost", false);
}

// Every log file the client starts is readable by its owner alone, whatever the file-creation mask.
TEST_F(ErrorLogTest, LogFilesAreOwnerOnly) {
  // The mask 022 would normally leave files group- and world-readable; the checks expect mode 0600
  // regardless.
  test::ScopedUmask mask(022);
  SetPath(u"Cavrel", u"C:\\Logs\\");
  const CErrorLog log;
  log.LogException(u"C", u"M");
  log.WriteLine(nullptr, u"hello", true);
  // The event log call creates Application.log under the machine root, which is checked with the
  // two log files.
  ReportEventLogError(0, u"CLookup", u"CLookup", u"GetClassGroup", std::nullopt);
  EXPECT_EQ(test::FileMode(files::ToLocalPath(u"C:\\Logs\\ExceptionError.txt")), 0600);
  EXPECT_EQ(test::FileMode(files::ToLocalPath(u"D:\\DebugLog.txt")), 0600);
  EXPECT_EQ(test::FileMode(test::TestMachineRoot() / "eventlog" / "Application.log"), 0600);
}

TEST_F(ErrorLogTest, RegistryIntegerReads) {
  auto& store = registry::Current();
  store.CreateKey(Root::LocalMachine, u"SOFTWARE\\T");
  store.SetString(Root::LocalMachine, u"SOFTWARE\\T", u"N", u"  -42abc");
  store.SetString(Root::LocalMachine, u"SOFTWARE\\T", u"Z", u"abc");
  int value = 7;
  // "  -42abc" reads as -42, since leading blanks are skipped and reading stops at the first
  // non-digit; "abc" is present but has no digits, so the call succeeds with 0.
  EXPECT_TRUE(ReadRegistryInteger("SOFTWARE\\T", "N", value));
  EXPECT_EQ(value, -42);
  EXPECT_TRUE(ReadRegistryInteger("SOFTWARE\\T", "Z", value));
  EXPECT_EQ(value, 0);
  value = 7;
  // A missing value or key returns false and leaves the output at 7.
  EXPECT_FALSE(ReadRegistryInteger("SOFTWARE\\T", "Missing", value));
  EXPECT_FALSE(ReadRegistryInteger("SOFTWARE\\Missing", "N", value));
  EXPECT_EQ(value, 7);
}

TEST_F(ErrorLogTest, EventLogEntryLabels) {
  // A null and an empty value both print as "<None>"; the label is followed by a TAB and ": ".
  EXPECT_EQ(FormatEventLogLine(u"Description ", std::nullopt), u"\r\nDescription \t: <None>");
  EXPECT_EQ(FormatEventLogLine(u"Description ", u""), u"\r\nDescription \t: <None>");
  ReportEventLogError(0, u"CLookup", u"CLookup", u"GetClassGroup", std::nullopt);
  const auto entries = ReadEventLogEntries();
  ASSERT_EQ(entries.size(), 1u);
  // The entry's type is Error, the category is passed through as 0, and the four strings keep the
  // order component, class, method, description.
  EXPECT_EQ(entries[0].type, u"Error");
  EXPECT_EQ(entries[0].category, 0);
  EXPECT_EQ(entries[0].strings,
            (std::vector<std::u16string>{u"\r\nComponent   \t: CLookup", u"\r\nClass     \t\t: CLookup",
                                         u"\r\nMethod      \t: GetClassGroup", u"\r\nDescription \t: <None>"}));
}

}  // namespace
}  // namespace pelmar::client
