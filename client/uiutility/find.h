#pragma once
// Find: code lists and class groups from the local code tables, in the same delimited layout as
// the server's lists, for pages that work from local tables.
#include <cstdint>
#include <memory>

#include "client/records/dbrecord.h"
#include "client/uiutility/uiutility_ids.h"
#include "platform/automation/com.h"
#include "platform/automation/error.h"
#include "platform/automation/ustring.h"

namespace pelmar::uiutility {

class IFind {
 public:
  virtual ~IFind() = default;
  virtual HRESULT Browse(NullableBStr& Results, MotorUIFindSourceConstants Source,
                         MotorUIFindResultConstants& ReturnValue) = 0;
  virtual HRESULT FindMotorClass(NullableBStr& Results, MotorUIFindClassConstants Source,
                                 MotorUIFindResultConstants& ReturnValue) = 0;
  virtual HRESULT GetClassGroup(BStr& ClassCode, std::int32_t& ReturnValue) = 0;
  virtual HRESULT BrowseUOM(NullableBStr& Results, BStr& ClassCode, MotorUIFindResultConstants& ReturnValue) = 0;
};

class Find : public AutomationObject, public IFind {
 public:
  Find();
  ~Find() override;

  bool Supports(const Guid& iid) const override;
  const MemberTable* Members() const override;
  // The registration of the class (creation by class identifier or programmatic identifier).
  static ClassInfo Class();

  HRESULT Browse(NullableBStr& Results, MotorUIFindSourceConstants Source,
                 MotorUIFindResultConstants& ReturnValue) override;
  HRESULT FindMotorClass(NullableBStr& Results, MotorUIFindClassConstants Source,
                         MotorUIFindResultConstants& ReturnValue) override;
  HRESULT GetClassGroup(BStr& ClassCode, std::int32_t& ReturnValue) override;
  HRESULT BrowseUOM(NullableBStr& Results, BStr& ClassCode, MotorUIFindResultConstants& ReturnValue) override;

  // The fixed query of a list source; empty outside 0 to 9.
  static std::u16string_view BrowseSql(std::int32_t source);

 private:
  // Reads a query on the object's connection: its rows as delimited text. Raises the record's
  // error when the data source cannot be read.
  BStr ReadList(std::u16string_view sql, const std::vector<Variant>& parameters);
  // A list query answered as the browses answer it: the rows and success (no record when there are
  // none), or no results and the failure the record class has logged.
  HRESULT BrowseList(std::u16string_view sql, const std::vector<Variant>& parameters, NullableBStr& Results,
                     MotorUIFindResultConstants& ReturnValue);

  // The client data source's connection, opened by the first list and kept for the object's life.
  client::DBConnections holder_;
};

}  // namespace pelmar::uiutility
