/*
 * Turns UTF-16 text into pixel positions and glyph images, with fontconfig choosing the font files
 * and FreeType measuring and rendering them. Each public function at the end locks the engine's
 * mutex and then works on its caches. Measuring and drawing take the same path: Primary picks a
 * face for the font, For swaps in another where a character is missing, and Glyph supplies the
 * advance and image. Both add up the same advances and round them alike, so drawn glyphs land
 * where the positions say.
 */
#include "textengine.hxx"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <unordered_map>

namespace vcl::detail {

namespace {

constexpr long kDefaultHeight = 12;  // a font without a height
constexpr long kMaxHeight = 1000;    // larger requests are drawn at this height

// Key of the opened faces. Since embolden takes part in the order, one file used both plain and
// emboldened gives two faces, each with its own glyph cache.
struct FaceRef {
  std::string file;
  int index = 0;
  bool embolden = false;
  friend bool operator<(const FaceRef& a, const FaceRef& b) {
    return std::tie(a.file, a.index, a.embolden) < std::tie(b.file, b.index, b.embolden);
  }
};

struct CachedGlyph {
  // 64 units make one pixel, so 480 is 7.5 pixels.
  long advance26 = 0;  // 26.6 fixed point
  GlyphImage image;
};

struct Face {
  FT_Face face = nullptr;
  bool embolden = false;
  // The height last set on the FreeType face, which holds one size at a time. 0 means none yet and
  // never equals a requested height, as Height returns at least 1.
  long sizeSet = 0;
  std::unordered_map<std::uint64_t, CachedGlyph> glyphs;  // (height << 32) | glyph index
  std::map<long, TextMetrics> metrics;
};

std::string Utf8(const String& text) { return ByteString(text, RTL_TEXTENCODING_UTF8).str(); }

class Engine {
 public:
  static Engine& Get() {
    static Engine engine;
    return engine;
  }

  // Taken by the public functions; the methods below expect it to be held and do not lock it
  // themselves.
  std::mutex mutex;

  // The face serving a request, and for a character that face lacks, one that has it.
  Face* Primary(const Font& font) {
    auto key = std::make_pair(Utf8(font.GetName()), font.GetWeight() == WEIGHT_BOLD);
    auto found = primaries_.find(key);
    if (found != primaries_.end()) return found->second;
    Face* face = nullptr;
    if (auto temp = temporary_.find(key.first); temp != temporary_.end()) {
      // A temporary font has a single file for its family, so a bold request is met by emboldening
      // that file.
      face = Open(FaceRef{temp->second, 0, key.second});
    }
    if (!face) face = Open(Match(key.first, key.second, 0));
    // A null result is remembered too, so a request that found no face is not matched again until
    // a temporary font is added.
    primaries_[key] = face;
    return face;
  }

  Face* For(Face* primary, const Font& font, char32_t c) {
    // FreeType's glyph index 0 means that the face lacks the character.
    if (!primary || FT_Get_Char_Index(primary->face, c)) return primary;
    auto key = std::make_tuple(primary, c);
    if (auto found = fallbacks_.find(key); found != fallbacks_.end()) return found->second;
    Face* face = Open(Match(Utf8(font.GetName()), font.GetWeight() == WEIGHT_BOLD, c));
    if (!face || !FT_Get_Char_Index(face->face, c)) face = primary;  // shows the face's missing-glyph box
    fallbacks_[key] = face;
    return face;
  }

  const CachedGlyph& Glyph(Face* face, long height, char32_t c) {
    FT_UInt index = FT_Get_Char_Index(face->face, c);
    // The height fills the upper 32 bits and the glyph index the lower, so the same glyph at
    // heights 12 and 13 has two entries.
    std::uint64_t key = std::uint64_t(height) << 32 | index;
    auto found = face->glyphs.find(key);
    if (found != face->glyphs.end()) return found->second;
    // The entry is made before loading, so a glyph that fails stays cached as blank and is not
    // tried again. References into an unordered_map survive later insertions, which lets callers
    // keep the result.
    CachedGlyph& glyph = face->glyphs[key];
    SetSize(face, height);
    if (FT_Load_Glyph(face->face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0) return glyph;
    FT_GlyphSlot slot = face->face->glyph;
    // Must come before the advance is read and the glyph is rendered, since it changes both the
    // outline and the advance.
    if (face->embolden) FT_GlyphSlot_Embolden(slot);
    glyph.advance26 = slot->advance.x;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return glyph;
    GlyphImage& image = glyph.image;
    image.width = int(bitmap.width);
    image.height = int(bitmap.rows);
    image.left = slot->bitmap_left;
    image.top = slot->bitmap_top;
    image.coverage.resize(size_t(image.width) * size_t(image.height));
    for (int y = 0; y < image.height; ++y) {
      // FreeType's rows may be padded, so the pitch steps through the source while the copy is
      // packed to the image width.
      const unsigned char* row = bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch;
      std::copy(row, row + image.width, image.coverage.begin() + std::ptrdiff_t(y) * image.width);
    }
    return glyph;
  }

  TextMetrics Metrics(Face* face, long height) {
    // With no face at all the whole height counts as ascent, which still gives lines a usable
    // height.
    if (!face) return {height, 0};
    auto found = face->metrics.find(height);
    if (found != face->metrics.end()) return found->second;
    SetSize(face, height);
    const FT_Size_Metrics& m = face->face->size->metrics;
    // Both values are 26.6 fixed point and are rounded up so that no part of a glyph is cut: an
    // ascender of 700 gives 763 >> 6 = 11, a descender of -150 gives 213 >> 6 = 3.
    TextMetrics metrics{long((m.ascender + 63) >> 6), long((-m.descender + 63) >> 6)};
    return face->metrics[height] = metrics;
  }

  bool AddTemporary(const std::string& file, const String& family) {
    FT_Face probe = nullptr;
    // Opened once only to learn whether FreeType can read the file; a font that fails the test
    // leaves the tables untouched.
    if (!library_ || FT_New_Face(library_, file.c_str(), 0, &probe) != 0) return false;
    FT_Done_Face(probe);
    temporary_[Utf8(family)] = file;
    // Requests already answered may now have another answer.
    primaries_.clear();
    // Only the lookups are dropped. The faces themselves stay in faces_, which owns them, together
    // with their rendered glyphs.
    fallbacks_.clear();
    return true;
  }

 private:
  Engine() {
    FcInit();
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  }

  void SetSize(Face* face, long height) {
    if (face->sizeSet == height) return;
    FT_Set_Pixel_Sizes(face->face, 0, FT_UInt(height));
    face->sizeSet = height;
  }

  // fontconfig's choice for a family (and, when `c` is set, a face that has that character).
  FaceRef Match(const std::string& family, bool bold, char32_t c) {
    FaceRef ref;
    FcPattern* pattern = FcPatternCreate();
    if (!family.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcCharSet* chars = nullptr;
    // 0 stands for no particular character, as in Primary's request, and leaves the match to
    // family and weight.
    if (c) {
      chars = FcCharSetCreate();
      FcCharSetAddChar(chars, c);
      FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    }
    // fontconfig requires both substitutions, in this order, before a match.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
      FcChar8* file = nullptr;
      int index = 0;
      FcBool embolden = FcFalse;
      // The string belongs to the match, so it is copied into ref before the match is destroyed.
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) ref.file = reinterpret_cast<const char*>(file);
      if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) ref.index = index;
      if (FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden) == FcResultMatch) ref.embolden = embolden == FcTrue;
      // A bold request that fontconfig could only answer with a regular face.
      int weight = 0;
      if (bold && FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch && weight < FC_WEIGHT_DEMIBOLD) ref.embolden = true;
      FcPatternDestroy(match);
    }
    if (chars) FcCharSetDestroy(chars);
    FcPatternDestroy(pattern);
    return ref;
  }

  Face* Open(const FaceRef& ref) {
    if (ref.file.empty() || !library_) return nullptr;
    if (auto found = faces_.find(ref); found != faces_.end()) return found->second.get();
    auto face = std::make_unique<Face>();
    if (FT_New_Face(library_, ref.file.c_str(), ref.index, &face->face) != 0) {
      // Records the failure, so the file is not tried again for the same request.
      faces_[ref] = nullptr;
      return nullptr;
    }
    FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
    face->embolden = ref.embolden;
    // Faces are held by pointer and do not move when the map grows, so the other caches can keep
    // bare Face pointers.
    return (faces_[ref] = std::move(face)).get();
  }

  FT_Library library_ = nullptr;
  std::map<FaceRef, std::unique_ptr<Face>> faces_;
  std::map<std::pair<std::string, bool>, Face*> primaries_;
  std::map<std::tuple<Face*, char32_t>, Face*> fallbacks_;
  std::map<std::string, std::string> temporary_;
};

long Height(const Font& font) {
  long h = font.GetHeight() > 0 ? font.GetHeight() : kDefaultHeight;
  return std::min(h, kMaxHeight);
}

// Calls `each(index of the first UTF-16 unit, code point)` for each character.
template <class F>
void Decode(std::u16string_view text, F each) {
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    size_t at = i;
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      // Joins a surrogate pair: D83D DE00 gives 10000 + F400 + 200 = 1F600 in hex. A surrogate
      // without its partner fails the test above and is passed on as it is.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    each(at, c);
  }
}

}  // namespace

// Fills one entry per UTF-16 unit plus one for the end. The pen keeps its fractions and only the
// stored value is rounded, so errors do not pile up: two advances of 480 give 0, 8 and 15, not 16.
void TextPositions(const Font& font, std::u16string_view text, std::vector<long>& positions) {
  Engine& engine = Engine::Get();
  std::lock_guard lock(engine.mutex);
  positions.assign(text.size() + 1, 0);
  Face* primary = engine.Primary(font);
  const long height = Height(font);
  long pen26 = 0;
  Decode(text, [&](size_t at, char32_t c) {
    positions[at] = (pen26 + 32) >> 6;
    if (Face* face = engine.For(primary, font, c)) pen26 += engine.Glyph(face, height, c).advance26;
    if (at + 1 < text.size()) positions[at + 1] = (pen26 + 32) >> 6;  // the low half of a pair
  });
  positions[text.size()] = (pen26 + 32) >> 6;
}

long TextWidth(const Font& font, std::u16string_view text) {
  std::vector<long> positions;
  TextPositions(font, text, positions);
  // There is an end position even for empty text, so back() has an element and gives 0.
  return positions.back();
}

TextMetrics GetTextMetrics(const Font& font) {
  Engine& engine = Engine::Get();
  std::lock_guard lock(engine.mutex);
  return engine.Metrics(engine.Primary(font), Height(font));
}

// The callback runs with the engine's mutex held, so it must not call the text functions here,
// which would lock it again. The image it gets belongs to the cache.
void ForEachGlyph(const Font& font, std::u16string_view text, const std::function<void(long, const GlyphImage&)>& draw) {
  Engine& engine = Engine::Get();
  std::lock_guard lock(engine.mutex);
  Face* primary = engine.Primary(font);
  const long height = Height(font);
  long pen26 = 0;
  Decode(text, [&](size_t, char32_t c) {
    Face* face = engine.For(primary, font, c);
    if (!face) return;
    const CachedGlyph& glyph = engine.Glyph(face, height, c);
    // A glyph without pixels, such as a space, is not drawn but still moves the pen.
    if (!glyph.image.coverage.empty()) draw((pen26 + 32) >> 6, glyph.image);
    pen26 += glyph.advance26;
  });
}

bool AddTemporaryFont(const std::string& file, const String& family) {
  Engine& engine = Engine::Get();
  std::lock_guard lock(engine.mutex);
  return engine.AddTemporary(file, family);
}

}  // namespace vcl::detail
