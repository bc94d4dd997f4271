// The demo of the main road. For now: create a class by programmatic identifier and call it late-bound.
#include <cstdio>

#include "platform/automation/com.h"
#include "platform/automation/vb.h"

using namespace pelmar;

namespace {

const Guid kDemoClsid = Guid::Of(u"{3F6C1E7A-9B52-4D0E-8C1A-5E2B7D9F0A11}");

// A small script-facing class: formats a premium the way the pages show it.
class DemoFormatter : public AutomationObject {
 public:
  const MemberTable* Members() const override {
    static const MemberTable table{
        MemberTable::Method<DemoFormatter>(u"FormatPremium", 1, [](DemoFormatter&, Arguments& a) {
          return Variant(vb::Format(a.at(0), u"###,##0.00"));
        }),
    };
    return &table;
  }
};

}  // namespace

int main() {
  ClassRegistry::Instance().Register(ClassInfo{kDemoClsid, u"PelmarDemo.Formatter", {}, u"Demo formatter",
                                               ThreadingModel::Apartment, {},
                                               [] { return std::make_shared<DemoFormatter>(); }});
  std::printf("Creating \"PelmarDemo.Formatter\" by programmatic identifier\n");
  ObjectPtr formatter = CreateObject(u"PelmarDemo.Formatter");
  Variant result = Invoke(formatter, u"FormatPremium", {Variant(u"1234.5")});
  std::printf("FormatPremium(\"1234.5\") called late-bound gives \"%s\"\n", ToUtf8(result.ToBStr()).c_str());
  return 0;
}
