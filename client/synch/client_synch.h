#pragma once
// ClientSynch: brings the local database of the workstation up to date from the insurer's server
// in one run: the reference tables (code tables and the user's own row), the user's cover notes
// with their acknowledgement, and four paged downloads (master policies, renewals, motor cover
// notes, claim summaries), each record with its child rows. One remote-call object serves a
// whole method call.
//
// Every value, key and table name from the server goes into SQL as a bound parameter; a table
// name is used as an identifier only when the local database has that table. Each downloaded
// record is written in one transaction, so a failure in its middle leaves the record's old rows
// as they were; the failure is reported to the server through LogServerError.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/proxy/client_proxy.h"
#include "client/records/dbrecord.h"
#include "platform/automation/com.h"
#include "platform/automation/error.h"
#include "platform/automation/ustring.h"

namespace pelmar::client {

inline const Guid CLSID_ClientSynch = Guid::Of(u"{F7D9B658-F3AA-4974-BA02-E4F575C9A683}");
inline const Guid IID_IClientSynch = Guid::Of(u"{B70B0C97-1EE0-44FB-B141-80699D8A4DB2}");
inline const Guid LIBID_PelmarSynchClient = Guid::Of(u"{7360222D-E216-428D-B560-C99254054C60}");
inline constexpr std::u16string_view kClientSynchProgId = u"PelmarSynchClient.ClientSynch";
inline constexpr std::u16string_view kClientSynchVersionedProgId = u"PelmarSynchClient.ClientSynch.1";
inline constexpr std::int32_t DISPID_Synchronise = 0x60020000;
inline constexpr std::int32_t DISPID_GetLastSynchDateTime = 0x60020001;

// The two separators only synchronisation answers use.
inline constexpr char16_t kSynchRecordSeparatorChar = 0xFFEF;
inline constexpr char16_t kSynchPartSeparatorChar = 0xFFFA;
inline constexpr std::u16string_view SynchRecordSeparator{&kSynchRecordSeparatorChar, 1};
inline constexpr std::u16string_view SynchPartSeparator{&kSynchPartSeparatorChar, 1};

inline constexpr std::u16string_view kReferenceSyncAppId = u"CavrelSynchServer.ServerSynch.ReferenceSync";
inline constexpr std::u16string_view kCNoteSyncAppId = u"CavrelSynchServer.ServerSynch.CNoteSync";
inline constexpr std::u16string_view kMasterPolicySyncAppId = u"CavrelSynchServer.ServerSynch.MasterPolicySync";
inline constexpr std::u16string_view kRenewalSyncAppId = u"CavrelSynchServer.ServerSynch.RenewalSync";
inline constexpr std::u16string_view kMotorCNoteSyncAppId = u"CavrelSynchServer.ServerSynch.MotorCNoteSync";
inline constexpr std::u16string_view kClaimSummarySyncAppId = u"CavrelSynchServer.ServerSynch.ClaimSummarySync";
inline constexpr std::u16string_view kLogErrorAppId = u"CavrelSynchServer.ServerSynch.LogError";

inline constexpr std::u16string_view kFailedToSaveRecord = u"Failed to save record!";
inline constexpr std::u16string_view kFailedToDeleteRecord = u"Failed to delete record!";

// Error numbers of the synchronisation itself, beside those of the server and the remote call.
inline constexpr std::int32_t kSynchNoProxy = -97;            // the remote-call component cannot be created
inline constexpr std::int32_t kSynchNoUserRow = 1;            // GetLastSynchDateTime: no [User] row
inline constexpr std::int32_t kSynchPageWithoutCursor = -96;  // a non-empty page brought no cursor
inline constexpr std::int32_t kSynchTableRepeated = -95;      // the reference step named a table it had named before
inline constexpr std::int32_t kSynchRecordsNotSaved = -94;    // rows were reported through LogServerError
inline constexpr std::int32_t kSynchCursorRepeated = -93;     // a page brought a cursor the download had sent before

// What a paged download carries in each record.
enum class SynchRecordKind : std::int32_t {
  Policy = 1,     // MotorMasterPolicy, MotorRenewal: PolicyNumber; Vehicle, ExtendedCover, Driver
  CoverNote = 2,  // MotorCNote: CoverNoteNumber; Vehicle, ExtendedCover, Driver
  Claim = 3,      // ClaimSummary: ClaimKey; Case, SP, Payment
};

class IClientSynch {
 public:
  virtual ~IClientSynch() = default;
  // One complete run. Error: 0 when every step succeeded; else the first non-zero error of the
  // steps (every step still runs), kSynchNoProxy when nothing could be done, or the HRESULT of a
  // failure that ended the run (which the HRESULT result gives too).
  virtual HRESULT Synchronise(std::int32_t& Error) = 0;
  // The logged-in user's LastSynchDate as the record library renders a date. Error 0; kSynchNoUserRow
  // with the empty text; kSynchNoProxy with the text left as it was.
  virtual HRESULT GetLastSynchDateTime(std::u16string& bstrLastSynchDateTime, std::int32_t& Error) = 0;
};

class ClientSynch : public AutomationObject, public IClientSynch {
 public:
  ClientSynch();
  ~ClientSynch() override;

  HRESULT Synchronise(std::int32_t& Error) override;
  HRESULT GetLastSynchDateTime(std::u16string& bstrLastSynchDateTime, std::int32_t& Error) override;

  bool Supports(const Guid& iid) const override;
  const MemberTable* Members() const override;
  static ClassInfo Class();

  // ---- the steps of a run (each needs m_pProxy and m_bstrUserId set)
  // m_bstrUserId from the session value "_CurrentUserID"; empty when missing.
  void GetCurrentUserId();
  // Reports a failed local write to the server; the call's error number.
  std::int32_t LogServerError(std::u16string_view table, std::u16string_view key, std::u16string_view message);
  // The reference tables: 0, the error of a call, kSynchTableRepeated (a table named again ends the
  // step before its block is written again), or kSynchRecordsNotSaved.
  std::int32_t SynchReferenceTables();
  // One block of a reference table; false when a row or deletion failed (each is reported).
  bool ApplyReferenceBlock(std::u16string_view tableName, std::u16string_view block);
  // The cover notes: 0, the error of a call, or kSynchRecordsNotSaved (then no acknowledgement).
  std::int32_t SynchCoverNotes();
  // One paged download: 0, the error of a call, kSynchPageWithoutCursor (the page is kept),
  // kSynchCursorRepeated (a page whose cursor was sent before: that page is not kept), or
  // kSynchRecordsNotSaved.
  std::int32_t DownloadPaged(std::u16string_view appId, std::u16string_view table, SynchRecordKind kind);
  // Writes one record in one transaction; the cursor is replaced when the main row carries one.
  // False when the record failed and was rolled back (it is reported).
  bool StoreDownloadedRecord(std::u16string_view table, SynchRecordKind kind, std::u16string_view record,
                             std::u16string& cursor);

  DBConnections m_Connections{RecordErrorRoute::LogFileAndRaise};
  BStr m_bstrSynchTime;
  BStr m_bstrUserId;
  std::shared_ptr<IClientProxy> m_pProxy;

 private:
  struct TableInfo {
    std::u16string name;                  // as the local database spells it
    std::vector<std::u16string> columns;  // in column order
  };
  // A table of the local database, found ignoring case; nullptr when there is none.
  const TableInfo* LocalTable(std::u16string_view name);
  const TableInfo& RequireTable(std::u16string_view name);
  db::Connection& LocalConnection(CDBRecord& record);
  std::int32_t Call(std::u16string_view appId, const std::u16string& input, std::u16string& returnValue);
  void WriteRow(CDBRecord& record, const std::vector<std::u16string>& fields, std::size_t from, std::size_t to);
  void WriteRow(CDBRecord& record, const std::vector<std::u16string_view>& fields, std::size_t from, std::size_t to);

  // A record open on no rows of a child table, for adding rows; kept for one page.
  CDBRecord& Adder(const TableInfo& child);
  // The record that reads and writes the main and vehicle rows of downloaded records; kept for
  // one page.
  CDBRecord& RowRecord();

  // The statements of one kind of downloaded record over one main table, made once per run.
  struct DownloadTexts {
    std::u16string keyWhere;    // "[key] = ?"
    std::u16string selectMain;  // the main row by key
    // Found when a record first has the part: the vehicle table with its row by key and vehicle
    // number, the child tables with the deletion of their rows by key.
    const TableInfo* vehicle = nullptr;
    std::u16string selectVehicle;
    const TableInfo* children[3] = {};
    std::u16string deleteChild[3];
  };
  DownloadTexts& TextsOf(const TableInfo& main, SynchRecordKind kind);

  std::map<std::u16string, TableInfo, LessNoCase> tables_;
  std::map<std::u16string, std::unique_ptr<CDBRecord>, LessNoCase> adders_;
  std::unique_ptr<CDBRecord> rowRecord_;
  std::map<std::pair<std::u16string, std::int32_t>, DownloadTexts> texts_;
  // Pieces of the record being stored (views into the page).
  std::vector<std::u16string_view> mainFields_, rowFields_;
  bool tablesLoaded_ = false;
};

}  // namespace pelmar::client
