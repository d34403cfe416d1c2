// The text document of the office, as a plain model: a body of paragraphs and tables, table
// cells by name, text fields anchored in paragraphs, and positions with the edits a client
// makes through ranges and cursors. It knows nothing of the component runtime, so the
// automation façade of the embedding control can stand on it as well as the UNO one.
// Every façade call is counted by name, which lets tests see what a client asked for.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace textmodel {

struct Field {
    int id = 0;
    size_t offset = 0;  // in its paragraph
    std::u16string content;
    bool contentIsString = true;  // else Content reads as a number
    bool hasContent = true;       // else reading Content is an unknown-property error
    bool hasPropertySet = true;
    std::u16string author;
};

struct Block {
    bool isTable = false;
    // A paragraph.
    std::u16string text;
    std::vector<Field> fields;
    // A table.
    std::u16string name;
    std::unordered_map<std::u16string, std::u16string> cells;  // by name, as an office finds them
    bool hasY = false;
    int y = 0;
};

// A place in the document: in a paragraph (`cell` empty) or in a table's cell. A position in
// a table with an empty cell name stands on the table as a whole.
struct Position {
    size_t block = 0;
    size_t offset = 0;
    std::u16string cell;
    bool operator==(const Position&) const = default;
};

class TextDocument {
public:
    // Building.
    TextDocument& paragraph(const std::u16string& text);
    // Cells are given by their names ("A1", "b3" ...); `y` overrides the vertical position,
    // which otherwise follows the table's place in the body.
    TextDocument& table(const std::u16string& name, std::map<std::u16string, std::u16string> cells, int y = -1);
    // A field at `offset` of the last paragraph.
    TextDocument& field(const std::u16string& content, size_t offset, const std::u16string& author = u"");
    Field& lastField();

    std::u16string description = u"";
    bool descriptionIsString = true;

    // Reading what happened.
    std::vector<std::u16string> paragraphTexts() const;
    const Block* tableByName(const std::u16string& name) const;
    Block* tableByName(const std::u16string& name);
    // The block of the first table of that name, or blocks().size(); answered from an index,
    // as an office answers it, without walking the body.
    size_t tableBlock(const std::u16string& name) const;
    std::vector<std::u16string> tableNames() const;  // the document's own order
    std::u16string cell(const std::u16string& table, const std::u16string& cell) const;
    const std::vector<Block>& blocks() const { return blocks_; }
    // Counts the call; the call named by `failOn` throws a plain C++ exception instead, as
    // an office bug or an allocation failure would.
    void record(const char* call);
    std::string failOn;
    int calls(const std::string& call) const;
    int totalCalls() const;
    void resetCalls() { calls_.clear(); }

    // What the façade does.
    int tableY(size_t block) const;
    int positionY(const Position& p) const;
    Position bodyStart() const;
    Position bodyEnd() const;
    bool isParagraph(size_t block) const { return block < blocks_.size() && !blocks_[block].isTable; }
    size_t paragraphLength(size_t block) const { return isParagraph(block) ? blocks_[block].text.size() : 0; }
    std::u16string textBetween(Position a, Position b) const;
    // Replaces what lies between a and b; blocks wholly inside go, the ends join. Returns the
    // position after the new text.
    Position replace(Position a, Position b, const std::u16string& text);
    Position splitParagraph(const Position& p);
    bool nextParagraph(Position& p) const;
    bool previousParagraph(Position& p) const;
    // One character left; leaving a table lands at the end of the paragraph above it.
    bool left(Position& p) const;
    Field* fieldById(int id, size_t* block = nullptr);
    std::vector<int> fieldIds() const;

private:
    // The blocks from `at` on have moved by `by` places: the index follows them.
    void shiftTables(size_t at, std::ptrdiff_t by);

    std::vector<Block> blocks_;
    // Table name to block, for the first table of each name; rebuilt when a table goes.
    mutable std::unordered_map<std::u16string, size_t> tableIndex_;
    mutable bool tableIndexValid_ = true;
    std::map<std::string, int> calls_;
    int nextFieldId_ = 1;
};

bool before(const Position& a, const Position& b);

}  // namespace textmodel
