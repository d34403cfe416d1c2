/*
 * Gives pipe handles a single owner and checks pipe names, for both platforms alike. Destruction
 * closes the handle, and a move passes it on.
 */
#include <vos/pipe.hxx>

namespace vos {

// What both systems share; each keeps the rest in pipe_posix.cxx or pipe_win32.cxx.

PipeConnection::~PipeConnection() { close(); }

PipeConnection::PipeConnection(PipeConnection&& other) noexcept : handle_(other.handle_), wake_(std::move(other.wake_)) {
  // Without this both objects would close the same handle.
  other.handle_ = kNoHandle;
}

PipeConnection& PipeConnection::operator=(PipeConnection&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = other.handle_;
    wake_ = std::move(other.wake_);
    other.handle_ = kNoHandle;
  }
  return *this;
}

NamedPipe::NamedPipe() = default;

NamedPipe::~NamedPipe() { close(); }

bool NamedPipe::isValid() const { return handle_ != PipeConnection::kNoHandle; }

bool NamedPipe::isValidName(const rtl::OUString& name) {
  // With no slash and no leading dot, a name stays one entry inside the pipe folder: "app-1.x"
  // passes, ".." and "a/b" do not.
  if (name.isEmpty() || name.getLength() > 64 || name[0] == '.') return false;
  for (sal_Int32 i = 0; i < name.getLength(); ++i) {
    sal_Unicode c = name[i];
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

}  // namespace vos
