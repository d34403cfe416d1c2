/*
 * Starts a Python script as a child process, accepts its call back on a loopback port, and then
 * exchanges newline-ended lines with it. The constructor marks the peer as running once that
 * connection stands, and its first line becomes the greeting that ports() checks. Script() goes
 * through Ask(), and Ask() and the constructor both take their lines from ReadLine(), which keeps
 * surplus bytes in one buffer, so each request must have its answer read before the next is sent.
 * The rest parses an answer by recursive descent into a Json tree, whose lookups give a null value
 * where nothing matches.
 */
#include <winsock2.h>

#include "peer.h"
#include "wintest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace wintest {
namespace {

// Winsock ignores the first argument of select. The limit is split into seconds and microseconds:
// 1500 ms becomes 1 s and 500000 us. A listener counts as readable when a connection is pending,
// and a connected socket also when the other side has closed it.
bool WaitReadable(SOCKET s, int ms) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(s, &set);
  timeval limit{ms / 1000, (ms % 1000) * 1000};
  return select(0, &set, nullptr, nullptr, &limit) == 1;
}

// The header holds the socket as a plain integer, so that it need not include winsock2.h.
SOCKET Control(std::uintptr_t s) { return static_cast<SOCKET>(s); }

}  // namespace

ScriptedPeer::ScriptedPeer(const std::wstring& script, const std::wstring& arguments)
    : control_(static_cast<std::uintptr_t>(INVALID_SOCKET)) {
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof address;
  // The port in the address is still 0, so bind picks a free one; getsockname then writes it back
  // into the address, from which the command line takes it.
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 1) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    ADD_FAILURE() << "cannot listen for a peer";
    closesocket(listener);
    return;
  }
  // Wine starts a Unix program as it is; the peer connects back and names its ports.
  std::wstring commandLine = L"/usr/bin/python3 " + script + L" " + std::to_wstring(ntohs(address.sin_port)) +
                             (arguments.empty() ? L"" : L" " + arguments);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into its command line, so it gets the string's own mutable buffer.
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    ADD_FAILURE() << "cannot start the peer " << ToAnsi(script);
    closesocket(listener);
    return;
  }
  // Closing these handles does not end the process; its life hangs on the control connection
  // instead.
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  SOCKET control = INVALID_SOCKET;
  if (WaitReadable(listener, 30000)) control = accept(listener, nullptr, nullptr);
  closesocket(listener);
  if (control == INVALID_SOCKET) {
    ADD_FAILURE() << "the peer " << ToAnsi(script) << " did not call back";
    return;
  }
  control_ = static_cast<std::uintptr_t>(control);
  // Set before the greeting is read, because ReadLine clears it again when the peer hangs up at
  // once.
  running_ = true;
  std::istringstream words(ReadLine());
  for (std::string word; words >> word;) greeting_.push_back(word);
}

ScriptedPeer::~ScriptedPeer() {
  // The peer ends when its control connection closes.
  if (running_) closesocket(Control(control_));
  // Balances the constructor's WSAStartup, on its early returns too, and comes after the socket is
  // closed.
  WSACleanup();
}

std::vector<std::uint16_t> ScriptedPeer::ports(std::size_t count) const {
  std::vector<std::uint16_t> out;
  // For a count of 2 the greeting must be three words, such as "ports 40001 40002". A peer that is
  // not running yields an empty list without a further test failure.
  if (greeting_.size() != count + 1 || greeting_[0] != "ports") {
    if (running_) ADD_FAILURE() << "a peer did not name its " << count << " ports";
    return out;
  }
  for (std::size_t i = 1; i <= count; ++i) out.push_back(static_cast<std::uint16_t>(std::stoi(greeting_[i])));
  return out;
}

// One recv may bring part of a line or several lines, so bytes gather in pending_ until a newline
// appears. The line is returned without its newline, and what follows it stays for the next call.
// The 30 s limit applies to each wait, not to the whole line.
std::string ScriptedPeer::ReadLine() {
  for (;;) {
    std::size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    char chunk[65536];
    if (!WaitReadable(Control(control_), 30000)) {
      ADD_FAILURE() << "a peer does not answer";
      return {};
    }
    int n = recv(Control(control_), chunk, sizeof chunk, 0);
    // 0 means an orderly close and a negative value an error; both end the peer without a test
    // failure, and later calls to Ask return "" at once.
    if (n <= 0) {
      running_ = false;
      return {};
    }
    pending_.append(chunk, static_cast<std::size_t>(n));
  }
}

std::string ScriptedPeer::Ask(const std::string& json) {
  if (!running_) return {};
  const std::string line = json + "\n";
  // send may take only part of the data, so the loop goes on from the first unsent byte.
  for (std::size_t sent = 0; sent < line.size();) {
    int n = send(Control(control_), line.data() + sent, static_cast<int>(line.size() - sent), 0);
    if (n <= 0) return {};
    sent += static_cast<std::size_t>(n);
  }
  return ReadLine();
}

void ScriptedPeer::Script(const std::string& members) {
  // The answer is compared as text, so its spacing counts too. `members` is raw JSON: "\"size\":
  // 3" sends {"op": "case", "size": 3}.
  EXPECT_EQ(Ask("{\"op\": \"case\"" + (members.empty() ? "" : ", " + members) + "}"), "{\"ok\": true}");
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      char escape[8];
      snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// ---- reading JSON

class JsonReader {
 public:
  // Only a reference is kept, so the text must outlive the reader.
  explicit JsonReader(const std::string& text) : s_(text) {}

  // Picks the kind of value by its first character and leaves at_ just behind the value. On
  // failure `out` may be half filled, which is why Parse returns a fresh null value then.
  bool value(Json& out) {
    blanks();
    if (at_ >= s_.size()) return false;
    const char c = s_[at_];
    if (c == '{') return object(out);
    if (c == '[') return array(out);
    if (c == '"') {
      out.type_ = Json::Type::kString;
      return string(out.text_);
    }
    if (word("true")) return set(out, Json::Type::kBool, true);
    if (word("false")) return set(out, Json::Type::kBool, false);
    if (word("null")) return set(out, Json::Type::kNull, false);
    char* end = nullptr;
    // strtod stops at the first character that is no part of a number: "12,3" gives 12 and leaves
    // the comma for the caller. If it consumes nothing, the text is no value.
    out.number_ = std::strtod(s_.c_str() + at_, &end);
    if (end == s_.c_str() + at_) return false;
    at_ = static_cast<std::size_t>(end - s_.c_str());
    out.type_ = Json::Type::kNumber;
    return true;
  }
  bool atEnd() {
    blanks();
    return at_ == s_.size();
  }

 private:
  static bool set(Json& out, Json::Type type, bool b) {
    out.type_ = type;
    out.boolean_ = b;
    return true;
  }
  void blanks() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\r' || s_[at_] == '\n')) ++at_;
  }
  // Moves at_ only on a full match, so failed attempts can follow one another at the same place.
  bool word(const char* w) {
    const std::string text(w);
    if (s_.compare(at_, text.size(), text) != 0) return false;
    at_ += text.size();
    return true;
  }
  bool expect(char c) {
    blanks();
    if (at_ >= s_.size() || s_[at_] != c) return false;
    ++at_;
    return true;
  }
  bool object(Json& out) {
    out.type_ = Json::Type::kObject;
    ++at_;
    // The empty object is handled first because the loop demands a member after "{" and after each
    // comma, which also makes a trailing comma fail.
    if (expect('}')) return true;
    do {
      std::string key;
      Json item;
      blanks();
      if (!string(key) || !expect(':') || !value(item)) return false;
      // Both lists grow together, as lookup by key relies on equal indexes. A repeated key is
      // stored again, and the lookup finds the first.
      out.keys_.push_back(key);
      out.items_.push_back(std::move(item));
    } while (expect(','));
    return expect('}');
  }
  bool array(Json& out) {
    out.type_ = Json::Type::kArray;
    ++at_;
    if (expect(']')) return true;
    do {
      Json item;
      if (!value(item)) return false;
      out.items_.push_back(std::move(item));
    } while (expect(','));
    return expect(']');
  }
  // Example: 0x4E34 takes three bytes, E4 B8 B4.
  static void utf8(std::string& out, unsigned long c) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  bool hex4(unsigned long& c) {
    if (at_ + 4 > s_.size()) return false;
    char* end = nullptr;
    const std::string digits = s_.substr(at_, 4);
    c = std::strtoul(digits.c_str(), &end, 16);
    // strtoul stops at a character that is no hex digit, so "12g4" ends early and is refused.
    if (end != digits.c_str() + 4) return false;
    at_ += 4;
    return true;
  }
  // Strings come back as UTF-8.
  bool string(std::string& out) {
    if (at_ >= s_.size() || s_[at_] != '"') return false;
    ++at_;
    while (at_ < s_.size()) {
      const char c = s_[at_++];
      if (c == '"') return true;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= s_.size()) return false;
      const char e = s_[at_++];
      switch (e) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          unsigned long c1 = 0, c2 = 0;
          if (!hex4(c1)) return false;
          // A surrogate pair makes one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
          // 0x1F600.
          if (c1 >= 0xD800 && c1 < 0xDC00 && word("\\u") && hex4(c2)) c1 = 0x10000 + ((c1 - 0xD800) << 10) + (c2 - 0xDC00);
          utf8(out, c1);
          break;
        }
        default: out += e;
      }
    }
    return false;
  }

  const std::string& s_;
  std::size_t at_ = 0;
};

Json Json::Parse(const std::string& text) {
  Json out;
  JsonReader reader(text);
  // Text left after the value, as in "1 2", makes the whole input invalid. The result for invalid
  // text equals that for a plain null.
  if (!reader.value(out) || !reader.atEnd()) return Json();
  return out;
}

const Json& Json::operator[](const std::string& key) const {
  // A shared null value lets lookups be chained, as in a["x"]["y"], when "x" is absent. Other
  // results refer into this object and live no longer than it.
  static const Json none;
  for (std::size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i] == key) return items_[i];
  return none;
}

const Json& Json::operator[](std::size_t index) const {
  static const Json none;
  return index < items_.size() ? items_[index] : none;
}

std::string Json::bytes() const {
  std::string out;
  // Two digits make a byte: "4a6f" gives "Jo". A last odd digit is ignored.
  for (std::size_t i = 0; i + 1 < text_.size(); i += 2) out += static_cast<char>(std::stoi(text_.substr(i, 2), nullptr, 16));
  return out;
}

}  // namespace wintest
