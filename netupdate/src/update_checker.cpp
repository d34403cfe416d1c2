#include "update_checker.h"

#include "server_config.h"
#include "update_text.h"
#include "updater_trust.h"

namespace netupdate {
namespace {

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  int size = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

bool AnsiLeadByte(unsigned char c) { return IsDBCSLeadByte(c) != FALSE; }

}  // namespace

UpdateChecker::UpdateChecker(const UpgradeRequest& request)
    : TcpClient(request.limits),
      configDir_(request.configDir),
      exeDir_(request.exeDir),
      arg_(request.arg),
      pinFile_(request.pinFile) {}

void UpdateChecker::SetServer(std::string host, std::uint16_t port, std::int32_t code) {
  host_ = std::move(host);
  port_ = port;
  code_ = code;
}

void UpdateChecker::Run() {
  Connect(host_, port_);
  SocketStream stream(*this);
  stream.Send("check " + std::to_string(code_), '\n');
  std::string line;
  stream.ReceiveLine(line, '\n');
  serverVersion_ = LeadingNumber(line);
  Close();
  if (!IsNewerVersion(serverVersion_, code_)) return;

  std::string target = exeDir_ + "\\" + kUpdaterName;
  FileUrlToPath(target);
  FetchAndStart(target);
}

std::unique_ptr<DownloadedUpdater> UpdateChecker::Fetch(std::int32_t version, const std::string& target) {
  Connect(host_, port_);
  SocketStream stream(*this);
  stream.Send("get " + std::to_string(version), '\n');
  // Two words the server sends first; the client has no use for them.
  char word[4];
  stream.ReceiveWord(word);
  stream.ReceiveWord(word);

  std::wstring finalPath = Wide(target);
  auto updater = DownloadedUpdater::Create(finalPath.substr(0, finalPath.find_last_of(L'\\')));
  if (!updater) {
    Close();
    return nullptr;
  }
  // A failure from here on leaves through the updater's destructor, which deletes the file.
  stream.ReceiveAll([&](const char* data, std::size_t size) { updater->Write(data, size); });
  Close();
  if (!updater->Seal()) return nullptr;
  return updater;
}

void UpdateChecker::FetchAndStart(const std::string& target) {
  auto updater = Fetch(serverVersion_, target);
  if (!updater) return;
  if (!IsTrustedUpdater(updater->handle(), updater->path(), LoadPins(pinFile_))) return;

  std::wstring finalPath = Wide(target);
  std::string arg = arg_;
  std::string configDir = configDir_;
  FileUrlToPath(arg);
  FileUrlToPath(configDir);
  std::wstring commandLine = Wide(UpdaterCommandLine(arg, configDir, AnsiLeadByte));
  // A running updater of an earlier start holds the final name: then nothing is started.
  if (!updater->RenameTo(finalPath)) return;
  updater->Start(commandLine);
}

int RunUpgrade(const UpgradeRequest& request) {
  try {
    UpdateChecker checker(request);
    std::string configPath = request.configDir + "\\" + kConfigFileName;
    FileUrlToPath(configPath);
    ServerConfig config(configPath);
    checker.SetServer(config.host(), config.port(), config.code());
    checker.Run();
    return 0;
  } catch (...) {
    return 1;
  }
}

}  // namespace netupdate
