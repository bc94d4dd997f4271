// Fuzz target: whatever the server answers to the Cover tab's document reads is mapped into the
// entry without crashing: the reply goes through the four readers and each record mapping; errors
// the mappings report are raised as ComError. The base document of a transfer or an extension is
// stored from the same record.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "pages/covernote/fuzz/answering_proxy.h"
#include "pages/covernote/document_read.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/com.h"
#include "platform/automation/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar;
  covernote::fuzz::AnswerEveryCallWith(data, size);

  auto page = dom::Document::Parse(
      u"<input id=txtDocumentNumber value=VPC1><input id=txtAgentCode value=A1>"
      u"<input id=txtCoverNoteNumber><input id=txtCoverNoteNumber1><select id=cboTransactionType>"
      u"<option value=T selected>T</select>");
  std::vector<BStr> record = toolkit::modStdFunc::Split(covernote::fuzz::Answer(), toolkit::modStdFunc::FieldSeparator());
  auto attempt = [&](auto&& f) {
    covernote::CoverNoteComponent cx;
    cx.Entry().EntryMode = covernote::kModeReissue;
    cx.Entry().IsExistingCoverNote = true;
    covernote::CoverTabSite site;
    site.page = page;
    site.ReadByCoverNoteNumber = true;
    try {
      f(cx, site);
    } catch (const ComError&) {
    }
  };
  using covernote::CoverNoteComponent;
  using covernote::CoverTabSite;
  namespace read = covernote::coverread;
  attempt([&](CoverNoteComponent& cx, CoverTabSite& site) { read::LoadPolicyRecord(cx, site, record); });
  attempt([&](CoverNoteComponent& cx, CoverTabSite& site) { read::LoadFleetPolicyRecord(cx, site, record); });
  attempt([&](CoverNoteComponent& cx, CoverTabSite& site) { read::LoadRenewalRecord(cx, site, record); });
  attempt([&](CoverNoteComponent& cx, CoverTabSite& site) { read::LoadProposalRecord(cx, site, covernote::fuzz::Answer()); });
  attempt([&](CoverNoteComponent& cx, CoverTabSite& site) { read::LoadCoverNoteRecord(cx, site, record); });
  attempt([&](CoverNoteComponent& cx, CoverTabSite&) {
    cx.Entry().AsRead.ClassGroup = u"PRIVATE";
    read::StoreBaseDocumentRecord(cx, true, record, u"VPC1", u"T");
  });
  attempt([&](CoverNoteComponent& cx, CoverTabSite&) { read::StoreBaseDocumentRecord(cx, false, record, u"VPC1", u"E"); });
  attempt([&](CoverNoteComponent& cx, CoverTabSite& site) {
    BStr number = u"VPC1";
    read::ReadPolicy(cx, site, number);
  });
  attempt([&](CoverNoteComponent& cx, CoverTabSite& site) {
    BStr number = u"VPC1";
    read::ReadRenewal(cx, site, number);
  });
  return 0;
}
