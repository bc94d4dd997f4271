/*
 * Three page-button handlers share `rows_`. Search fills it from the renewal-notice class's
 * `ReadRenewalList` answer and draws one tick-box row per record in "divList". Print and E-mail
 * build their argument from the ticked rows, read back through `Ticked()`, and pass it to the same
 * class. Print and E-mail read `rows_` as the last search left it, so they depend on Search having
 * run first. Every call error is written to "lblMessage" through `ShowError`.
 */
#include "frontend/renewal_notice_page.h"

#include "platform/automation/error.h"

namespace pelmar::frontend {

namespace {
constexpr char16_t kParam[] = u"\uFFFB";
constexpr char16_t kRecord[] = u"\uFFFF";
constexpr char16_t kField[] = u"\uFFFE";
constexpr char16_t kItem[] = u"\uFFFD";

// Replaces only '<', '>' and '&' with entities, so the row text written into the table as HTML
// cannot open or close tags.
std::u16string Escaped(std::u16string_view text) {
  std::u16string out;
  for (char16_t c : text) {
    if (c == u'<') out += u"&lt;";
    else if (c == u'>') out += u"&gt;";
    else if (c == u'&') out += u"&amp;";
    else out += c;
  }
  return out;
}
}  // namespace

// Pairs each remembered row with the box whose id is "chkRow" plus its 1-based index, the same
// numbering Search gives the boxes. A missing box or an unticked one leaves its row out, and
// ticked rows keep the list's order.
std::vector<std::u16string> RenewalNoticePage::Ticked() const {
  std::vector<std::u16string> ticked;
  auto document = GetDocument();
  for (size_t i = 0; i < rows_.size(); ++i) {
    auto box = document->GetElementById(u"chkRow" + ToText(static_cast<long long>(i + 1)));
    if (box && box->Checked()) ticked.push_back(rows_[i]);
  }
  return ticked;
}

void RenewalNoticePage::ShowError(const ComError& e) {
  // Assumes "lblMessage" exists on the page; the text is the error's number, " - ", then its
  // description.
  GetDocument()->GetElementById(u"lblMessage")->SetInnerText(ToText(e.Number()) + u" - " + e.Description());
}

void RenewalNoticePage::Attach(const dom::WindowPtr& window) {
  PageClass::Attach(window);
  auto document = GetDocument();
  document->Bind(u"cmdSearch_onclick", [this] {
    auto doc = GetDocument();
    auto text = [&](std::u16string_view id) { return doc->GetElementById(id)->Value(); };
    // The message and the remembered rows are cleared before the call, so a failed or empty search
    // leaves Print and E-mail with nothing ticked.
    doc->GetElementById(u"lblMessage")->SetInnerText(u"");
    rows_.clear();
    const std::u16string by = text(u"selSearchBy");
    const std::u16string value = text(u"txtSearch");
    try {
      ObjectPtr notices = CreateObject(kRenNoticeClassProgId);
      const std::u16string answer =
          Invoke(notices, u"ReadRenewalList",
                 {Variant(by), Variant(text(u"txtAgentCode")), Variant(by == u"V" ? value : u""),
                  Variant(by == u"I" ? value : u""), Variant(by == u"P" ? value : u"")})
              .ToBStr();
      // The status is everything before the first `kParam`, or the whole answer when there is
      // none; in that case no rows are read, even when the status is "0".
      const auto at = answer.find(kParam);
      const std::u16string status = answer.substr(0, at);
      std::u16string html = u"<table id=\"tblRenewal\">";
      if (status == u"0" && at != std::u16string::npos) {
        // Records are split on `kRecord` and kept unaltered, so Print can send them back exactly
        // as the list gave them.
        rows_ = SplitText(answer.substr(at + 1), kRecord);
        for (size_t i = 0; i < rows_.size(); ++i) {
          const auto fields = SplitText(rows_[i], kField);
          html += u"<tr><td><input type=\"checkbox\" id=\"chkRow" + ToText(static_cast<long long>(i + 1)) + u"\"></td>";
          // Field 0 gets no cell; each row shows fields 1 onward. For example, a record with four
          // fields yields the tick box plus three cells.
          for (size_t f = 1; f < fields.size(); ++f) html += u"<td>" + Escaped(fields[f]) + u"</td>";
          html += u"</tr>";
        }
      } else if (!status.empty()) {
        // An empty status leaves the message blank; "1" shows "No record found." and any other
        // status shows "Error " followed by it.
        doc->GetElementById(u"lblMessage")->SetInnerText(status == u"1" ? u"No record found." : u"Error " + status);
      }
      // The table is always replaced, so a non-zero status empties the list. A `ComError` thrown
      // earlier skips this line and leaves the old table showing while `rows_` is already empty.
      doc->GetElementById(u"divList")->SetInnerHTML(html + u"</table>");
    } catch (const ComError& e) {
      ShowError(e);
    }
  });
  document->Bind(u"cmdPrint_onclick", [this] {
    std::u16string selection;
    // Joins the ticked rows with `kRecord` and no leading separator. With nothing ticked,
    // `PrintRenewalNotice` is still called, with an empty string.
    for (const auto& row : Ticked()) selection += (selection.empty() ? u"" : kRecord) + row;
    try {
      ObjectPtr notices = CreateObject(kRenNoticeClassProgId);
      Invoke(notices, u"PrintRenewalNotice", {Variant(selection)});
    } catch (const ComError& e) {
      ShowError(e);
    }
  });
  document->Bind(u"cmdEmail_onclick", [this] {
    const auto ticked = Ticked();
    if (ticked.empty()) return;
    // A field index past the row's end yields an empty string, so a short row still gives five
    // items.
    auto field = [f = SplitText(ticked.front(), kField)](size_t i) { return i < f.size() ? f[i] : std::u16string(); };
    const std::u16string data = GetDocument()->GetElementById(u"txtAgentCode")->Value() + kItem + field(2) + kItem +
                                field(5) + kItem + field(6) + kItem + field(3);
    try {
      ObjectPtr notices = CreateObject(kRenNoticeClassProgId);
      Invoke(notices, u"EmailRenewalNotice", {Variant(data)});
    } catch (const ComError& e) {
      ShowError(e);
    }
  });
}

std::vector<ClassInfo> RenewalNoticePageClasses() {
  return {dom::PageClassInfo<RenewalNoticePage>(u"{6C1C07B1-55E1-4E38-9D0B-3B7B1E6A2B02}", u"PelmarFrontEnd.RenNotice")};
}

void AddRenewalNoticePage(FrontEnd& frontEnd) {
  // Registers the page's class before adding the page file, so the class can be found when the
  // page is later shown.
  for (auto& info : RenewalNoticePageClasses()) ClassRegistry::Instance().Register(std::move(info));
  frontEnd.AddPageFile(FrontEnd::PagesRoot() / "renewal" / "RenNotice.htm");
}

}  // namespace pelmar::frontend
