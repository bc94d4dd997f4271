/*
 * Gathers the identifiers a client needs to reach the library's four automation classes, and the
 * enumerations their methods pass. Each class has a class identifier, an interface identifier, a
 * plain programmatic identifier and a versioned one ending in ".1". The enumerations travel as
 * 32-bit integers, which the dispatch tables cast back to these types.
 */
#pragma once
// Identifiers and enumerations of the ui_utility deliverable's type library "PelmarUIUtility".
#include <cstdint>
#include <string_view>

#include "platform/automation/guid.h"

namespace pelmar::uiutility {

// Automation booleans as the interfaces carry them.
using VariantBool = std::int16_t;
// True is all bits set, so callers must test against zero rather than against 1.
inline constexpr VariantBool kVariantTrue = -1;
inline constexpr VariantBool kVariantFalse = 0;

// Dispatch identifiers of every interface of the library start here, in slot order.
inline constexpr std::int32_t kFirstDispId = 0x60020000;

inline constexpr std::u16string_view kTypeLibraryName = u"PelmarUIUtility";
inline const Guid kLibidPelmarUIUtility = Guid::Of(u"{A0067BA9-473F-40A3-B40A-0F3F9F7EADBB}");

// Each class block keeps the same four entries in the same order. The versioned programmatic
// identifier is the plain one with ".1" appended, so the two must change together.
inline const Guid CLSID_Formatting = Guid::Of(u"{086F208D-DC8E-4F09-BACB-0DDD6A5AB78C}");
inline const Guid IID_IFormatting = Guid::Of(u"{AA7BEB06-FA66-4E34-A207-6FFF8463B052}");
inline constexpr std::u16string_view kFormattingProgId = u"PelmarUIUtility.Formatting";
inline constexpr std::u16string_view kFormattingVersionedProgId = u"PelmarUIUtility.Formatting.1";

inline const Guid CLSID_Validation = Guid::Of(u"{386D83AD-55F0-4F4F-BD37-9164D60B3052}");
inline const Guid IID_IValidation = Guid::Of(u"{5F7E9E81-AE54-4697-B70C-E091B0714215}");
inline constexpr std::u16string_view kValidationProgId = u"PelmarUIUtility.Validation";
inline constexpr std::u16string_view kValidationVersionedProgId = u"PelmarUIUtility.Validation.1";

inline const Guid CLSID_Find = Guid::Of(u"{0C57C84F-9652-4891-A7BB-AF7F2FE42A7F}");
inline const Guid IID_IFind = Guid::Of(u"{98C4E7E5-4F30-464F-831A-EB9035815DB0}");
inline constexpr std::u16string_view kFindProgId = u"PelmarUIUtility.Find";
inline constexpr std::u16string_view kFindVersionedProgId = u"PelmarUIUtility.Find.1";

inline const Guid CLSID_Syncronise = Guid::Of(u"{F18BF591-4692-4760-9DD6-48C03F5D5837}");
inline const Guid IID_ISyncronise = Guid::Of(u"{4C476918-A9F9-4E01-9029-8291BB509044}");
inline constexpr std::u16string_view kSyncroniseProgId = u"PelmarUIUtility.Syncronise";
inline constexpr std::u16string_view kSyncroniseVersionedProgId = u"PelmarUIUtility.Syncronise.1";

// The remote-call component every server call of this library goes through.
inline const Guid CLSID_ClientProxy = Guid::Of(u"{1C2FCF52-8714-4957-AD47-070BC364807A}");

// ---- enumerations of the type library ----
enum MotorUIValidCoverConstants : std::int32_t {
  // GetScopeOfCover answers third party both for codes in the first parameter row and for codes
  // found nowhere, and answers comprehensive only for codes in a later row.
  muvComprehensive = 0,
  muvThirdParty = 1,
};

enum CoverTypeEnum : std::int32_t {
  // CheckIssueDate allows 3 days of grace for normal cover and 14 for open cover; any other value
  // gets no grace check.
  atCoverNormal = 0,
  atCoverOpen = 1,
};

enum MotorUIFindSourceConstants : std::int32_t {
  mufSourceOccupation = 0,
  mufSourceMortgagee = 1,
  mufSourceVehicleMake = 2,
  mufSourceVehicleBody = 3,
  mufSourceVehicleUOM = 4,
  mufSourceScopeOfCover = 5,
  mufSourceSystemParameter = 6,
  mufSourceMotorClass = 7,
  mufSourceStateClass = 8,
  mufSourceMotorTariffRegion = 9,
};

enum MotorUIFindResultConstants : std::int32_t {
  mufResultSuccess = 0,
  mufResultNoRecord = 1,
  mufResultExceedLimit = 2,
};

enum MotorUIFindClassConstants : std::int32_t {
  mufClassPrivateCar = 0,
  mufClassMotorcycle = 1,
  mufClassCommercialVehicle = 2,
};

}  // namespace pelmar::uiutility
