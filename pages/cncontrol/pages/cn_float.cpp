// CNFloat: the float control page.
#include "pages/cncontrol/pages/cn_float.h"

#include "pages/cncontrol/mod_cn_control.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::cncontrol {

namespace {

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::Split;

// The six figure fields, in the order SaveFloat appends them to its input; each gets the number
// behaviour on load and its own blur check.
constexpr const char16_t* kFigures[] = {u"txtMtrCNFloat",     u"txtOthCNFloat",     u"txtCompMtrCNFloat",
                                        u"txtCompOthCNFloat", u"txtCompMtrCNStock", u"txtCompOthCNStock"};

// Where each field of the read goes (field 0 is the stamp); upper-cased for the three labels.
struct ReadTarget {
  const char16_t* id;
  bool label;
};
// Target i takes field i+1 of the read answer, so the eleven targets plus the stamp need 12
// fields.
constexpr ReadTarget kRead[] = {{u"lblAgtName", true},         {u"lblBrCode", true},          {u"lblAgtType", true},
                                {u"txtMtrCNFloat", false},     {u"lblMtrCNStock", true},      {u"txtOthCNFloat", false},
                                {u"lblOthCNStock", true},      {u"txtCompMtrCNFloat", false}, {u"txtCompOthCNFloat", false},
                                {u"txtCompMtrCNStock", false}, {u"txtCompOthCNStock", false}};

}  // namespace

const MemberTable* CNFloat::Members() const {
  static const MemberTable table = {
      MemberTable::Method<CNFloat>(u"AddCmdButton", 0x60030000,
                                   [](CNFloat& self, Arguments&) {
                                     // These entries expose the toolbar methods to automation
                                     // callers under fixed dispatch ids.
                                     self.AddCmdButton();
                                     return Variant();
                                   }),
      MemberTable::Method<CNFloat>(u"CleanCmdButton", 0x60030001,
                                   [](CNFloat& self, Arguments&) {
                                     self.CleanCmdButton();
                                     return Variant();
                                   }),
  };
  return &table;
}

void CNFloat::Attach(const dom::WindowPtr& window) {
  // The base attach runs first, so GetDocument below has a document to bind to.
  CNControlPage::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"UIF_ID_Msg_onpropertychange", [this] { UIF_ID_Msg_onpropertychange(); });
  doc->Bind(u"imgGo_onmouseover", [this] { El(u"imgGo")->SetStyle(u"cursor", u"hand"); });
  doc->Bind(u"imgGo_onkeypress", [this] {
    // Enter (key code 13) on the Go image acts as a click.
    if (KeyCode() == 13) imgGo_onclick();
  });
  doc->Bind(u"imgGo_onclick", [this] { imgGo_onclick(); });
  doc->Bind(u"txtAgtCode_onfocus", [this] { El(u"txtAgtCode")->SetStyle(u"textTransform", u"uppercase"); });
  doc->Bind(u"txtAgtCode_onkeyup", [this] { txtAgtCode_onkeyup(); });
  doc->Bind(u"txtAgtCode_onblur", [this] { txtAgtCode_onblur(); });
  for (const char16_t* id : kFigures) {
    // The id is a string literal with static storage, so each lambda may keep the raw pointer.
    doc->Bind(BStr(id) + u"_onblur", [this, id] { Figure_onblur(id); });
  }
}

void CNFloat::DHTMLPage_Load() {
  SetLoaded();
  Title(u"Cover Note Float Control", u"");
  AddCmdButton();
  for (const char16_t* id : kFigures) El(id)->AddBehavior(u"Behaviors/EntryNumber.htc");
  El(u"txtAgtCode")->Focus();
}

void CNFloat::AddCmdButton() {
  InsertButton(u"cmdReset", u"Reset");
  InsertButton(u"cmdSave", u"Save");
  // Save stays disabled until ReadFloatRecord reads a record successfully.
  DisableButton(u"cmdSave");
}

void CNFloat::UIF_ID_Msg_onpropertychange() {
  Trapping([this] {
    // The toolbar passes its command name as the inner HTML of UIF_ID_Msg; any other name is
    // ignored.
    BStr command = El(u"UIF_ID_Msg")->InnerHTML();
    if (command == u"cmdSave") {
      SaveFloat();
    } else if (command == u"cmdReset") {
      ResetPage();
    }
  });
}

void CNFloat::txtAgtCode_onkeyup() {
  if (KeyCode() != 13) return;
  // enterKey_ is true only while this handler runs, so a blur caused by the Focus calls below
  // skips its own agent check.
  enterKey_ = true;
  auto field = El(u"txtAgtCode");
  BStr code = vb::Trim(field->Value());
  if (code.empty()) {
    Refuse(u"Please enter Agent Code!");
    field->Focus();
  } else if (!modCNControl::VerifyAgent(code)) {
    field->SetValue(u"");
    field->Focus();
  } else {
    El(u"imgGo")->Focus();
    // Set before the Enter key is sent on, so the blur that is still pending from this key stroke
    // also skips the check.
    leavingOnEnter_ = true;
    Win().SendEnterKey();
  }
  enterKey_ = false;
}

void CNFloat::txtAgtCode_onblur() {
  Trapping([this] {
    auto field = El(u"txtAgtCode");
    // The value is normalised to trimmed upper case before the empty test and the server call.
    field->SetValue(vb::UCase(vb::Trim(field->Value())));
    const bool onEnter = enterKey_ || leavingOnEnter_;
    // Cleared at once, so only one blur is skipped for each Enter.
    leavingOnEnter_ = false;
    if (field->Value().empty() || onEnter) return;
    BStr answer;
    std::int32_t error = toolkit::modStdUI::CallClientProxy(u"DazoRodazaded.Agent.Verify", field->Value(), answer);
    // Error 1 clears the field and withdraws acceptance, while Error 0 grants it; any other Error
    // leaves codeAccepted_ as it was.
    if (error == 1) {
      Refuse(u"Invalid agent code!");
      field->SetValue(u"");
      field->Focus();
      codeAccepted_ = false;
    } else if (error == 0) {
      codeAccepted_ = true;
    }
  });
}

void CNFloat::imgGo_onclick() {
  Trapping([this] {
    // Go does nothing until a blur check has accepted a code.
    if (!codeAccepted_) return;
    if (vb::Trim(El(u"txtAgtCode")->Value()).empty()) {
      Refuse(u"Please enter Agent code!");
      El(u"txtAgtCode")->Focus();
      return;
    }
    ReadFloatRecord();
  });
}

void CNFloat::ReadFloatRecord() {
  BStr code = vb::UCase(vb::Trim(El(u"txtAgtCode")->Value()));
  Status(u"Retrieving record...");
  BStr answer;
  std::int32_t error = toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.ReadFloat", code, answer);
  Status(u"Done");
  // Error 1 disables Save; any Error other than 0 or 1 leaves the page as it was.
  if (error == 1) {
    Box(u"Record Not Found.", u"Read status", ui::MB_OK | ui::MB_ICONEXCLAMATION);
    DisableButton(u"cmdSave");
  } else if (error == 0) {
    auto fields = Split(answer, FieldSeparator());
    // The length is checked before timeStamp_ or any field is written, so a short answer changes
    // nothing on the page.
    if (fields.size() < 12) RaiseError(9);
    timeStamp_ = fields[0];
    for (std::size_t i = 0; i < std::size(kRead); ++i) {
      auto element = El(kRead[i].id);
      // Ids starting with 'l' are labels and take the text; the rest are inputs and take the
      // value, and only the first three targets (i < 3) are upper-cased.
      if (kRead[i].id[0] == u'l') {
        element->SetInnerText(i < 3 ? vb::UCase(fields[i + 1]) : fields[i + 1]);
      } else {
        element->SetValue(fields[i + 1]);
      }
    }
    EnableButton(u"cmdSave");
  }
}

bool CNFloat::CheckFloatValue(const BStr& text) {
  // The numeric test comes first, so CDbl is only given text it can convert; "-5" passes it and is
  // then refused by the test below, while "0" is accepted.
  if (!IsNumericText(text)) {
    Refuse(u"Data must be numeric!");
    return false;
  }
  if (vb::CDbl(Variant(text)) < 0) {
    Refuse(u"Data must not be less than 0!");
    return false;
  }
  return true;
}

void CNFloat::Figure_onblur(std::u16string_view id) {
  auto field = El(id);
  field->SetValue(vb::Trim(field->Value()));
  // An empty field passes the blur and is caught at save by IsDataComplete; a refused figure is
  // replaced by "0" and selected for retyping.
  if (field->Value().empty() || CheckFloatValue(field->Value())) return;
  field->SetValue(u"0");
  field->Select();
  field->Focus();
}

bool CNFloat::IsDataComplete() {
  for (const char16_t* id : {u"txtAgtCode", u"txtMtrCNFloat", u"txtOthCNFloat", u"txtCompMtrCNFloat",
                             u"txtCompOthCNFloat", u"txtCompMtrCNStock", u"txtCompOthCNStock"}) {
    // The values are not trimmed here, and only the first empty field shows the box.
    if (El(id)->Value().empty()) {
      Box(u"Data field not complete!", u"Incomplete data", ui::MB_OK | ui::MB_ICONEXCLAMATION);
      return false;
    }
  }
  return true;
}

void CNFloat::SaveFloat() {
  Trapping([this] {
    if (!IsDataComplete()) return;
    // The input is the code, ParamSeparator and the stamp, then each figure with a FieldSeparator
    // in front, in kFigures order; "A1" with stamp "S" gives "A1"+P+"S"+F+figure1 and so on
    // through figure6.
    BStr input = vb::UCase(vb::Trim(El(u"txtAgtCode")->Value())) + ParamSeparator() + timeStamp_;
    for (const char16_t* id : kFigures) input += FieldSeparator() + vb::Trim(El(id)->Value());
    Status(u"Saving data...");
    BStr answer;
    std::int32_t error = toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.WriteFloat", input, answer);
    if (error == 0) {
      Box(u"Record updated.", u"Save status", ui::MB_OK | ui::MB_ICONINFORMATION);
      // The new stamp is the text before the first U+FFFE, or the whole answer when there is none,
      // and it becomes the lock token of the next save.
      timeStamp_ = answer.substr(0, answer.find(u'\uFFFE'));
      EnableButton(u"cmdSave");
    } else if (error == 1) {
      Box(u"Record was updated by another user since last read. Please reload record to continue.", u"Save status",
          ui::MB_OK | ui::MB_ICONEXCLAMATION);
      // After a conflict Save stays disabled until a reload; Error 2 keeps Save enabled so the
      // save can be tried again.
      DisableButton(u"cmdSave");
    } else if (error == 2) {
      Box(u"An error occurred while trying to save record.", u"Save status", ui::MB_OK | ui::MB_ICONEXCLAMATION);
      EnableButton(u"cmdSave");
    }
    Status(u"Done");
  });
}

void CNFloat::ResetPage() {
  if (!ConfirmReset()) return;
  for (const char16_t* id : {u"txtAgtCode", u"txtMtrCNFloat", u"txtOthCNFloat", u"txtCompMtrCNFloat",
                             u"txtCompMtrCNStock", u"txtCompOthCNFloat", u"txtCompOthCNStock"})
    El(id)->SetValue(u"");
  for (const char16_t* id : {u"lblAgtName", u"lblBrCode", u"lblAgtType", u"lblMtrCNStock", u"lblOthCNStock"})
    El(id)->SetInnerText(u"");
  // With the stamp cleared, a save needs a fresh read before it has a lock token.
  timeStamp_.clear();
  DisableButton(u"cmdSave");
  enterKey_ = false;
}

}  // namespace pelmar::cncontrol
