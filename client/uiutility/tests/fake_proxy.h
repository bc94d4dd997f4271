/*
 * Puts a fake class under ClientProxy's class identifier whose Execute answers from a responder
 * and records every call. The responder and the call list live in one function-local static that
 * every instance and Registration share, so any object the code under test creates answers from
 * the newest Registration. A Registration clears the call list when made and unregisters the class
 * identifier when destroyed.
 */
#pragma once
// A ClientProxy stand-in registered in-process: answers every Execute from a script and records
// what it was asked.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/uiutility/uiutility_ids.h"
#include "platform/automation/com.h"

namespace pelmar::uiutility::test {

struct ProxyCall {
  std::u16string appId;
  std::u16string input;
};

struct ProxyAnswer {
  std::int32_t error = 0;
  std::u16string reply;
};

class FakeClientProxy : public AutomationObject {
 public:
  using Responder = std::function<ProxyAnswer(const ProxyCall&)>;

  // Registers the stand-in under ClientProxy's class identifier for the life of the object.
  class Registration {
   public:
    explicit Registration(Responder responder) {
      State().responder = std::move(responder);
      State().calls.clear();
      ClassInfo info;
      info.clsid = CLSID_ClientProxy;
      info.progId = u"UlvoClientProxyYelt.ClientProxy";
      info.create = [] { return std::make_shared<FakeClientProxy>(); };
      ClassRegistry::Instance().Register(std::move(info));
    }
    ~Registration() { ClassRegistry::Instance().Unregister(CLSID_ClientProxy); }
    const std::vector<ProxyCall>& Calls() const { return State().calls; }
  };

  const MemberTable* Members() const override {
    static const MemberTable table{MemberTable::Method<FakeClientProxy>(
        u"Execute", kFirstDispId, [](FakeClientProxy&, Arguments& a) {
          // Execute takes the application identifier and the input in arguments 0 and 1, writes
          // the reply back into argument 2 and returns the error number; with no responder the
          // answer is error 0 and an empty reply.
          ProxyCall call{a[0].ToBStr(), a[1].ToBStr()};
          State().calls.push_back(call);
          ProxyAnswer answer = State().responder ? State().responder(call) : ProxyAnswer{};
          a[2] = Variant(answer.reply);
          return Variant(answer.error);
        })};
    return &table;
  }

 private:
  struct Shared {
    Responder responder;
    std::vector<ProxyCall> calls;
  };
  static Shared& State() {
    static Shared shared;
    return shared;
  }
};

}  // namespace pelmar::uiutility::test
