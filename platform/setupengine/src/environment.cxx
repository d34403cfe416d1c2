#include <setup/environment.hxx>

#include <setup/archive.hxx>

#include <unistd.h>

#include <climits>
#include <cstdlib>

SiEnvironment::SiEnvironment() = default;

SiEnvironment::~SiEnvironment() { delete pArchive; }

void SiEnvironment::InitStartPath() {
  std::string path;
  char exe[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    path.assign(exe, size_t(n));
    path.erase(path.rfind('/') + 1);
  } else if (char* cwd = ::getcwd(nullptr, 0)) {
    path = cwd;
    std::free(cwd);
  }
  if (!path.empty() && path.back() != '/') path += '/';
  StartPath = path;
}

void SiEnvironment::SetProductName(const std::string& name, const std::string& version) {
  DisplayName = version.empty() ? name : name + " " + version;
}

void SiEnvironment::SetArchive(ArchDirectory* archive, SiFindArchProc findArch) {
  if (archive != pArchive) delete pArchive;
  pArchive = archive;
  pFindArch = findArch;
}

std::string SiEnvironment::GetDefaultDestPath(bool workstation, const std::string& defaultName) const {
  if (workstation && !WorkstationPath.empty()) return WorkstationPath;
  const char* home = std::getenv("HOME");
  std::string base = home && *home ? home : "/tmp";
  if (defaultName.empty()) return base;
  if (defaultName.front() == '/') return defaultName;
  return base + "/" + defaultName;
}

void SiEnvironment::SetUpdateError(int32_t newMode, int32_t oldMode) {
  UpdateError = true;
  UpdateErrorNew = newMode;
  UpdateErrorOld = oldMode;
}
