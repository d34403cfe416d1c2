// Compiled resource files come from the installation, which a user may have edited or broken.
#include <tools/resmgr.hxx>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  String error;
  std::unique_ptr<ResMgr> manager(
      ResMgr::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.res", LANGUAGE_ENGLISH_US, &error));
  if (manager) {
    for (sal_uInt16 id : {0, 1, 2, 1000}) {
      manager->ReadString(id);
      manager->GetBox(id);
      manager->GetDialog(id);
      manager->GetControl(id, ByteString("fixedtext"));
      manager->GetImage(id);
    }
  }
  return 0;
}
