#pragma once
// The SQL Server administration object ("SQLServer"): a connection request and its end, and the
// start request of a server. Our servers are the folders of platform/db: a request succeeds when
// the server names the local server ("(local)", "." or "localhost") and its folder exists; any
// other server gives the service-control error. Login and password are taken and not checked.
#include <memory>

#include "platform/automation/com.h"
#include "platform/automation/guid.h"
#include "platform/automation/ustring.h"

namespace pelmar::db {

inline const Guid CLSID_SQLServer = Guid::Of(u"{10020200-E260-11CF-AE68-00AA004A34D5}");
inline const Guid IID_SQLServer = Guid::Of(u"{10020206-E260-11CF-AE68-00AA004A34D5}");

class ISQLServer {
 public:
  virtual ~ISQLServer() = default;
  virtual HRESULT Connect(BStrView server, BStrView login, BStrView password) = 0;
  virtual HRESULT DisConnect() = 0;
  virtual HRESULT Start(bool startMode, BStrView server, BStrView login, BStrView password) = 0;
};

class SQLServer : public AutomationObject, public ISQLServer {
 public:
  HRESULT Connect(BStrView server, BStrView login, BStrView password) override;
  HRESULT DisConnect() override;
  HRESULT Start(bool startMode, BStrView server, BStrView login, BStrView password) override;
  bool Supports(const Guid& iid) const override;
  static ClassInfo Class();
  // The description of the last failed request.
  const BStr& LastError() const { return lastError_; }

 private:
  HRESULT Reach(BStrView server);
  bool connected_ = false;
  BStr lastError_;
};

}  // namespace pelmar::db
