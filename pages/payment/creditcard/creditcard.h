#pragma once
// Agent credit-card maintenance: the module modCreditCardMaint with its state (the session values,
// the cached card-type and issuing-bank rows, the card under entry and the record text last
// written), one per deliverable and thread, and the routines the frame page runs on the detail
// tab's document.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/automation/ustring.h"
#include "platform/dom/dom.h"

namespace pelmar::payment::creditcard {

// The caption of the deliverable's boxes shown without a title.
inline constexpr std::u16string_view kApplicationTitle = u"CavrelUICreditCardMaint";
inline constexpr std::u16string_view kScreenTitle = u"Credit Card Maintenance";
inline constexpr std::u16string_view kDetailTab = u"CCMaintDet";
inline constexpr std::u16string_view kWriteCreditCard = u"DazoRodazaded.Agent.WriteCreditCard";
inline constexpr std::u16string_view kReadByNumber = u"DazoRodazaded.Agent.ReadCreditCardByCreditCardNumber";
inline constexpr std::u16string_view kReadByCode = u"DazoRodazaded.Agent.ReadCreditCardByCode";
inline constexpr std::u16string_view kBrowseByAgent = u"DazoRodazaded.Agent.BrowseCreditCardByAgentCode";
inline constexpr std::u16string_view kCardTypeStatement = u"SELECT * FROM uCCType WHERE DelInd = 0";
inline constexpr std::u16string_view kBankStatement = u"SELECT * FROM uCCBank WHERE DelInd = 0";
inline constexpr std::u16string_view kSearchMode = u"SearchRegisteredCreditCard";
inline constexpr std::u16string_view kSearchDialogFeatures =
    u"status=no; dialogwidth=480px; dialogheight=300px; help: no; resizable: no; center: yes';";
inline constexpr std::u16string_view kTimeStampFormat = u"dd/MMM/yyyy hh:mm:ss AM/PM";

// The card under entry, in write order.
struct CreditCardRecord {
  BStr Code, CCNo, CCType, CCIssuingBank, NameOnCard, AgentCode, DelInd, UserID;
};

enum class CardCheckResult { Complete, ShortNumber, Incomplete };
// Which column of the write input a write sends.
enum class CardWrite { Save, Update, Delete };

struct CreditCardMaintModule {
  BStr UserId, AgentCode;              // the session's, read by the frame page's load
  BStr CardTypeRows, IssuingBankRows;  // the option rows as the server answered them
  std::vector<BStr> CardTypes, IssuingBanks;
  CreditCardRecord Record;
  BStr RecordText;  // the card as the last successful write answered it
  BStr InstallationPath;
};
CreditCardMaintModule& CurrentModule();
void ResetModule();  // tests

namespace modCreditCardMaint {

// The element of the document, or error 424 when it has none.
dom::ElementPtr El(const dom::DocumentPtr& doc, BStrView id);
// Records at U+FFFF (none for the empty text).
std::vector<BStr> Rows(const BStr& text);

void ResetCCMaintDet(const dom::DocumentPtr& doc);
void CollectCCMaintDet(const dom::DocumentPtr& doc);
void ShowCCMaintDet(const dom::DocumentPtr& doc);
void ResetTabPage(BStrView tab, const dom::DocumentPtr& doc);
void CollectTabPage(BStrView tab, const dom::DocumentPtr& doc);
void ShowTabPage(BStrView tab, const dom::DocumentPtr& doc);

// The completeness of the card under entry.
CardCheckResult CheckCreditCard(const CreditCardRecord& record);
// The eight fields of a write joined by U+FFFE; fields 5-7 come from the session for a new card
// and from the card last read otherwise.
BStr WriteInput(const CreditCardMaintModule& module, CardWrite kind);
// The time as the detail page shows it.
BStr TimeStampText(double date);

}  // namespace modCreditCardMaint

}  // namespace pelmar::payment::creditcard
