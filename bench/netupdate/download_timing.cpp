// The update client's download of a large updater, from the call until the file is written
// and closed, against a raw read of the same bytes from the same local update server: a
// blocking socket, one receive after another into one buffer, nothing written anywhere. The
// two take turns, so that a slower stretch of the machine falls on both alike; the figure is
// the median over the rounds of the client's time against the raw read's next to it.
//   netupdate_download_timing PORT VERSION ROUNDS FOLDER
// (run-download-timing.sh starts the server and runs this under Wine.)
#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "update_checker.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Connects, asks for `version` and reads until the server closes; how many bytes came.
std::uint64_t RawRead(std::uint16_t port, std::int32_t version, std::vector<char>& buffer) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::uint64_t total = 0;
  if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    const std::string request = "get " + std::to_string(version) + "\n";
    send(s, request.data(), static_cast<int>(request.size()), 0);
    for (int n; (n = recv(s, buffer.data(), static_cast<int>(buffer.size()), 0)) > 0;) total += static_cast<std::uint64_t>(n);
  }
  closesocket(s);
  return total;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: netupdate_download_timing PORT VERSION ROUNDS FOLDER\n");
    return 2;
  }
  const auto port = static_cast<std::uint16_t>(std::atoi(argv[1]));
  const std::int32_t version = std::atoi(argv[2]);
  const int rounds = std::max(1, std::atoi(argv[3]));
  const std::string folder = argv[4];
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);

  netupdate::UpgradeRequest request;
  request.exeDir = folder;
  netupdate::UpdateChecker checker(request);
  checker.SetServer("127.0.0.1", port, 0);
  const std::string target = folder + "\\Stepvane.exe";
  std::vector<char> buffer(netupdate::SocketStream::kReceiveSize);

  auto client = [&] {
    const auto start = Clock::now();
    auto updater = checker.Fetch(version, target);
    const double s = Seconds(start);
    LARGE_INTEGER size{};
    if (!updater || !GetFileSizeEx(updater->handle(), &size)) {
      std::fprintf(stderr, "the client fetched nothing\n");
      std::exit(1);
    }
    return std::make_pair(s, static_cast<std::uint64_t>(size.QuadPart));
  };
  // The client's exchange with the bytes dropped instead of written: what the socket side
  // alone costs.
  auto unwritten = [&] {
    const auto start = Clock::now();
    checker.Connect("127.0.0.1", port);
    netupdate::SocketStream stream(checker);
    stream.Send("get " + std::to_string(version), '\n');
    char word[4];
    stream.ReceiveWord(word);
    stream.ReceiveWord(word);
    std::uint64_t n = 8;
    stream.ReceiveAll([&](const char*, std::size_t size) { n += size; });
    checker.Close();
    return std::make_pair(Seconds(start), n);
  };
  auto raw = [&] {
    const auto start = Clock::now();
    const std::uint64_t n = RawRead(port, version, buffer);
    return std::make_pair(Seconds(start), n);
  };

  // One untimed round of each first: the server reads its file, the prefix warms up.
  client();
  raw();
  std::vector<double> clientTimes, unwrittenTimes, rawTimes, ratios, unwrittenRatios;
  std::uint64_t bytes = 0;
  for (int round = 0; round < rounds; ++round) {
    std::pair<double, std::uint64_t> c, u, r;
    if (round % 2 == 0) {
      c = client();
      u = unwritten();
      r = raw();
    } else {
      r = raw();
      u = unwritten();
      c = client();
    }
    // The raw read also counts the two words before the program's bytes.
    if (c.second + 8 != r.second) {
      std::fprintf(stderr, "the client got %llu bytes, the raw read %llu\n", static_cast<unsigned long long>(c.second),
                   static_cast<unsigned long long>(r.second));
      return 1;
    }
    bytes = c.second;
    clientTimes.push_back(c.first);
    unwrittenTimes.push_back(u.first);
    rawTimes.push_back(r.first);
    ratios.push_back(c.first / r.first);
    unwrittenRatios.push_back(u.first / r.first);
  }
  std::printf("%.1f MiB, %d rounds each, receives of %u KiB\n", bytes / 1048576.0, rounds,
              static_cast<unsigned>(netupdate::SocketStream::kReceiveSize / 1024));
  std::printf("  client, call to file closed  median %7.1f ms\n", Median(clientTimes) * 1e3);
  std::printf("  client, bytes not written    median %7.1f ms  (%.2fx the raw read)\n", Median(unwrittenTimes) * 1e3,
              Median(unwrittenRatios));
  std::printf("  raw socket read              median %7.1f ms\n", Median(rawTimes) * 1e3);
  std::printf("  client / raw read            median %.2fx (each round: ", Median(ratios));
  for (double x : ratios) std::printf("%.2f ", x);
  std::printf(")\n");
  WSACleanup();
  return 0;
}
