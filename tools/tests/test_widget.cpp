// A small deliverable for the tests of registration and creation through the registry.
#include "platform/registry/deliverable.h"

namespace {

// An automation object with one method, Echo, which prefixes its first argument with "echo:", so
// "hi" gives "echo:hi".
class TestWidget : public pelmar::AutomationObject {
 public:
  const pelmar::MemberTable* Members() const override {
    // Static, so the table is built on the first call and shared by every instance.
    static const pelmar::MemberTable table{
        pelmar::MemberTable::Method<TestWidget>(u"Echo", 1, [](TestWidget&, pelmar::Arguments& a) {
          return pelmar::Variant(u"echo:" + a.at(0).ToBStr());
        }),
    };
    return &table;
  }
};

pelmar::ClassInfo TestWidgetClass() {
  pelmar::ClassInfo c;
  // The same GUID as the test's kWidget, which reads this class's registry key.
  c.clsid = pelmar::Guid::Of(u"{3F6B1C2D-8E4A-4B7C-9D0E-1F2A3B4C5D6E}");
  c.progId = u"PelmarTest.Widget";
  c.versionedProgId = u"PelmarTest.Widget.1";
  c.description = u"Widget Class";
  // The test expects this to appear as "Apartment" under ThreadingModel.
  c.threading = pelmar::ThreadingModel::Apartment;
  c.create = [] { return std::make_shared<TestWidget>(); };
  return c;
}

}  // namespace

PELMAR_DELIVERABLE_CLASSES(TestWidgetClass())
