// The insurer's texts as the print code of every family reads them.
#include "pages/toolkit/print_resources/insurer_texts.h"

#include <gtest/gtest.h>

namespace pelmar::print_resources {
namespace {

TEST(InsurerTextsTest, TheShippedTableIsReadOnceAndLookedUpByName) {
  const report::ResourceTable& table = InsurerTexts();
  EXPECT_EQ(&table, &InsurerTexts());  // one table per component
  EXPECT_EQ(InsurerText(u"ReceiptCompanyName"), u"INSURER NAME BERHAD");
  EXPECT_EQ(InsurerText(u"GeneralTelephone"), u"00-0000 0000");
  EXPECT_EQ(InsurerText(u"InsurerLogo"), u"INSURER LOGO");  // a picture without its file: a placeholder
  for (const char16_t* missing : {u"NoSuchText", u"receiptcompanyname", u""}) EXPECT_EQ(InsurerText(missing), u"");
  // Every entry has a text; a layout naming one takes it as it stands.
  for (const auto& [name, text] : table) EXPECT_FALSE(text.empty()) << ToUtf8(name);
  const auto layout = report::ParseLayout(
      "report r\nsection s kind=Detail height=500\n  label lblName left=0 top=0 width=100 height=100 "
      "caption=@ReceiptCompanyName\n",
      table);
  EXPECT_EQ(layout.sections.at(0).controls.at(0).caption, InsurerText(u"ReceiptCompanyName"));
}

}  // namespace
}  // namespace pelmar::print_resources
