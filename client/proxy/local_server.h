#pragma once
// The local server component that answers server calls while the workstation works offline.
#include <string>

#include "platform/automation/error.h"
#include "platform/automation/guid.h"

namespace pelmar::client {

inline const Guid CLSID_LocalServer = Guid::Of(u"{5AC7C179-E6C4-493C-B98E-8757CB42CE12}");
inline const Guid IID_ILocalServer = Guid::Of(u"{35678752-2DC9-42C2-A837-0E154AD12AC1}");

// Its fourth method after the dispatch methods: takes the user id and the request text
// (AppID, parameter separator, input) and answers in reply with the error number, the parameter
// separator and the return value, as a server reply reads.
class ILocalServer {
 public:
  virtual ~ILocalServer() = default;
  virtual HRESULT ExecuteRequest(const std::u16string& userId, const std::u16string& request, std::u16string& reply) = 0;
};

}  // namespace pelmar::client
