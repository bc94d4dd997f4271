/*
 * Sets up the cover-note maintenance page: on attach it creates one automation object and binds
 * the Go, Cancel and four print buttons, each of which passes page values to a member of that
 * object. Every handler body runs through Run, which turns a thrown ComError into text in
 * lblScriptError and clears that label after a successful call. The object accessor raises error
 * 424 whenever creation failed, so each later click reports an error instead of invoking on an
 * empty pointer.
 */
#include "frontend/cn_maint_page.h"

#include "platform/automation/error.h"
#include "platform/automation/ustring.h"
#include "platform/automation/vb.h"

namespace pelmar::frontend {

void CNMaintPage::Attach(const dom::WindowPtr& window) {
  dom::PageClass::Attach(window);
  auto doc = GetDocument();
  // Creation happens inside Run, so a failure leaves maint_ empty and is shown on the page rather
  // than stopping Attach.
  Run([this] { maint_ = CreateObject(u"PelmarUICNMaint.CNMaintClass"); });
  // The page's script fails each call when the class could not be created.
  auto object = [this]() -> const ObjectPtr& {
    if (!maint_) RaiseError(424, u"Object required");
    return maint_;
  };
  doc->Bind(u"cmdGo_onclick", [this, object] {
    Run([this, object] {
      auto doc = GetDocument();
      auto screen = doc->GetElementById(u"hidScreen");
      // The first argument is the number box element itself, not its text. The second is the
      // screen name, which is empty when hidScreen is missing.
      Arguments args{Variant(ObjectPtr(doc->GetElementById(u"txtCoverNoteNo"))),
                     Variant(BStr(screen ? screen->Value() : std::u16string()))};
      const BStr row = vb::CStr(Invoke(object(), u"lnkGo_onClick", args));
      // An answer of "-1" returns early and leaves every lblPos label as it was.
      if (row == u"-1") return;
      const std::vector<std::u16string> positions = SplitText(row, u"\uFFFF");
      // Field i goes to lblPos(i+1), so the third field fills lblPos3. Labels that are missing are
      // skipped.
      for (std::size_t i = 0; i < positions.size(); ++i)
        if (auto label = doc->GetElementById(u"lblPos" + ToText(static_cast<long long>(i + 1))))
          label->SetInnerText(positions[i]);
    });
  });
  doc->Bind(u"cmdCancel_onclick", [this, object] {
    Run([this, object] {
      auto reason = GetDocument()->GetElementById(u"txtReason");
      // The reason is joined to "C" with U+FFFB, so a reason of "lost" is sent as "lost", U+FFFB,
      // "C".
      Arguments args{Variant(Number()), Variant(BStr((reason ? reason->Value() : std::u16string()) + u"\uFFFB" + u"C"))};
      Invoke(object(), u"CancelCoverNote", args);
    });
  });
  // Every print member gets the cover-note number. Only PrintSchedulePC adds the vehicle type,
  // which defaults to "PC" when selVehType is missing.
  auto print = [this, object](std::u16string_view member) {
    Run([this, object, member] {
      Arguments args{Variant(Number())};
      if (member == u"PrintSchedulePC") {
        auto type = GetDocument()->GetElementById(u"selVehType");
        args.push_back(Variant(BStr(type ? type->Value() : std::u16string(u"PC"))));
      }
      Invoke(object(), member, args);
    });
  };
  doc->Bind(u"cmdPrintCNote_onclick", [print] { print(u"PrintCNote"); });
  doc->Bind(u"cmdPrintPForm_onclick", [print] { print(u"PrintPForm"); });
  doc->Bind(u"cmdPrintSchedule_onclick", [print] { print(u"PrintSchedulePC"); });
  doc->Bind(u"cmdPrintISMSlip_onclick", [print] { print(u"PrintISMSlip"); });
}

// Returns an empty BStr when the number box is missing.
BStr CNMaintPage::Number() {
  auto box = GetDocument()->GetElementById(u"txtCoverNoteNo");
  return box ? BStr(box->Value()) : BStr();
}

// On success the error stays empty, so the label is cleared. Only ComError is caught; other
// exceptions propagate to the caller.
void CNMaintPage::Run(const std::function<void()>& call) {
  BStr error;
  try {
    call();
  } catch (const ComError& e) {
    error = ToText(e.Number()) + u" " + e.Description();
  }
  if (auto label = GetDocument()->GetElementById(u"lblScriptError")) label->SetInnerText(error);
}

ClassInfo CNMaintPageClass() {
  return dom::PageClassInfo<CNMaintPage>(u"{6C1C07B0-55E1-4E38-9D0B-3B7B1E6A2A07}", u"PelmarFrontEnd.CNMaint");
}

}  // namespace pelmar::frontend
