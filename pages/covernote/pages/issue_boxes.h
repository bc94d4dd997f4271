#pragma once
// What the save workflow's checks share: their message boxes, catalogue messages and the small
// list tests of the entry's codes.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "client/message/message.h"
#include "platform/automation/com.h"
#include "platform/automation/error.h"
#include "platform/automation/ustring.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote::issue {

inline constexpr char16_t kInvalidData[] = u"Invalid Data";
inline constexpr char16_t kIncompleteData[] = u"Incomplete Data";
inline constexpr char16_t kPrintCoverNote[] = u"Print Cover Note";
inline constexpr char16_t kCoverNoteTitle[] = u"Cover Note";
// The application's own title, on the boxes that name none.
inline constexpr char16_t kApplicationTitle[] = u"PelmarCoverNote";
inline constexpr char16_t kUnknownError[] =
    u"An unknown error has occurred. Please consult your system administrator immediately.";
inline constexpr char16_t kRecalculated[] =
    u"Some premium factors was changed. This premium will be recalculated automatically.";
inline constexpr char16_t kMaintenanceDialog[] = u"dlgCNMaint.htm";
inline constexpr char16_t kMaintenanceFeatures[] =
    u"status=no; dialogwidth=400px; dialogheight=300px; help: no; resizable: no; center: yes';";

inline int Box(const BStr& text, const BStr& title, std::uint32_t style) {
  return ui::MessageBox(ui::GetActiveWindow(), text, title, style);
}
inline void Exclaim(const BStr& text, const BStr& title) { Box(text, title, ui::MB_OK | ui::MB_ICONEXCLAMATION); }
inline void Inform(const BStr& text, const BStr& title) { Box(text, title, ui::MB_OK | ui::MB_ICONINFORMATION); }

// A catalogue message with its title and first option; without the message component, 429.
inline void CatalogueMessage(std::int32_t id, const BStr& title, const BStr& option1) {
  auto message = CreateAs<client::IMessage>(client::CLSID_Message);
  if (!message) RaiseError(429);
  std::int32_t pressed = 0;
  message->MessageBox(id, title, option1, u"", u"", u"", u"", pressed);
}

inline bool OneOf(const BStr& value, std::initializer_list<const char16_t*> codes) {
  for (const char16_t* code : codes)
    if (value == code) return true;
  return false;
}

// A code that names something (a system parameter's value may be empty: it then names nothing)
// and that the list holds.
inline bool Holds(const std::vector<BStr>& list, const BStr& code) {
  if (code.empty()) return false;
  for (const BStr& item : list)
    if (item == code) return true;
  return false;
}

}  // namespace pelmar::covernote::issue
