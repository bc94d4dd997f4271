#pragma once
// DLDMain, the "Download Data" page: renewal records read from "MTRNPOL.TXT" and "MTRNEXT.TXT" in
// a folder and sent one by one to "Cavrel.Renewal.Download"; the records not taken are written to
// "DOWNLOAD.LOG" in the same folder. The server option asks for a login and transfers nothing.
#include <cstdint>

#include "platform/automation/com.h"
#include "platform/automation/guid.h"
#include "platform/dom/dom.h"

namespace pelmar::admin {

inline const Guid CLSID_DLDMain = Guid::Of(u"{7892FE79-16DA-4B82-BB87-7C3CFF8A2820}");
inline constexpr char16_t kRenewalDownloadAppId[] = u"Cavrel.Renewal.Download";

class DLDMain : public AutomationObject, public dom::PageClass {
 public:
  // The transfer status of a run: nothing logged, another agent's file, records logged.
  enum TransferStatus : std::int32_t { kTransferDone = 0, kOtherAgent = 1, kRecordsLogged = 2 };

  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override { PageLoaded = false; }
  bool optServer_onclick();
  bool optDisk_onclick();
  void cmdDownload_onclick();

  // One trailing "\" (disk option) or "/" (server option) less; nothing when neither is checked.
  BStr TrimTrailingSeparator(const BStr& path);
  // The records of the folder sent; taken and announced counts and the status come back.
  void TransferRenewalData(BStr folder, std::int32_t& taken, std::int32_t& announced, std::int32_t& status);

  bool PageLoaded = false;
  BStr AgentCode;
  BStr LoginAnswer;  // the second item of the last accepted login

 private:
  dom::Window& PageWindow() const;
  dom::ElementPtr El(BStrView id) const;
  static BStr GetFtpRenewalDataPath();
  static BStr GetInstallationPath();
  static bool DownloadFromServer(const BStr& path);
  void TransferWithAnimation(const BStr& folder, std::int32_t& taken, std::int32_t& announced, std::int32_t& status);

  bool transferring_ = false;
};

}  // namespace pelmar::admin
