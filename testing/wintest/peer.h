// Local servers written in Python as test fixtures: started with the distribution's
// /usr/bin/python3 (whose libraries the servers use), they call back on a control connection,
// name their ports in a first line, and then answer each JSON line with one JSON line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wintest {

class ScriptedPeer {
 public:
  // Runs `script` (a Unix path) with the control port and then `arguments`.
  explicit ScriptedPeer(const std::wstring& script, const std::wstring& arguments = L"");
  ~ScriptedPeer();
  ScriptedPeer(const ScriptedPeer&) = delete;
  ScriptedPeer& operator=(const ScriptedPeer&) = delete;

  bool running() const { return running_; }
  // The words of the peer's first line, e.g. {"ports", "40001", "40002"}.
  const std::vector<std::string>& greeting() const { return greeting_; }
  // The `count` ports of a greeting "ports N ..."; empty, with a test failure, for another one.
  std::vector<std::uint16_t> ports(std::size_t count) const;
  // One JSON line sent, one line back; "" when the peer is gone.
  std::string Ask(const std::string& json);
  // {"op": "case", members}, which the peer must answer with {"ok": true}.
  void Script(const std::string& members);

 private:
  std::string ReadLine();

  std::uintptr_t control_;
  bool running_ = false;
  std::string pending_;
  std::vector<std::string> greeting_;
};

// Text as a JSON string literal (bytes outside printable ASCII as \u00XX).
std::string JsonString(const std::string& text);

// What the peers answer, read: objects, arrays, strings, numbers, true, false and null.
class Json {
 public:
  enum class Type { kNull, kBool, kNumber, kString, kArray, kObject };
  // A null value for text that is no JSON.
  static Json Parse(const std::string& text);

  Type type() const { return type_; }
  bool isNull() const { return type_ == Type::kNull; }
  // A member or an element; a null value when there is none.
  const Json& operator[](const std::string& key) const;
  const Json& operator[](std::size_t index) const;
  std::size_t size() const { return items_.size(); }
  const std::string& str() const { return text_; }
  long long integer() const { return static_cast<long long>(number_); }
  bool boolean() const { return boolean_; }
  // A string of hex digits as the bytes it stands for.
  std::string bytes() const;

 private:
  friend class JsonReader;
  Type type_ = Type::kNull;
  bool boolean_ = false;
  double number_ = 0;
  std::string text_;
  std::vector<Json> items_;
  std::vector<std::string> keys_;  // of an object, one per item
};

}  // namespace wintest
