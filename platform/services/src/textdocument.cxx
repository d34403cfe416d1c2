/*
 * Keeps a text document as a flat list of blocks, paragraphs and tables mixed, and edits it by
 * block and offset positions. The builder calls append at the end, while replace and
 * splitParagraph change text in the middle and carry the fields along. Table names resolve through
 * a cached index, which must be shifted or marked invalid when blocks are inserted or erased
 * before a table. Positions are plain values, so an edit does not adjust those taken earlier.
 */
#include "textmodel/TextDocument.hxx"

#include <algorithm>
#include <stdexcept>

namespace textmodel {

// The cell name takes no part in the order, so two positions in different cells of one table
// compare by offset alone.
bool before(const Position& a, const Position& b) {
    return a.block != b.block ? a.block < b.block : a.offset < b.offset;
}

TextDocument& TextDocument::paragraph(const std::u16string& text) {
    Block b;
    b.text = text;
    blocks_.push_back(std::move(b));
    return *this;
}

TextDocument& TextDocument::table(const std::u16string& name, std::map<std::u16string, std::u16string> cells, int y) {
    Block b;
    b.isTable = true;
    b.name = name;
    b.cells.insert(cells.begin(), cells.end());
    if (y >= 0) {
        b.hasY = true;
        b.y = y;
    }
    // The index entry is written before the push, when size() is still the number the new block
    // will get.
    tableIndex_.emplace(name, blocks_.size());  // a later table of the same name is not the one found
    blocks_.push_back(std::move(b));
    return *this;
}

TextDocument& TextDocument::field(const std::u16string& content, size_t offset, const std::u16string& author) {
    // A field needs a paragraph to stand in, so an empty document or a table at the end first gets
    // an empty one.
    if (blocks_.empty() || blocks_.back().isTable) paragraph(u"");
    Field f;
    f.id = nextFieldId_++;
    f.offset = std::min(offset, blocks_.back().text.size());
    f.content = content;
    f.author = author;
    blocks_.back().fields.push_back(f);
    return *this;
}

Field& TextDocument::lastField() { return blocks_.back().fields.back(); }

std::vector<std::u16string> TextDocument::paragraphTexts() const {
    std::vector<std::u16string> out;
    for (const auto& b : blocks_)
        if (!b.isTable) out.push_back(b.text);
    return out;
}

size_t TextDocument::tableBlock(const std::u16string& name) const {
    // The rebuild walks the blocks in order and emplace keeps the first entry, so with duplicate
    // names the earliest table wins. A name not found gives blocks_.size(), which callers must
    // test before indexing.
    if (!tableIndexValid_) {
        tableIndex_.clear();
        for (size_t i = 0; i < blocks_.size(); ++i)
            if (blocks_[i].isTable) tableIndex_.emplace(blocks_[i].name, i);
        tableIndexValid_ = true;
    }
    auto it = tableIndex_.find(name);
    return it == tableIndex_.end() ? blocks_.size() : it->second;
}

// Goes with an insertion or removal that leaves the tables themselves in place: after one block is
// inserted at 3, a table at 3 becomes 4 and one at 2 stays.
void TextDocument::shiftTables(size_t at, std::ptrdiff_t by) {
    for (auto& [name, block] : tableIndex_)
        if (block >= at) block = size_t(std::ptrdiff_t(block) + by);
}

const Block* TextDocument::tableByName(const std::u16string& name) const {
    size_t i = tableBlock(name);
    return i < blocks_.size() ? &blocks_[i] : nullptr;
}

Block* TextDocument::tableByName(const std::u16string& name) {
    return const_cast<Block*>(static_cast<const TextDocument*>(this)->tableByName(name));
}

std::vector<std::u16string> TextDocument::tableNames() const {
    std::vector<std::u16string> out;
    for (const auto& b : blocks_)
        if (b.isTable) out.push_back(b.name);
    return out;
}

std::u16string TextDocument::cell(const std::u16string& table, const std::u16string& cell) const {
    const Block* t = tableByName(table);
    if (!t) return u"";
    auto it = t->cells.find(cell);
    return it == t->cells.end() ? u"" : it->second;
}

void TextDocument::record(const char* call) {
    // The call is counted before the throw, so a failed call shows in calls() too.
    ++calls_[call];
    if (!failOn.empty() && failOn == call) throw std::runtime_error("the document failed in " + failOn);
}

int TextDocument::calls(const std::string& call) const {
    auto it = calls_.find(call);
    return it == calls_.end() ? 0 : it->second;
}

int TextDocument::totalCalls() const {
    int n = 0;
    for (const auto& [k, v] : calls_) n += v;
    return n;
}

// Without a y of its own a block, paragraphs included, stands at 100 times its number, so block 3
// gives 300.
int TextDocument::tableY(size_t block) const {
    if (block < blocks_.size() && blocks_[block].hasY) return blocks_[block].y;
    return int(block) * 100;
}

int TextDocument::positionY(const Position& p) const { return tableY(p.block); }

Position TextDocument::bodyStart() const {
    Position p;
    while (p.block < blocks_.size() && blocks_[p.block].isTable) ++p.block;
    // With tables only, or no blocks, there is no paragraph to find and block 0 is the fallback.
    if (p.block == blocks_.size()) p.block = 0;
    return p;
}

Position TextDocument::bodyEnd() const {
    Position p;
    if (blocks_.empty()) return p;
    p.block = blocks_.size() - 1;
    p.offset = paragraphLength(p.block);
    return p;
}

std::u16string TextDocument::textBetween(Position a, Position b) const {
    // One position in a cell is enough to come here, and both must then name the same cell. In
    // "hello", offsets 9 and 2 become lo 2 and hi 5, which gives "llo".
    if (!a.cell.empty() || !b.cell.empty()) {
        if (a.block != b.block || a.cell != b.cell || a.block >= blocks_.size()) return u"";
        auto it = blocks_[a.block].cells.find(a.cell);
        if (it == blocks_[a.block].cells.end()) return u"";
        size_t lo = std::min({a.offset, b.offset, it->second.size()});
        size_t hi = std::min(std::max(a.offset, b.offset), it->second.size());
        return it->second.substr(lo, hi - lo);
    }
    if (before(b, a)) std::swap(a, b);
    std::u16string out;
    for (size_t i = a.block; i <= b.block && i < blocks_.size(); ++i) {
        if (blocks_[i].isTable) continue;
        const auto& t = blocks_[i].text;
        size_t lo = i == a.block ? std::min(a.offset, t.size()) : 0;
        size_t hi = i == b.block ? std::min(b.offset, t.size()) : t.size();
        if (!out.empty() || i != a.block) out += u'\n';
        if (hi > lo) out += t.substr(lo, hi - lo);
    }
    // A range that starts on a table gets a separator before its first paragraph. With a table,
    // "ab" and "cd" that leading newline is dropped, and only the one between the paragraphs
    // stays.
    if (!out.empty() && out[0] == u'\n') out.erase(0, 1);
    return out;
}

Position TextDocument::replace(Position a, Position b, const std::u16string& text) {
    if (!a.cell.empty() && a.block == b.block && a.cell == b.cell) {
        if (a.block >= blocks_.size()) return a;
        auto& cellText = blocks_[a.block].cells[a.cell];
        size_t lo = std::min({a.offset, b.offset, cellText.size()});
        size_t hi = std::min(std::max(a.offset, b.offset), cellText.size());
        cellText.replace(lo, hi - lo, text);
        Position after = a;
        after.offset = lo + text.size();
        return after;
    }
    // A selection from inside a cell to outside its table stands on the table as a whole,
    // which it does not hold wholly: the cell keeps its text.
    a.cell.clear();
    b.cell.clear();
    if (before(b, a)) std::swap(a, b);
    if (blocks_.empty()) paragraph(u"");
    // A selection that starts or ends on a table does not hold the table wholly.
    while (a.block < b.block && blocks_[a.block].isTable) a = Position{a.block + 1, 0, {}};
    while (b.block > a.block && blocks_[b.block].isTable) b = Position{b.block - 1, paragraphLength(b.block - 1), {}};
    if (a.block >= blocks_.size() || blocks_[a.block].isTable) return a;
    Block& first = blocks_[a.block];
    a.offset = std::min(a.offset, first.text.size());
    size_t endOffset = std::min(b.offset, paragraphLength(b.block));
    // The tail is copied before first.text is overwritten, because both may be the same paragraph.
    // With "hello" and "world", replacing from 2 in the first to 3 in the second by "X" leaves the
    // tail "ld" and gives "heXld"; a field at 4 in "world" lands at 2 + 1 + (4 - 3) = 4.
    std::u16string tail = blocks_[b.block].text.substr(endOffset);
    std::vector<Field> kept;
    for (const auto& f : first.fields)
        if (f.offset <= a.offset) kept.push_back(f);
    for (const auto& f : blocks_[b.block].fields) {
        if (f.offset < endOffset) continue;                       // inside the replaced text
        // For a plain insertion a field exactly at the insertion point passes both tests and would
        // be stored twice.
        if (b.block == a.block && f.offset <= a.offset) continue;  // already kept
        Field g = f;
        g.offset = a.offset + text.size() + (f.offset - endOffset);
        kept.push_back(g);
    }
    first.text = first.text.substr(0, a.offset) + text + tail;
    first.fields = std::move(kept);
    if (b.block > a.block) {
        auto from = blocks_.begin() + ptrdiff_t(a.block) + 1, to = blocks_.begin() + ptrdiff_t(b.block) + 1;
        // Shifting is enough only while no table is erased; a removed one would stay in the index,
        // and its name may now belong to a later table.
        if (std::any_of(from, to, [](const Block& x) { return x.isTable; })) tableIndexValid_ = false;
        else shiftTables(b.block + 1, -ptrdiff_t(b.block - a.block));
        blocks_.erase(from, to);
    }
    return Position{a.block, a.offset + text.size(), {}};
}

Position TextDocument::splitParagraph(const Position& p) {
    if (!p.cell.empty() || !isParagraph(p.block)) return p;
    Block& b = blocks_[p.block];
    size_t at = std::min(p.offset, b.text.size());
    Block next;
    next.text = b.text.substr(at);
    b.text.erase(at);
    std::vector<Field> stay;
    for (auto& f : b.fields) {
        // A field exactly at the break stays with the first half. Split at 3, a field at 5 moves
        // to offset 2 of the new paragraph.
        if (f.offset <= at) stay.push_back(f);
        else {
            f.offset -= at;
            next.fields.push_back(f);
        }
    }
    b.fields = std::move(stay);
    shiftTables(p.block + 1, 1);
    // b refers into blocks_ and must not be used after this insertion.
    blocks_.insert(blocks_.begin() + ptrdiff_t(p.block) + 1, std::move(next));
    return Position{p.block + 1, 0, {}};
}

bool TextDocument::nextParagraph(Position& p) const {
    for (size_t i = p.block + 1; i < blocks_.size(); ++i)
        if (!blocks_[i].isTable) {
            p = Position{i, 0, {}};
            return true;
        }
    return false;
}

bool TextDocument::previousParagraph(Position& p) const {
    for (size_t i = p.block; i-- > 0;)
        if (!blocks_[i].isTable) {
            p = Position{i, 0, {}};
            return true;
        }
    return false;
}

bool TextDocument::left(Position& p) const {
    // From a table or a cell one step leads to the end of the paragraph directly before the table;
    // without such a paragraph p stays put.
    if (!p.cell.empty() || (p.block < blocks_.size() && blocks_[p.block].isTable)) {
        if (p.block == 0 || blocks_[p.block - 1].isTable) return false;
        p = Position{p.block - 1, paragraphLength(p.block - 1), {}};
        return true;
    }
    if (p.offset > 0) {
        --p.offset;
        return true;
    }
    Position q = p;
    if (!previousParagraph(q)) return false;
    // Crossing a paragraph border costs one step and passes over tables: from the start of block
    // 2, with a table at 1, the next stop is the end of block 0.
    q.offset = paragraphLength(q.block);
    p = q;
    return true;
}

Field* TextDocument::fieldById(int id, size_t* block) {
    // The pointer returned goes into the block's own field list, so use it before the next edit;
    // block is written only on success.
    for (size_t i = 0; i < blocks_.size(); ++i)
        for (auto& f : blocks_[i].fields)
            if (f.id == id) {
                if (block) *block = i;
                return &f;
            }
    return nullptr;
}

std::vector<int> TextDocument::fieldIds() const {
    std::vector<int> out;
    for (const auto& b : blocks_)
        for (const auto& f : b.fields) out.push_back(f.id);
    return out;
}

}  // namespace textmodel
