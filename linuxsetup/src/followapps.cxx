// Programs started after an installation: the script's follow-up programs and -F.
#include "setupapp.hxx"

#include <setup/fileutil.hxx>
#include <setup/script.hxx>

#include <osl/file.h>
#include <vos/process.hxx>

#include <unistd.h>

namespace {

// The arguments of an argument text: a quote toggles quoting and starts no argument; an
// argument runs from its first character that is neither a blank nor a quote to the next
// quote, the next blank outside quotes, or the end.
std::vector<std::string> Arguments(const std::string& text) {
  std::vector<std::string> arguments;
  bool quoted = false, inArgument = false;
  for (char c : text) {
    if (c == '\'') {
      quoted = !quoted;
      inArgument = false;
    } else if (c == ' ' && !quoted) {
      inArgument = false;
    } else if (inArgument) {
      arguments.back() += c;
    } else if (c != ' ') {
      arguments.emplace_back(1, c);
      inArgument = true;
    }
  }
  return arguments;
}

}  // namespace

sal_uInt16 _CountParams(const std::string& text) { return sal_uInt16(std::min<size_t>(Arguments(text).size(), 0xFFFF)); }

std::string _GetParam(const std::string& text, sal_uInt16 index) {
  std::vector<std::string> arguments = Arguments(text);
  return index < arguments.size() ? arguments[index] : std::string();
}

void _StartApplication(const std::string& program, const std::string& arguments) {
  rtl::OUString path = setup::ToUnicode(program), url;
  if (osl_getFileURLFromSystemPath(path, &url) != osl_File_E_None) url = path;
  vos::ArgumentList list;
  if (!arguments.empty())
    for (sal_uInt16 i = 0, n = _CountParams(arguments); i < n; ++i) list.push_back(setup::ToUnicode(_GetParam(arguments, i)));
  // Started and left to itself: it inherits this process's environment, and is reaped
  // when it ends.
  vos::OProcess process(url);
  process.execute(vos::OProcess::OPTION_SEARCH_PATH, list);
}

void _FlagAllAsInstalled(SiModule* module) {
  if (!module) return;
  module->Installed = module->Selected = true;
  for (SiModule* child : module->Children) _FlagAllAsInstalled(child);
}

namespace setup {

bool ChangeDirectory(const std::string& program) {
  std::string folder = setup::FolderOf(program);
  return !folder.empty() && ::chdir(folder.c_str()) == 0;
}

}  // namespace setup

std::string SetupApp::SplitParameter(const std::string& entry, std::string& arguments) {
  std::string path;
  size_t at = 0;
  if (!entry.empty() && entry.front() == '\'') {
    size_t close = std::string::npos;
    std::string inside;
    for (size_t i = 1; i < entry.size(); ++i) {
      if (entry[i] != '\'') {
        inside += entry[i];
      } else if (i + 1 < entry.size() && entry[i + 1] == '\'') {
        inside += '\'';
        ++i;
      } else {
        close = i;
        break;
      }
    }
    if (close == std::string::npos) {
      // No closing quote: the path runs from after the opening one to the first blank.
      size_t blank = entry.find(' ', 1);
      if (blank != std::string::npos) arguments = entry.substr(blank + 1);
      return entry.substr(1, blank == std::string::npos ? std::string::npos : blank - 1);
    }
    path = inside;
    at = close + 1;
  }
  while (at < entry.size() && entry[at] != ' ') path += entry[at++];
  if (at < entry.size()) arguments = entry.substr(at + 1);
  return path;
}

bool SetupApp::ProcessFollowApps(bool checkOnly) {
  SiEnvironment& env = *pEnv;
  bool all = true;
  std::string base = env.BigArchive ? setup::FolderOf(env.SourcePath) : env.SourcePath;
  for (const std::string& entry : env.FollowApps) {
    std::string arguments;
    std::string program = SplitParameter(entry, arguments);
    std::string full = !program.empty() && program.front() == '/' ? program : setup::Join(base, program);
    bool exists = setup::IsFile(full);
    if (checkOnly) {
      all = all && exists;
      continue;
    }
    if (!exists) continue;
    setup::ChangeDirectory(full);
    _StartApplication(full, arguments);
  }
  return all;
}
