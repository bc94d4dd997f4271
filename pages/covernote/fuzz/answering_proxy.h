#pragma once
// What the cover-note fuzz targets share: the remote-call component answers every call with the
// fuzzer's bytes, read two bytes a character so that every separator (U+FFFB to U+FFFF) can occur.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "client/proxy/client_proxy.h"
#include "platform/automation/com.h"

namespace pelmar::covernote::fuzz {

inline std::u16string& Answer() {
  static std::u16string answer;
  return answer;
}

class AnsweringProxy : public AutomationObject, public client::IClientProxy {
 public:
  std::int32_t Execute(const std::u16string&, const std::u16string&, std::u16string& result) override {
    result = Answer();
    return 0;
  }
};

// Registers the answering component (once) and makes the input its answer.
inline void AnswerEveryCallWith(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    ClassInfo proxy;
    proxy.clsid = client::CLSID_ClientProxy;
    proxy.create = [] { return std::make_shared<AnsweringProxy>(); };
    ClassRegistry::Instance().Register(proxy);
    return true;
  }();
  (void)registered;
  std::u16string& answer = Answer();
  answer.clear();
  for (std::size_t i = 0; i + 1 < size; i += 2) answer.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
}

}  // namespace pelmar::covernote::fuzz
