// Registry files as the installer and patch packages import them: the file's bytes (in any of its
// encodings) imported into an empty store; what was imported is exported, imported again into a
// second store and exported again, and the two exports must be the same.
#include <cstdint>
#include <string>

#include "platform/registry/regfile.h"
#include "platform/registry/store.h"

using namespace pelmar;
using namespace pelmar::registry;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto store = Store::InMemory();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const ImportResult result = ImportRegText(*store, DecodeRegFile(bytes));
  if (!result.ok) return 0;
  for (const Root root : {Root::LocalMachine, Root::CurrentUser, Root::Users}) {
    const std::u16string exported = ExportRegText(*store, root, u"");
    auto again = Store::InMemory();
    const ImportResult back = ImportRegText(*again, exported);
    if (!back.ok) __builtin_trap();  // an export that cannot be imported
    if (ExportRegText(*again, root, u"") != exported) __builtin_trap();  // a value changed on the way
  }
  return 0;
}
