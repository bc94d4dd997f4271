// The stand-in's answers to the enquiry's operations: the class group of a proposal and the
// statements of the submission screen of a user.
#include <gtest/gtest.h>

#include "pages/enquiry/mod_enquiry.h"
#include "peers/insurer/common/glbdlgs_handlers.h"
#include "peers/insurer/enquiry/enquiry_handlers.h"

namespace pelmar::peers {
namespace {

// Checks GetClassGroupByProposalNo over the fixture proposals, and the role, menu, screen and link
// statements the submission screen sends through the global dialogs' ExecuteSQLStmt operation. The
// class group comes back as the error code with empty text. Each statement's expected error and
// rows are compared, including hand-written statements the handler must reject.
TEST(EnquiryHandlersTest, ClassGroupOfAProposal) {
  auto state = FixtureEnquiryStandInState();
  // References are agent/proposal. Another agent's reference, or a reference with no agent part,
  // gives kUnknownProposal.
  const std::pair<const char16_t*, std::int32_t> cases[] = {{u"AG001/A-000100", 0},
                                                            {u"AG001/A-000101", 1},
                                                            {u"AG001/A-000102", 2},
                                                            {u"AG002/A-000100", kUnknownProposal},
                                                            {u"A-000100", kUnknownProposal}};
  for (const auto& [reference, group] : cases) {
    HandlerResult r = GetClassGroupByProposalNo(*state, reference);
    EXPECT_EQ(r.error, group);
    EXPECT_EQ(r.returnValue, u"");
  }
}

// The statements are built by the enquiry page's own builders, so this checks what the page
// actually sends.
TEST(EnquiryHandlersTest, SubmissionScreenStatements) {
  using namespace enquiry::modEnquiry;
  GlbDlgsHandlers h(FixtureGlbDlgsData());
  auto sql = [&](const std::u16string& statement) {
    // The same operation the client calls.
    return h.Handle(u"DazoRodazaded.Maintenance.ExecuteSQLStmt", statement);
  };
  struct Case {
    std::u16string statement;
    std::int32_t error;
    std::u16string rows;
  } cases[] = {
      {SelectRoleOfUser(u"admin01"), 0, u"ADMIN"},
      {SelectRoleOfUser(u"o'neil01"), 0, u"ADMIN"},
      {SelectRoleOfUser(u"nobody"), 0, u""},
      {SelectMenuOfRole(u"ADMIN", u"M1310"), 0, u"M1310"},
      {SelectMenuOfRole(u"ADMIN", u"M1302"), 0, u""},
      {SelectMenuOfRole(u"AGENT", u"M1310"), 0, u""},
      {SelectScreenOfMenu(u"M1310"), 0, u"S1310"},
      {SelectLinkOfScreen(u"S1310"), 0, u"CNReplen.htm"},
      {SelectLinkOfScreen(u"S1302"), 0, u"CNSubmUp.htm"},
      // What the quoting keeps out: a value that would close its literal.
      {u"SELECT RoleKey FROM [USER] WHERE UserId = 'o'neil01'", kBadStatement, u""},
      {u"SELECT MenuKey FROM RoleMapping WHERE RoleKey = 'ADMIN'", kBadStatement, u""},
  };
  for (const auto& c : cases) {
    HandlerResult r = sql(c.statement);
    // The statement is printed with any failure so the failing case can be told apart.
    EXPECT_EQ(r.error, c.error) << ToUtf8(c.statement);
    EXPECT_EQ(r.returnValue, c.rows) << ToUtf8(c.statement);
  }
}

}  // namespace
}  // namespace pelmar::peers
