#include "model.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "document_file.h"

namespace fake {
namespace {

using com::ComPtr;

class Model;

// ---- values between the file and the objects

void ToVariant(const fakedoc::Value& from, VARIANT& to) {
  VariantClear(&to);
  switch (from.kind) {
    case fakedoc::Value::Kind::kText: {
      std::wstring text = Wide(from.text);
      to.vt = VT_BSTR;
      to.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
      break;
    }
    case fakedoc::Value::Kind::kNumber:
      to.vt = VT_I4;
      to.lVal = from.number;
      break;
    case fakedoc::Value::Kind::kFlag:
      to.vt = VT_BOOL;
      to.boolVal = from.flag ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case fakedoc::Value::Kind::kNone: break;
  }
}

// What a document file can hold of a value: objects and arrays are kept as none.
fakedoc::Value FromVariant(const VARIANT& v) {
  if (v.vt == VT_BSTR) return fakedoc::Value::Text(Utf8(std::wstring(v.bstrVal ? v.bstrVal : L"", SysStringLen(v.bstrVal))));
  if (v.vt == VT_BOOL) return fakedoc::Value::Flag(v.boolVal != VARIANT_FALSE);
  if (v.vt == VT_EMPTY || v.vt == VT_NULL || v.vt == VT_DISPATCH || v.vt == VT_UNKNOWN || (v.vt & VT_ARRAY))
    return fakedoc::Value();
  VARIANT n;
  VariantInit(&n);
  if (FAILED(VariantChangeType(&n, const_cast<VARIANT*>(&v), 0, VT_I4))) return fakedoc::Value();
  return fakedoc::Value::Number(n.lVal);
}

void Load(PropertyObject& into, const fakedoc::Properties& from) {
  for (const auto& p : from) {
    VARIANT v;
    VariantInit(&v);
    ToVariant(p.value, v);
    into.setProperty(Wide(p.name), v);
    VariantClear(&v);
  }
}

fakedoc::Properties Saved(const PropertyObject& from) {
  fakedoc::Properties out;
  for (const auto& p : from.properties()) out.push_back({Utf8(p.first), FromVariant(p.second)});
  return out;
}

bool ReadFile(const std::wstring& path, std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bytes.clear();
  char chunk[4096];
  DWORD got = 0;
  while (::ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got) bytes.append(chunk, got);
  CloseHandle(file);
  return true;
}

bool WriteFile(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  BOOL ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes.size();
}

bool ReadDocument(const std::wstring& url, fakedoc::Document& out, std::wstring& why) {
  const std::wstring path = PathOfUrl(url);
  if (path.empty()) {
    why = L"not a file address: " + url;
    return false;
  }
  std::string bytes, error;
  if (!ReadFile(path, bytes)) {
    why = L"cannot read " + path;
    return false;
  }
  if (!fakedoc::Read(bytes, out, error)) {
    why = path + L": " + Wide(error);
    return false;
  }
  return true;
}

// ---- the parts of a document; each knows the document it lies in until that one goes

class Part : public PropertyObject {
 public:
  Part(std::wstring label, bool open, Model* model) : PropertyObject(std::move(label), open), model_(model) {}
  Model* model() const { return model_; }
  void leave() { model_ = nullptr; }

 private:
  Model* model_;
};

class Field : public Part {
 public:
  Field(std::wstring label, Model* model);
  // What the field shows in the text: its Content, else its PlaceHolder.
  std::wstring shown() {
    std::wstring content = propertyText(L"Content");
    return content.empty() ? propertyText(L"PlaceHolder") : content;
  }
};

class Graphic : public Part {
 public:
  Graphic(std::wstring label, Model* model);
  bool inserted = false;
};

class Button : public Part {
 public:
  Button(std::wstring label, Model* model);
};

class Table : public Object {
 public:
  Table(std::wstring name, Model* model);
  std::wstring name;
  std::vector<std::pair<std::wstring, std::wstring>> cells;  // in the file's order
  Model* model;
};

struct Run {
  std::wstring text;
  ComPtr<Field> field;
};

// One place of the text: a character, a field, or the end of a paragraph. The text is the
// row of them, paragraph after paragraph; a place in it is an index into that row.
struct Glyph {
  wchar_t ch = 0;
  ComPtr<Field> field;
  bool paragraphEnd = false;
};

// A stretch of the text, [from, to).
struct Span {
  size_t from = 0, to = 0;
};

// A container of named parts, as its getter finds them when asked.
using Listing = std::function<std::vector<std::pair<std::wstring, Object*>>()>;

class Model : public PropertyObject {
 public:
  Model();
  ~Model() override;

  void read(const fakedoc::Document& d);
  fakedoc::Document saved();
  // The paragraphs, tables, graphics and buttons of `d` at the start of the text.
  void insertAtStart(const fakedoc::Document& d);
  void changed() { modified_ = true; }
  void removeField(Field* f);
  void removeButton(Button* b);
  bool insertGraphic(Graphic* g);
  LONG cursorX() const { return cursorX_; }
  LONG cursorY() const { return cursorY_; }
  // The body text: a new object on every call, as each call of the office gives one.
  Object* text();

  // The text as a row of places, and back.
  std::vector<Glyph> glyphs() const;
  void setGlyphs(const std::vector<Glyph>& row);
  // The stretch a range object covers: a field's anchor (the field's own place) or a cursor.
  bool spanOf(IDispatch* range, Span& out);
  std::wstring textOf(Span span) const;
  // Puts `text` in place of the stretch ("\n" ends a paragraph); fields in it leave the text.
  // Returns where the new text ends.
  size_t replace(Span span, const std::wstring& text);
  void insertParagraphBreak(size_t at);

 private:
  std::vector<std::vector<Run>> paragraphs(const fakedoc::Document& d);
  Object* names(const wchar_t* label, Listing listing);
  HRESULT store(const Call& c, bool as);

  std::vector<std::vector<Run>> paragraphs_;
  std::vector<ComPtr<Table>> tables_;
  std::vector<ComPtr<Graphic>> graphics_;
  std::vector<ComPtr<Button>> buttons_;
  ComPtr<PropertyObject> settings_;
  LONG pages_ = 1, cursorX_ = 0, cursorY_ = 0;
  bool modified_ = false;
  int fieldsMade_ = 0, imagesMade_ = 0;
};


// ---- parts

// Where a field stands: its anchor covers the field's own place in the text.
class FieldAnchor : public Object {
 public:
  FieldAnchor(Field* field, Model* model) : Object(L"anchor"), field(field), model(model) {
    holds(field);
    holds(model);
    method(L"getText", [this](const Call& c) {
      c.returnObject(this->model->text());
      return S_OK;
    });
    method(L"getString", [this](const Call& c) {
      Span span;
      if (!this->model->spanOf(this, span)) return c.fail(L"the field is no longer in the text");
      c.returnText(this->model->textOf(span));
      return S_OK;
    });
    method(L"setString", [this](const Call& c) {
      std::wstring text;
      Span span;
      if (!c.text(0, text)) return c.fail(L"setString(text)");
      if (!this->model->spanOf(this, span)) return c.fail(L"the field is no longer in the text");
      this->model->replace(span, text);
      return S_OK;
    });
  }
  Field* field;
  Model* model;
};

// A cursor over the body text: a mark where it was set and a point that moves; the stretch
// between them is what it covers.
class TextCursor : public Object {
 public:
  explicit TextCursor(Model* model);
  Span span() const { return {std::min(mark, point), std::max(mark, point)}; }
  size_t mark = 0, point = 0;

 private:
  HRESULT move(const Call& c, bool right);
  Model* model_;
};

Field::Field(std::wstring label, Model* model) : Part(std::move(label), false, model) {
  // Every field of the office carries an author, which marks a region hidden or shown.
  allow(L"Author");
  method(L"getAnchor", [this](const Call& c) {
    Model* m = this->model();
    if (!m) return c.fail(L"not in a document");
    c.returnObject(new FieldAnchor(this, m));
    return S_OK;
  });
  method(L"dispose", [this](const Call&) {
    if (Model* m = this->model()) m->removeField(this);
    leave();
    retire();
    return S_OK;
  });
}

Graphic::Graphic(std::wstring label, Model* model) : Part(std::move(label), true, model) {
  method(L"getSize", [this](const Call& c) {
    Object* size = MakeStruct(L"dez.ada.vivu.awt.Size");
    VARIANT* width = size->fieldValue(L"Width");
    VARIANT* height = size->fieldValue(L"Height");
    width->vt = height->vt = VT_I4;
    width->lVal = propertyNumber(L"Width");
    height->lVal = propertyNumber(L"Height");
    c.returnObject(size);
    return S_OK;
  });
  method(L"getAnchor", [this](const Call& c) {
    Model* m = this->model();
    if (!m || !inserted) return c.fail(L"not in a document");
    auto* anchor = new Object(L"anchor");
    anchor->holds(m);
    anchor->method(L"getText", [m](const Call& c2) {
      c2.returnObject(m->text());
      return S_OK;
    });
    c.returnObject(anchor);
    return S_OK;
  });
}

Button::Button(std::wstring label, Model* model) : Part(std::move(label), false, model) {
  method(L"dispose", [this](const Call&) {
    if (Model* m = this->model()) m->removeButton(this);
    leave();
    retire();
    return S_OK;
  });
}

Table::Table(std::wstring tableName, Model* owner) : Object(tableName), name(std::move(tableName)), model(owner) {
  // A cell name the table lacks gives no cell, and no failure.
  method(L"getCellByName", [this](const Call& c) {
    std::wstring cell;
    if (!c.text(0, cell)) return c.fail(L"getCellByName(cell)");
    bool found = false;
    for (auto& entry : cells) found = found || entry.first == cell;
    if (!found) return S_OK;
    auto* object = new Object(L"cell");
    object->holds(this);
    auto text = [this, cell]() -> std::wstring* {
      for (auto& entry : cells)
        if (entry.first == cell) return &entry.second;
      return nullptr;
    };
    object->method(L"getString", [text](const Call& c2) {
      std::wstring* t = text();
      if (!t) return c2.fail(L"the cell is gone");
      c2.returnText(*t);
      return S_OK;
    });
    object->method(L"setString", [this, text](const Call& c2) {
      std::wstring value;
      std::wstring* t = text();
      if (!c2.text(0, value) || !t) return c2.fail(L"setString(text)");
      *t = value;
      if (model) model->changed();
      return S_OK;
    });
    c.returnObject(object);
    return S_OK;
  });
  method(L"createCursorByCellName", [this](const Call& c) {
    std::wstring cell;
    if (!c.text(0, cell)) return c.fail(L"createCursorByCellName(cell)");
    bool found = false;
    for (auto& entry : cells) found = found || entry.first == cell;
    if (!found) return c.fail(L"no cell " + cell);
    auto* cursor = new Object(L"cellCursor");
    cursor->holds(this);
    // A split adds the new cells after the one split, named after it: B2.1, B2.2 ...
    cursor->method(L"splitRange", [this, cell](const Call& c2) {
      LONG count = 0, horizontal = 0;
      if (!c2.number(0, count) || !c2.number(1, horizontal) || count < 1) return c2.fail(L"splitRange(count, horizontal)");
      auto at = cells.begin();
      while (at != cells.end() && at->first != cell) ++at;
      if (at == cells.end()) return c2.fail(L"the cell is gone");
      int suffix = 1;
      for (LONG n = 0; n < count; ++n) {
        auto taken = [&](int k) {
          for (auto& entry : cells)
            if (entry.first == cell + L"." + std::to_wstring(k)) return true;
          return false;
        };
        while (taken(suffix)) ++suffix;
        at = cells.insert(at + 1, {cell + L"." + std::to_wstring(suffix), std::wstring()});
      }
      if (model) model->changed();
      return S_OK;
    });
    c.returnObject(cursor);
    return S_OK;
  });
}

// ---- the document

Model::Model() : PropertyObject(L"model", true), settings_(new PropertyObject(L"documentSettings", true)) {
  method(L"getText", [this](const Call& c) {
    c.returnObject(text());
    return S_OK;
  });
  method(L"isModified", [this](const Call& c) {
    c.returnBool(modified_);
    return S_OK;
  });
  method(L"setModified", [this](const Call& c) {
    LONG flag = 0;
    if (!c.number(0, flag)) return c.fail(L"setModified(flag)");
    modified_ = flag != 0;
    return S_OK;
  });
  method(L"storeToURL", [this](const Call& c) { return store(c, false); });
  method(L"storeAsURL", [this](const Call& c) { return store(c, true); });
  method(L"dispose", [this](const Call&) {
    retire();
    return S_OK;
  });
  method(L"print", [](const Call& c) {
    std::vector<std::pair<std::wstring, com::Variant>> options;
    return c.properties(0, options) ? S_OK : c.fail(L"print(PropertyValue[])");
  });
  method(L"createInstance", [this](const Call& c) {
    std::wstring service;
    if (!c.text(0, service)) return c.fail(L"createInstance(service name)");
    if (service == L"dez.ada.vivu.text.GraphicObject") {
      auto* g = new Graphic(L"graphicObject", this);
      // The office takes the size from the picture; here every picture is this large.
      LONG width = 1000, height = 1000;
      swscanf(Setting(L"imageSize", L"1000 1000").c_str(), L"%ld %ld", &width, &height);
      g->setNumber(L"Width", width);
      g->setNumber(L"Height", height);
      c.returnObject(g);
    } else if (service == L"dez.ada.vivu.text.DocumentSettings") {
      c.returnObject(settings_.get());
    }
    return S_OK;  // the document's factory gives nothing for a name it does not know
  });
  method(L"getGraphicObjects", [this](const Call& c) {
    c.returnObject(names(L"graphicObjects", [this] {
      std::vector<std::pair<std::wstring, Object*>> list;
      for (auto& g : graphics_) list.emplace_back(g->propertyText(L"Name"), g.get());
      return list;
    }));
    return S_OK;
  });
  method(L"getTextTables", [this](const Call& c) {
    c.returnObject(names(L"textTables", [this] {
      std::vector<std::pair<std::wstring, Object*>> list;
      for (auto& t : tables_) list.emplace_back(t->name, t.get());
      return list;
    }));
    return S_OK;
  });
  method(L"getTextFields", [this](const Call& c) {
    auto* access = new Object(L"textFields");
    access->holds(this);
    access->method(L"createEnumeration", [this](const Call& c2) {
      // What the document holds now; later changes do not reach an enumeration made before.
      auto fields = std::make_shared<std::vector<ComPtr<Field>>>();
      for (auto& paragraph : paragraphs_)
        for (auto& run : paragraph)
          if (run.field) fields->push_back(run.field);
      auto next = std::make_shared<size_t>(0);
      auto* e = new Object(L"fieldEnumeration");
      e->method(L"hasMoreElements", [fields, next](const Call& c3) {
        c3.returnBool(*next < fields->size());
        return S_OK;
      });
      e->method(L"nextElement", [fields, next](const Call& c3) {
        if (*next >= fields->size()) return c3.fail(L"no more elements");
        c3.returnObject((*fields)[(*next)++].get());
        return S_OK;
      });
      c2.returnObject(e);
      return S_OK;
    });
    c.returnObject(access);
    return S_OK;
  });
  method(L"getDrawPage", [this](const Call& c) {
    auto* page = new Object(L"drawPage");
    page->holds(this);
    page->method(L"getForms", [this](const Call& c2) {
      Object* form = names(L"form", [this] {
        std::vector<std::pair<std::wstring, Object*>> list;
        for (auto& b : buttons_) list.emplace_back(b->propertyText(L"Name"), b.get());
        return list;
      });
      Object* forms = names(L"forms", [form] { return std::vector<std::pair<std::wstring, Object*>>{{L"Standard", form}}; });
      forms->holds(form);
      c2.returnObject(forms);
      return S_OK;
    });
    c.returnObject(page);
    return S_OK;
  });
  method(L"getRendererCount", [this](const Call& c) {
    std::vector<std::pair<std::wstring, com::Variant>> options;
    if (!Ours(c.object(0)) || !c.properties(1, options)) return c.fail(L"getRendererCount(model, PropertyValue[])");
    c.returnNumber(pages_);
    return S_OK;
  });
}

Model::~Model() {
  for (auto& paragraph : paragraphs_)
    for (auto& run : paragraph)
      if (run.field) run.field->leave();
  for (auto& g : graphics_) g->leave();
  for (auto& b : buttons_) b->leave();
  for (auto& t : tables_) t->model = nullptr;
  if (S().lastDocument == this) S().lastDocument = nullptr;
}

Object* Model::names(const wchar_t* label, Listing listing) {
  auto* container = new Object(label);
  container->holds(this);
  container->method(L"getByName", [listing](const Call& c) {
    std::wstring name;
    if (!c.text(0, name)) return c.fail(L"getByName(name)");
    for (auto& entry : listing())
      if (entry.first == name) {
        c.returnObject(entry.second);
        return S_OK;
      }
    return c.fail(L"no element " + name);
  });
  container->method(L"hasByName", [listing](const Call& c) {
    std::wstring name;
    if (!c.text(0, name)) return c.fail(L"hasByName(name)");
    bool found = false;
    for (auto& entry : listing()) found = found || entry.first == name;
    c.returnBool(found);
    return S_OK;
  });
  return container;
}

Object* Model::text() {
  auto* t = new Object(L"text");
  t->holds(this);
  t->method(L"createTextCursor", [this](const Call& c) {
    c.returnObject(new TextCursor(this));
    return S_OK;
  });
  // Control character 0, the paragraph break: at the end of the range, or in its place.
  t->method(L"insertControlCharacter", [this](const Call& c) {
    LONG character = 0, absorb = 0;
    Span span;
    if (!c.number(1, character) || !c.number(2, absorb) || !spanOf(c.object(0), span))
      return c.fail(L"insertControlCharacter(range, character, absorb)");
    if (character != 0) return c.fail(L"only the paragraph break (0) is known here");
    if (absorb) span.to = replace(span, std::wstring());
    insertParagraphBreak(span.to);
    return S_OK;
  });
  t->method(L"insertTextContent", [this](const Call& c) {
    LONG absorb = 0;
    if (!c.object(0) || !c.number(2, absorb)) return c.fail(L"insertTextContent(range, content, absorb)");
    auto* g = OursAs<Graphic>(c.object(1));
    if (!g) return c.fail(L"only graphic objects can be inserted here");
    return insertGraphic(g) ? S_OK : c.fail(L"the graphic object is inserted already");
  });
  return t;
}

std::vector<Glyph> Model::glyphs() const {
  std::vector<Glyph> row;
  for (size_t p = 0; p < paragraphs_.size(); ++p) {
    if (p) row.push_back({0, nullptr, true});
    for (const Run& run : paragraphs_[p]) {
      if (run.field) row.push_back({0, run.field, false});
      for (wchar_t ch : run.text) row.push_back({ch, nullptr, false});
    }
  }
  return row;
}

void Model::setGlyphs(const std::vector<Glyph>& row) {
  paragraphs_.assign(1, {});
  for (const Glyph& g : row) {
    auto& paragraph = paragraphs_.back();
    if (g.paragraphEnd) {
      paragraphs_.emplace_back();
    } else if (g.field) {
      paragraph.push_back({std::wstring(), g.field});
    } else if (!paragraph.empty() && !paragraph.back().field) {
      paragraph.back().text += g.ch;
    } else {
      paragraph.push_back({std::wstring(1, g.ch), nullptr});
    }
  }
  changed();
}

bool Model::spanOf(IDispatch* range, Span& out) {
  if (auto* cursor = OursAs<TextCursor>(range)) {
    const size_t size = glyphs().size();
    out = cursor->span();
    out.from = std::min(out.from, size);
    out.to = std::min(out.to, size);
    return true;
  }
  auto* anchor = OursAs<FieldAnchor>(range);
  if (!anchor || anchor->model != this) return false;
  const auto row = glyphs();
  for (size_t i = 0; i < row.size(); ++i)
    if (row[i].field.get() == anchor->field) {
      out = {i, i + 1};
      return true;
    }
  return false;
}

std::wstring Model::textOf(Span span) const {
  const auto row = glyphs();
  std::wstring text;
  for (size_t i = span.from; i < span.to && i < row.size(); ++i)
    text += row[i].paragraphEnd ? std::wstring(L"\n") : row[i].field ? row[i].field->shown() : std::wstring(1, row[i].ch);
  return text;
}

size_t Model::replace(Span span, const std::wstring& text) {
  auto row = glyphs();
  span.to = std::min(span.to, row.size());
  span.from = std::min(span.from, span.to);
  for (size_t i = span.from; i < span.to; ++i)
    if (row[i].field) row[i].field->leave();
  std::vector<Glyph> inserted;
  for (wchar_t ch : text) inserted.push_back(ch == L'\n' ? Glyph{0, nullptr, true} : Glyph{ch, nullptr, false});
  row.erase(row.begin() + static_cast<long>(span.from), row.begin() + static_cast<long>(span.to));
  row.insert(row.begin() + static_cast<long>(span.from), inserted.begin(), inserted.end());
  setGlyphs(row);
  return span.from + inserted.size();
}

void Model::insertParagraphBreak(size_t at) {
  auto row = glyphs();
  row.insert(row.begin() + static_cast<long>(std::min(at, row.size())), Glyph{0, nullptr, true});
  setGlyphs(row);
}

TextCursor::TextCursor(Model* model) : Object(L"textCursor"), model_(model) {
  holds(model);
  // A new cursor stands at the start of the text.
  method(L"insertDocumentFromURL", [this](const Call& c) {
    std::wstring url, why;
    std::vector<std::pair<std::wstring, com::Variant>> options;
    if (!c.text(0, url) || !c.properties(1, options)) return c.fail(L"insertDocumentFromURL(url, PropertyValue[])");
    fakedoc::Document d;
    if (!ReadDocument(url, d, why)) return c.fail(why);
    model_->insertAtStart(d);
    return S_OK;
  });
  // Without expanding, the cursor goes to just after the range; expanding, its point goes to
  // the range's near edge (its start when it lies ahead, its end when behind), so a cursor set
  // at one field and expanded to another covers what lies between them.
  method(L"gotoRange", [this](const Call& c) {
    Span range;
    LONG expand = 0;
    if (!c.number(1, expand) || !model_->spanOf(c.object(0), range)) return c.fail(L"gotoRange(range in this text, expand)");
    if (expand) {
      point = range.from >= mark ? range.from : range.to;
    } else {
      mark = point = range.to;
    }
    return S_OK;
  });
  method(L"goRight", [this](const Call& c) { return move(c, true); });
  method(L"goLeft", [this](const Call& c) { return move(c, false); });
  method(L"getString", [this](const Call& c) {
    c.returnText(model_->textOf(span()));
    return S_OK;
  });
  method(L"setString", [this](const Call& c) {
    std::wstring text;
    if (!c.text(0, text)) return c.fail(L"setString(text)");
    const Span covered = span();
    mark = covered.from;
    point = model_->replace(covered, text);
    return S_OK;
  });
  // A character property over what the cursor covers, recorded with that text.
  method(L"setPropertyValue", [this](const Call& c) {
    std::wstring name;
    if (c.count() != 2 || !c.text(0, name)) return c.fail(L"setPropertyValue(name, value)");
    S().characterProperties.push_back(name + L"=" + Describe(c.arg(1)) + L" over \"" + model_->textOf(span()) + L"\"");
    return S_OK;
  });
}

HRESULT TextCursor::move(const Call& c, bool right) {
  LONG count = 0, expand = 0;
  if (!c.number(0, count) || !c.number(1, expand) || count < 0) return c.fail(L"go(count, expand)");
  const size_t size = model_->glyphs().size();
  const size_t from = std::min(point, size);
  const size_t to = right ? std::min(from + static_cast<size_t>(count), size)
                          : from - std::min(from, static_cast<size_t>(count));
  point = to;
  if (!expand) mark = point;
  // As the office does: true when the cursor went the whole way.
  c.returnBool((right ? to - from : from - to) == static_cast<size_t>(count));
  return S_OK;
}

std::vector<std::vector<Run>> Model::paragraphs(const fakedoc::Document& d) {
  std::vector<std::vector<Run>> out;
  for (const auto& paragraph : d.paragraphs) {
    out.emplace_back();
    for (const auto& run : paragraph) {
      if (!run.isField) {
        out.back().push_back({Wide(run.text), nullptr});
        continue;
      }
      ComPtr<Field> field(new Field(L"field" + std::to_wstring(++fieldsMade_), this));
      Load(*field.get(), run.field);
      out.back().push_back({std::wstring(), field});
    }
  }
  return out;
}

void Model::read(const fakedoc::Document& d) {
  pages_ = d.pages;
  cursorX_ = d.cursorX;
  cursorY_ = d.cursorY;
  Load(*this, d.properties);
  Load(*settings_.get(), d.settings);
  insertAtStart(d);
  modified_ = false;
}

void Model::insertAtStart(const fakedoc::Document& d) {
  auto inserted = paragraphs(d);
  paragraphs_.insert(paragraphs_.begin(), inserted.begin(), inserted.end());
  for (const auto& t : d.tables) {
    ComPtr<Table> table(new Table(Wide(t.name), this));
    for (const auto& cell : t.properties) table->cells.emplace_back(Wide(cell.name), Wide(cell.value.text));
    tables_.push_back(table);
  }
  for (const auto& item : d.graphics) {
    ComPtr<Graphic> g(new Graphic(Wide(item.name), this));
    g->setText(L"Name", Wide(item.name));
    Load(*g.get(), item.properties);
    g->inserted = true;
    graphics_.push_back(g);
  }
  for (const auto& item : d.buttons) {
    ComPtr<Button> b(new Button(Wide(item.name), this));
    b->setText(L"Name", Wide(item.name));
    b->setFlag(L"Printable", true);  // printed unless the file says otherwise
    Load(*b.get(), item.properties);
    buttons_.push_back(b);
  }
  changed();
}

fakedoc::Document Model::saved() {
  fakedoc::Document d;
  d.pages = pages_;
  d.cursorX = cursorX_;
  d.cursorY = cursorY_;
  d.properties = Saved(*this);
  d.settings = Saved(*settings_.get());
  for (auto& paragraph : paragraphs_) {
    d.paragraphs.emplace_back();
    for (auto& run : paragraph)
      d.paragraphs.back().push_back(run.field ? fakedoc::Run{true, {}, Saved(*run.field.get())}
                                              : fakedoc::Run{false, Utf8(run.text), {}});
  }
  for (auto& t : tables_) {
    fakedoc::Item item{Utf8(t->name), {}};
    for (auto& cell : t->cells) item.properties.push_back({Utf8(cell.first), fakedoc::Value::Text(Utf8(cell.second))});
    d.tables.push_back(std::move(item));
  }
  auto named = [](PropertyObject& part) {
    fakedoc::Item item{Utf8(part.propertyText(L"Name")), {}};
    for (auto& p : Saved(part))
      if (p.name != "Name") item.properties.push_back(p);
    return item;
  };
  for (auto& g : graphics_) d.graphics.push_back(named(*g.get()));
  for (auto& b : buttons_) d.buttons.push_back(named(*b.get()));
  return d;
}

void Model::removeField(Field* f) {
  for (auto& paragraph : paragraphs_)
    for (auto run = paragraph.begin(); run != paragraph.end(); ++run)
      if (run->field.get() == f) {
        paragraph.erase(run);
        changed();
        return;
      }
}

void Model::removeButton(Button* b) {
  for (auto at = buttons_.begin(); at != buttons_.end(); ++at)
    if (at->get() == b) {
      buttons_.erase(at);
      changed();
      return;
    }
}

bool Model::insertGraphic(Graphic* g) {
  if (g->inserted || g->model() != this) return false;
  g->inserted = true;
  if (g->propertyText(L"Name").empty()) g->setText(L"Name", L"image" + std::to_wstring(++imagesMade_));
  graphics_.emplace_back(g);
  changed();
  return true;
}

HRESULT Model::store(const Call& c, bool as) {
  std::wstring url;
  std::vector<std::pair<std::wstring, com::Variant>> options;
  if (!c.text(0, url) || !c.properties(1, options)) return c.fail(L"store(url, PropertyValue[])");
  const std::wstring path = PathOfUrl(url);
  if (path.empty()) return c.fail(L"not a file address: " + url);
  if (!WriteFile(path, fakedoc::Write(saved()))) return c.fail(L"cannot write " + path);
  if (as) modified_ = false;
  return S_OK;
}

}  // namespace

std::wstring PathOfUrl(const std::wstring& url) {
  if (Lower(url.substr(0, 8)) != L"file:///") return std::wstring();
  std::wstring path = url.substr(8);
  for (auto& c : path)
    if (c == L'/') c = L'\\';
  return path;
}

std::wstring DetectType(const std::wstring& url) {
  if (Lower(url).rfind(L"private:factory/", 0) == 0) return L"fake_new";
  const std::wstring path = PathOfUrl(url);
  std::string bytes;
  if (path.empty() || !ReadFile(path, bytes)) return std::wstring();
  return bytes.rfind(fakedoc::kHeader, 0) == 0 ? L"fake_document" : L"fake_text";
}

Object* EmptyDocument() { return new Model(); }

Object* OpenDocument(const std::wstring& url, std::wstring& why) {
  if (Lower(url).rfind(L"private:factory/", 0) == 0) return EmptyDocument();
  fakedoc::Document d;
  if (!ReadDocument(url, d, why)) return nullptr;
  auto* model = new Model();
  model->read(d);
  return model;
}

Object* MakeViewCursor(Object* document) {
  auto* cursor = new Object(L"viewCursor");
  auto* model = dynamic_cast<Model*>(document);
  if (model) cursor->holds(model);
  cursor->method(L"getPosition", [model](const Call& c) {
    if (!model) return c.fail(L"no document");
    Object* point = MakeStruct(L"dez.ada.vivu.awt.Point");
    VARIANT* x = point->fieldValue(L"X");
    VARIANT* y = point->fieldValue(L"Y");
    x->vt = y->vt = VT_I4;
    x->lVal = model->cursorX();
    y->lVal = model->cursorY();
    c.returnObject(point);
    return S_OK;
  });
  return cursor;
}

std::wstring DocumentFile(Object* document) {
  auto* model = dynamic_cast<Model*>(document);
  return model ? Wide(fakedoc::Write(model->saved())) : std::wstring();
}

}  // namespace fake
