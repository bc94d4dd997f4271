#pragma once
// The numbered message catalogue: `Message.MessageBox` finds a message by number, fills in its
// placeholders "%1" to "%5", shows it with the icon and buttons stored with it, owned by the
// caller's active window, and gives back the button pressed.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/automation/com.h"
#include "platform/automation/ustring.h"

namespace pelmar::client {

inline const Guid CLSID_Message = Guid::Of(u"{7224FCE5-7D61-4F75-B334-8223F7433AA9}");
inline const Guid IID_IMessage = Guid::Of(u"{71FD1BC0-3A1D-4CEF-8451-AFC3ACA1E3DF}");
inline const Guid LIBID_UlvoCMInsurance = Guid::Of(u"{F059BF07-508D-4B11-9D59-4AB09761D298}");
inline const Guid IID_ISupportErrorInfo = Guid::Of(u"{DF0B3D60-548F-101B-8E65-08002B2BF9B0}");
inline constexpr char16_t kMessageProgId[] = u"UlvoCMInsurance.Message";
inline constexpr std::int32_t DISPID_Message_MessageBox = 1;

// The dual interface IMessage.
class IMessage {
 public:
  virtual ~IMessage() = default;
  // Shows message lngID with caption strTitle and the option texts in its placeholders, and writes
  // the button pressed to lngReturn. Always S_OK; when nothing is shown (no active window, or a
  // number of no table) lngReturn keeps the caller's value.
  virtual HRESULT MessageBox(std::int32_t lngID, BStrView strTitle, BStrView strOption1, BStrView strOption2,
                             BStrView strOption3, BStrView strOption4, BStrView strOption5,
                             std::int32_t& lngReturn) = 0;
};

// One catalogue entry as the component holds it: single-byte (ANSI) text.
struct CatalogueEntry {
  std::int32_t id;
  std::uint32_t style;
  const char* text;
};

class Message : public AutomationObject, public IMessage {
 public:
  Message();
  ~Message() override;

  HRESULT MessageBox(std::int32_t lngID, BStrView strTitle, BStrView strOption1, BStrView strOption2,
                     BStrView strOption3, BStrView strOption4, BStrView strOption5,
                     std::int32_t& lngReturn) override;

  bool Supports(const Guid& iid) const override;
  const MemberTable* Members() const override;

  // The table (0 to 3) whose block holds a number; -1 for a number of no block.
  static int TableOf(std::int32_t id);
  // The index of id in an ascending table; the first entry for an id the table does not hold.
  static std::size_t FindMessageIndex(const std::vector<std::int32_t>& ids, std::int32_t id);
  // Replaces the first "%n" of the catalogue text by option n (n = 1 to 5), in one pass over the
  // text: what an option brings in is shown as it is, never read as a placeholder.
  static std::u16string SubstituteOptions(std::u16string text, const std::array<BStrView, 5>& options);

 private:
  struct Entry {
    std::int32_t id = 0;
    std::string text;  // ANSI
    std::uint32_t style = 0;
  };
  void FillTable(int table);

  std::array<std::vector<Entry>, 4> tables_;
};

// The registration of the class for the class registry and the deliverable.
ClassInfo MessageClass();

}  // namespace pelmar::client
