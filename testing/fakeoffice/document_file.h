// The fake office's documents on disk: a small line format of our own (README.md in this
// folder describes it), read and written in UTF-8. Portable, so it is also tested natively.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fakedoc {

struct Value {
  enum class Kind { kNone, kText, kNumber, kFlag };
  Kind kind = Kind::kNone;
  std::string text;
  std::int32_t number = 0;
  bool flag = false;

  static Value Text(std::string t) { return {Kind::kText, std::move(t), 0, false}; }
  static Value Number(std::int32_t n) { return {Kind::kNumber, {}, n, false}; }
  static Value Flag(bool f) { return {Kind::kFlag, {}, 0, f}; }
  bool operator==(const Value&) const = default;
};

struct Property {
  std::string name;
  Value value;
  bool operator==(const Property&) const = default;
};
using Properties = std::vector<Property>;

// A piece of a paragraph: text, or a text field with its properties.
struct Run {
  bool isField = false;
  std::string text;
  Properties field;
  bool operator==(const Run&) const = default;
};

// A table (its cells as properties), a graphic or a button: a name and its properties.
struct Item {
  std::string name;
  Properties properties;
  bool operator==(const Item&) const = default;
};

struct Document {
  std::int32_t pages = 1;
  std::int32_t cursorX = 0, cursorY = 0;  // where the view cursor stands
  Properties properties;                 // of the document itself
  Properties settings;                   // of its settings object
  std::vector<std::vector<Run>> paragraphs;
  std::vector<Item> tables, graphics, buttons;
  bool operator==(const Document&) const = default;
};

// The first line that makes a file a document; any other file is plain text, a paragraph a line.
extern const char kHeader[];

// False with "line N: why" in `error` when the bytes hold no document.
bool Read(const std::string& bytes, Document& out, std::string& error);
std::string Write(const Document& document);

}  // namespace fakedoc
