// Fuzz target: whatever the server answers to the agent-name read and to the cover-page write
// becomes the agent name and the reference of the page; the data file's text is built and read
// back as the reports read it, and the report is laid out with the reference label.
#include <cstddef>
#include <cstdint>

#include "pages/covernote/fuzz/answering_proxy.h"
#include "pages/payment/faxcover/cover_page.h"
#include "platform/automation/codepage.h"
#include "platform/automation/error.h"
#include "platform/report/data_environment.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar;
  using namespace pelmar::payment::faxcover;
  covernote::fuzz::AnswerEveryCallWith(data, size);
  CoverPageModule& module = CurrentModule();
  module.session.AgentCode = u"A0001";
  module.session.LoginId = u"agent01";
  module.session.AgentName = covernote::fuzz::Answer();
  static CoverPageReport english(CoverPageLanguage::English);
  static CoverPageReport malay(CoverPageLanguage::Malay);
  for (CoverPageReport* form : {&english, &malay}) {
    const BStr reference = modCoverPage::WriteCoverPage(form == &english ? kEnglishKind : kMalayKind);
    const BStr label = (form == &english ? BStr(u"Reference No. : ") : BStr(u"No. Rujukan : ")) + reference;
    const BStr text = modCoverPage::CoverPageHeader() + u"\r\n" + modCoverPage::BuildCoverPageRow(label);
    report::ParseTextTable(ToAnsi(text));
    report::SetControlCaption(form->Report(), u"Section2", u"lblRefNo", label);
    form->Report().Render();
  }
  return 0;
}
