/*
 * Runs the cover-note submission page: at attach it creates a submission object and a functions
 * object, then fills txtField from the cached field id. The handlers list outstanding notes for
 * the agent, write a submission, export a submission file and preview a submission. Each class
 * answer is split by Answer into a code and a payload, the code goes to lblStatus, and "0" lets
 * the handler continue. Value and Show read and write elements according to their tag, and Run
 * reports any ComError in lblScriptError.
 */
#include "frontend/cn_submit_page.h"

#include "platform/automation/error.h"
#include "platform/automation/ustring.h"
#include "platform/automation/vb.h"

namespace pelmar::frontend {

namespace {

// kParam separates the top-level parameters of one call, and kItem separates the items inside one
// parameter.
constexpr char16_t kParam[] = u"\uFFFB";
constexpr char16_t kItem[] = u"\uFFFD";

// A class answer "number U+FFFB result": the number and the result.
std::pair<std::u16string, std::u16string> Answer(const Variant& answer) {
  const std::u16string text = answer.ToBStr();
  const auto at = text.find(u'\uFFFB');
  // Without a separator the whole text is the code and the payload is empty. "5" gives {"5", ""},
  // and "0", U+FFFB, "abc" gives {"0", "abc"}.
  if (at == std::u16string::npos) return {text, u""};
  return {text.substr(0, at), text.substr(at + 1)};
}

}  // namespace

void CNSubmitPage::Attach(const dom::WindowPtr& window) {
  dom::PageClass::Attach(window);
  auto doc = GetDocument();
  // All three steps share one Run, so if an earlier step throws, the later ones are skipped.
  Run([this] {
    submit_ = CreateObject(u"PelmarUICoverNoteControl.clsCNSubmit");
    functions_ = CreateObject(u"PelmarUIComClass.ComFuncClass");
    Show(u"txtField", Invoke(submit_, u"GetCacheFieldID").ToBStr());
  });
  auto user = [this] { return Invoke(functions_, u"GetCachedUserID").ToBStr(); };
  // Agent and submission number are reread, trimmed and uppercased on each call.
  auto agent = [this] { return vb::UCase(vb::Trim(Value(u"txtAgent"))); };
  auto number = [this] { return vb::UCase(vb::Trim(Value(u"lblSubmissionNo"))); };
  auto ready = [this] {
    if (!submit_ || !functions_) RaiseError(424, u"Object required");
  };
  doc->Bind(u"cmdList_onclick", [=, this] {
    Run([=, this] {
      ready();
      auto [error, rows] = Answer(Invoke(submit_, u"BrowseOSCoverNotes", {Variant(agent())}));
      std::vector<std::u16string> lines, numbers;
      // On any code other than "0" both lists stay empty, so divNotes and hidNotes are cleared.
      if (error == u"0") {
        for (const auto& row : SplitText(rows, u"\uFFFF")) {
          auto fields = SplitText(row, u"\uFFFE");
          lines.push_back(JoinText(fields, u" "));
          // An empty row still adds an empty number, which keeps hidNotes aligned with the
          // displayed lines.
          numbers.push_back(fields.empty() ? std::u16string() : fields[0]);
        }
      }
      Show(u"lblStatus", error);
      Show(u"divNotes", JoinText(lines, u"\r\n"));
      Show(u"hidNotes", JoinText(numbers, kItem));
    });
  });
  doc->Bind(u"cmdSubmit_onclick", [=, this] {
    Run([=, this] {
      ready();
      const std::u16string payment = JoinText({Value(u"txtPayMode"), Value(u"txtBank"), Value(u"txtChequeNo"),
                                               Value(u"txtChequeDate"), Value(u"txtAmount")},
                                              kItem);
      // Each CRLF in the remarks becomes kItem, so the remarks travel as one item list inside a
      // single parameter.
      const std::u16string remarks = vb::Replace(Value(u"txtRemarks"), u"\r\n", kItem);
      auto [error, result] = Answer(Invoke(
          submit_, u"WriteSubmission", {Variant(JoinText({agent(), Value(u"hidNotes"), payment, remarks}, kParam))}));
      Show(u"lblStatus", error);
      // On success the payload is the submission number, and it is written to lblSubmissionNo.
      if (error == u"0") Show(u"lblSubmissionNo", result);
    });
  });
  doc->Bind(u"cmdExport_onclick", [=, this] {
    Run([=, this] {
      ready();
      // The field id is cached before the file is chosen, so the next attach shows it again.
      Invoke(submit_, u"CacheFieldID", {Variant(Value(u"txtField"))});
      const std::u16string path = Invoke(submit_, u"BrowseFile", {Variant(number())}).ToBStr();
      // An empty path stops the export before anything is sent, and lblStatus keeps its old text.
      if (path.empty()) return;
      auto [error, text] = Answer(Invoke(
          submit_, u"ExportCNSFile", {Variant(JoinText({user(), number(), Value(u"txtField"), agent()}, kParam))}));
      Show(u"lblStatus", error);
      if (error != u"0") return;
      // The exported text is written to the chosen path, and the path is shown only once this call
      // returns.
      Invoke(functions_, u"ExportTextFile", {Variant(path), Variant(text)});
      Show(u"lblExportPath", path);
    });
  });
  doc->Bind(u"cmdPreview_onclick", [=, this] {
    Run([=, this] {
      ready();
      auto [error, data] =
          Answer(Invoke(submit_, u"ReadSubmissionEx", {Variant(JoinText({user(), number(), agent()}, kParam))}));
      Show(u"lblStatus", error);
      if (error != u"0") return;
      Invoke(submit_, u"PreviewSubmission",
             {Variant(number()), Variant(agent()), Variant(data), Variant(std::int32_t{0})});
    });
  });
}

// Form controls give their value and other elements give their inner text. A missing element gives
// an empty string.
std::u16string CNSubmitPage::Value(std::u16string_view id) const {
  auto e = GetDocument()->GetElementById(id);
  if (!e) return {};
  const std::u16string tag = ToUpper(e->TagName());
  return tag == u"INPUT" || tag == u"TEXTAREA" || tag == u"SELECT" ? e->Value() : e->InnerText();
}

void CNSubmitPage::Show(std::u16string_view id, const std::u16string& text) const {
  auto e = GetDocument()->GetElementById(id);
  if (!e) return;
  const std::u16string tag = ToUpper(e->TagName());
  // A SELECT is not in this list, so its inner text is set rather than its value.
  if (tag == u"INPUT" || tag == u"TEXTAREA") {
    e->SetValue(text);
  } else {
    e->SetInnerText(text);
  }
}

// Works like the maintenance page's Run: only ComError is caught, and the label is cleared when
// the call succeeds.
void CNSubmitPage::Run(const std::function<void()>& call) {
  std::u16string error;
  try {
    call();
  } catch (const ComError& e) {
    error = ToText(e.Number()) + u" " + e.Description();
  }
  if (auto label = GetDocument()->GetElementById(u"lblScriptError")) label->SetInnerText(error);
}

ClassInfo CNSubmitPageClass() {
  return dom::PageClassInfo<CNSubmitPage>(u"{6C1C07B0-55E1-4E38-9D0B-3B7B1E6A2A0A}", u"PelmarFrontEnd.CNSubmit");
}

}  // namespace pelmar::frontend
