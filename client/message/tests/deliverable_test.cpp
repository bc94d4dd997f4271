#include <gtest/gtest.h>

#include "platform/automation/com.h"
#include "platform/registry/classes.h"
#include "platform/testsupport/testsupport.h"
#include "platform/ui/headless.h"

using namespace pelmar;

// The deliverable registers itself in the machine's registry store; a host then creates the class
// by its programmatic identifier, which loads the library, and the boxes it shows reach the host's
// user interface.
TEST(MessageCatalogueDeliverable, RegistersAndServesTheHostsUserInterface) {
  ASSERT_TRUE(test::RegisterDeliverable(MESSAGE_CATALOGUE_LIBRARY));
  registry::InstallClassResolver();

  std::u16string model;
  registry::Current().GetString(registry::Root::ClassesRoot,
                                u"CLSID\\{7224FCE5-7D61-4F75-B334-8223F7433AA9}\\InprocServer32", u"ThreadingModel",
                                &model);
  EXPECT_EQ(model, u"Apartment");

  auto ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scope(ui);
  ui->Answer(ui::IDNO);
  ObjectPtr message = CreateObject(u"UlvoCMInsurance.Message");
  ASSERT_NE(message, nullptr);
  Variant answer = Invoke(message, u"MessageBox", {Variant(2010005), Variant(u"Exit"), Variant(u"Pelmar")});
  EXPECT_EQ(answer.ToLong(), ui::IDNO);
  auto t = ui->Transcript();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].text, u"Are you sure you want to exit Pelmar application?");
  EXPECT_EQ(t[0].style, 36u);
}
