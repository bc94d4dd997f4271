#pragma once
// The page classes of the quotation screen: the frame page Main ("QttMain.htm") and its tab pages
// Cover ("QttCover.htm") and Premium ("QttPrem.htm"). Each is created inside its HTML page and
// reaches the component the frame page made, so all share one quotation record. Main and Premium
// have namesakes in the proposal screen: these are the quotation's own, under their own class and
// programmatic identifiers.
#include <memory>
#include <vector>

#include "pages/quotation/quotation_state.h"
#include "platform/automation/com.h"
#include "platform/automation/guid.h"
#include "platform/dom/dom.h"

namespace pelmar::quotation {

inline const Guid CLSID_Main = Guid::Of(u"{3B8D0F52-7C14-4E6A-9A27-61D5C3E8A101}");
inline const Guid CLSID_Cover = Guid::Of(u"{3B8D0F52-7C14-4E6A-9A27-61D5C3E8A102}");
inline const Guid CLSID_Premium = Guid::Of(u"{3B8D0F52-7C14-4E6A-9A27-61D5C3E8A103}");

struct PageClassName {
  const Guid* clsid;
  const char16_t* progId;
  const char16_t* page;  // the page file that hosts it
};
inline const PageClassName kPageClasses[] = {
    {&CLSID_Main, u"PelmarQuotation.Main", u"QttMain.htm"},
    {&CLSID_Cover, u"PelmarQuotation.Cover", u"QttCover.htm"},
    {&CLSID_Premium, u"PelmarQuotation.Premium", u"QttPrem.htm"},
};

// What every page class of the quotation screen shares: its component, made by the frame page.
class QuotationPage : public AutomationObject, public dom::PageClass {
 public:
  std::u16string ComponentName() const override { return u"quotation_pages"; }
  std::shared_ptr<dom::ComponentContext> CreateComponentContext() override {
    return std::make_shared<QuotationComponent>();
  }
  QuotationComponent& Component() const { return ContextAs<QuotationComponent>(); }

 protected:
  // The frame page's window (tab focus, title, command buttons); a tab page's parent.
  dom::Window& FrameWindow() const;
};

// The registrations of the three page classes in the order of kPageClasses: the deliverable
// quotation_pages publishes them; tests may register them in-process.
std::vector<ClassInfo> PageClassInfos();

}  // namespace pelmar::quotation
