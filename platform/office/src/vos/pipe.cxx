#include <vos/pipe.hxx>

namespace vos {

bool NamedPipe::isValidName(const rtl::OUString& name) {
  if (name.isEmpty() || name.getLength() > 64 || name[0] == '.') return false;
  for (sal_Int32 i = 0; i < name.getLength(); ++i) {
    sal_Unicode c = name[i];
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

}  // namespace vos
