// Font files on FreeType: every face of a registered file is opened once to read the family
// names it declares in its name table (name IDs 1 and 16, every platform and language), and
// reopened sized to a cell height when a font of that family is created.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GASP_H
#include FT_SFNT_NAMES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <unordered_map>

#include "engine/font/FontFace.hpp"

namespace varnel {
namespace {

// Both name IDs are collected because a styled face can declare a narrower family under ID 1 and
// the broader one under ID 16; a request may use either.
constexpr FT_UShort kNameFamily = 1;
constexpr FT_UShort kNameTypographicFamily = 16;

// Face names are compared the way the system's font mapper does: ASCII letters without case.
char16_t FoldCase(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c; }

// Lengths are compared first, so the loop can index both strings with the same i.
bool SameFamily(const String& a, const String& b) {
  if (a.length() != b.length()) return false;
  for (std::size_t i = 0; i < a.length(); ++i)
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  return true;
}

// One name record as text, or empty for encodings we do not read (legacy CJK code pages on
// the Macintosh and Windows platforms; every font we meet also has a Unicode record).
String DecodeName(const FT_SfntName& name) {
  // These platform and encoding pairs store big-endian 16-bit units, so one decoding loop serves
  // them.
  const bool utf16 = name.platform_id == TT_PLATFORM_APPLE_UNICODE ||
                     (name.platform_id == TT_PLATFORM_MICROSOFT &&
                      (name.encoding_id == TT_MS_ID_SYMBOL_CS || name.encoding_id == TT_MS_ID_UNICODE_CS ||
                       name.encoding_id == TT_MS_ID_UCS_4));
  String out;
  if (utf16) {
    // Two bytes make one unit, high byte first: 0x00 0x41 becomes u'A'. The bound i + 1 <
    // string_len drops an odd trailing byte instead of reading past the record. Surrogate pairs
    // pass through as two units.
    for (FT_UInt i = 0; i + 1 < name.string_len; i += 2)
      out.push_back(char16_t((name.string[i] << 8) | name.string[i + 1]));
  } else if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN) {
    // Mac Roman agrees with Unicode just for ASCII, so a single byte of 0x80 or above rejects the
    // whole name rather than giving a wrong one.
    for (FT_UInt i = 0; i < name.string_len; ++i)
      if (name.string[i] < 0x80)
        out.push_back(char16_t(name.string[i]));
      else
        return {};
  }
  return out;
}

// Names keep the order of the name table, which matters because firstFamilyOf() reports the first
// one. Equal names, typically the same family repeated per platform and language, are stored once.
std::vector<String> FamilyNames(FT_Face face) {
  std::vector<String> names;
  const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0) continue;
    if (name.name_id != kNameFamily && name.name_id != kNameTypographicFamily) continue;
    String text = DecodeName(name);
    // Empty covers both a blank record and an encoding DecodeName() does not read; either way the
    // other records may still supply the name.
    if (text.isEmpty()) continue;
    bool known = false;
    for (const String& n : names) known = known || n == text;
    if (!known) names.push_back(std::move(text));
  }
  // Fonts without a name table (Type 1, bitmap formats) still carry a family name.
  if (names.empty() && face->family_name) names.push_back(String::FromUtf8(face->family_name));
  return names;
}

// One registered source. openFace() decides by bytes: non-null means a memory font, null means
// path is opened.
struct FontFile {
  std::shared_ptr<const std::vector<uint8_t>> bytes;  // null for a file on disk
  std::string path;
};

// One face within a file. file is a position in files_, not a pointer, so it stays valid when that
// vector grows; index is the face number FreeType expects when the file is reopened.
struct FaceEntry {
  std::size_t file = 0;
  FT_Long index = 0;
  std::vector<String> families;
  bool bold = false;
  bool italic = false;
};

class FreeTypeSizedFace final : public ISizedFace {
 public:
  FreeTypeSizedFace(FT_Face face, std::shared_ptr<const std::vector<uint8_t>> bytes, const FaceRequest& request,
                    bool faceBold, bool faceItalic)
      : face_(face),
        bytes_(std::move(bytes)),
        cellHeight_(request.cellHeight),
        antialiased_(request.antialiased),
        emboldenGlyphs_(request.bold && !faceBold),
        slantGlyphs_(request.italic && !faceItalic) {
    // The cell (Windows ascent + descent) is what the requested height measures, not the em.
    FT_Long asc = 0, desc = 0;
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
      asc = os2->usWinAscent;
      desc = os2->usWinDescent;
    } else if (const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face_, FT_SFNT_HHEA));
               hhea && hhea->Ascender - hhea->Descender > 0) {
      asc = hhea->Ascender;
      desc = -hhea->Descender;
    } else {
      asc = face_->ascender;
      desc = -face_->descender;
    }
    if (asc + desc <= 0) {
      asc = face_->units_per_EM;
      desc = 0;
    }
    const double em = double(cellHeight_) * face_->units_per_EM / double(asc + desc);
    FT_Size_RequestRec size{};
    size.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
    size.height = FT_Long(std::lround(em * 64.0));
    ok_ = FT_IS_SCALABLE(face_) ? FT_Request_Size(face_, &size) == 0
                                : (face_->num_fixed_sizes > 0 && FT_Select_Size(face_, 0) == 0);
    if (ok_) ascent_ = int32_t((FT_MulFix(asc, face_->size->metrics.y_scale) + 32) >> 6);
    // A font's 'gasp' table may ask for no greys at small sizes, as the system's rasteriser
    // honours it: there the glyphs are fitted to the pixel grid and drawn in one level.
    if (ok_ && antialiased_) {
      const FT_Int gasp = FT_Get_Gasp(face_, face_->size->metrics.y_ppem);
      if (gasp != FT_GASP_NO_TABLE && !(gasp & FT_GASP_DO_GRAY)) antialiased_ = false;
    }
  }
  ~FreeTypeSizedFace() override { FT_Done_Face(face_); }

  bool ok() const { return ok_; }
  int32_t cellHeight() const override { return cellHeight_; }
  int32_t ascent() const override { return ascent_; }

  // The box is known only after hinting, synthesis and rendering, so a first query rasterises the
  // glyph and caches the result. Failures are not cached and are tried again on the next call.
  bool metrics(char16_t unit, GlyphMetrics& out) override {
    if (auto it = metrics_.find(unit); it != metrics_.end()) {
      out = it->second;
      return true;
    }
    if (!rasterise(unit)) return false;
    out = slotMetrics();
    metrics_.emplace(unit, out);
    return true;
  }

  bool render(char16_t unit, GlyphBitmap& out) override {
    // Cleared first, so a failed call or a glyph without a box leaves no coverage from an earlier
    // use of out.
    out.coverage.clear();
    if (!rasterise(unit)) return false;
    out.metrics = slotMetrics();
    metrics_.emplace(unit, out.metrics);
    // A blank glyph such as a space is a success: its advance is valid and there are no pixels to
    // copy.
    if (!out.metrics.hasBox()) return true;
    const FT_Bitmap& bm = face_->glyph->bitmap;
    const int w = out.metrics.boxWidth;
    const int h = out.metrics.boxHeight;
    out.coverage.resize(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
      // Rows are pitch bytes apart, which can differ from the width because of padding or bit
      // packing; the output is packed tightly at w bytes per row.
      const unsigned char* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
      uint8_t* dst = out.coverage.data() + std::size_t(y) * w;
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
        // Monochrome rows hold eight pixels per byte, leftmost in the highest bit: x = 10 tests
        // row[1] against 0x20.
        for (int x = 0; x < w; ++x) dst[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      } else {
        // The rasteriser gives 256 levels; the engine's glyphs carry 65 (0..64).
        for (int x = 0; x < w; ++x) dst[x] = uint8_t(((row[x] * 64 + 127) / 255) * 255 / 64);
      }
    }
    return true;
  }

 private:
  bool rasterise(char16_t unit) {
    // Units with no glyph render the font's missing-glyph box, as the system's rasteriser does.
    // A font's embedded bitmaps serve the sizes they were drawn for, as with the system's
    // rasteriser; glyphs they leave out, and other sizes, come from the outlines.
    const FT_UInt index = FT_Get_Char_Index(face_, unit);
    FT_Int32 flags = antialiased_ ? FT_LOAD_TARGET_LIGHT : FT_LOAD_TARGET_MONO;
    if (FT_Load_Glyph(face_, index, flags) != 0) return false;
    FT_GlyphSlot slot = face_->glyph;
    // A glyph without an outline (the space) has no black box. FreeType's one-level renderer
    // still gives it a 1 × 1 bitmap, which would count as ink: a text ending in spaces would
    // then measure short by a space's advance less one pixel.
    outlineEmpty_ = slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points == 0;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      if (slantGlyphs_) FT_GlyphSlot_Oblique(slot);
      if (emboldenGlyphs_) FT_GlyphSlot_Embolden(slot);
    }
    return FT_Render_Glyph(slot, antialiased_ ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) == 0;
  }

  GlyphMetrics slotMetrics() const {
    const FT_GlyphSlot slot = face_->glyph;
    GlyphMetrics m;
    m.boxWidth = outlineEmpty_ ? 0 : int32_t(slot->bitmap.width);
    m.boxHeight = outlineEmpty_ ? 0 : int32_t(slot->bitmap.rows);
    m.originX = m.boxWidth > 0 ? slot->bitmap_left : 0;
    m.originY = m.boxHeight > 0 ? slot->bitmap_top : 0;
    m.advance = int32_t((slot->advance.x + 32) >> 6);
    return m;
  }

  FT_Face face_;
  std::shared_ptr<const std::vector<uint8_t>> bytes_;  // memory faces read from these bytes
  int32_t cellHeight_;
  int32_t ascent_ = 0;
  bool antialiased_;
  bool emboldenGlyphs_;
  bool slantGlyphs_;
  bool ok_ = false;
  bool outlineEmpty_ = false;  // of the glyph last loaded
  std::unordered_map<char16_t, GlyphMetrics> metrics_;
};

class FreeTypeRegistry final : public IFontRegistry {
 public:
  FreeTypeRegistry() {
    // A null library_ records the failure; addFontFile() and open() test it and refuse, so the
    // registry stays empty.
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  }
  // FT_Done_FreeType() also discards faces still open on the library, so sized faces must be
  // destroyed before the registry.
  ~FreeTypeRegistry() override {
    if (library_) FT_Done_FreeType(library_);
  }

  bool addMemory(std::vector<uint8_t> bytes) override {
    FontFile file;
    // Shared ownership lets a sized face keep the font data after clear() has dropped the file
    // entry.
    file.bytes = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    return addFontFile(std::move(file));
  }

  bool addFile(const String& path) override {
    FontFile file;
    file.path = path.toUtf8();
    return addFontFile(std::move(file));
  }

  void setFallback(const String& family) override { fallback_ = family; }

  // Tries the requested family, then the fallback family, then the first registered face; null
  // means that nothing is registered or the chosen face could not be opened or sized. Each call
  // opens a separate FT_Face, so sizes do not disturb one another.
  std::unique_ptr<ISizedFace> open(const FaceRequest& request) override {
    if (!library_ || request.cellHeight <= 0) return nullptr;
    const FaceEntry* entry = bestFace(request.family, request);
    if (!entry) entry = bestFace(fallback_, request);
    if (!entry && !faces_.empty()) entry = &faces_.front();
    if (!entry) return nullptr;
    FT_Face face = openFace(files_[entry->file], entry->index);
    if (!face) return nullptr;
    auto sized =
        std::make_unique<FreeTypeSizedFace>(face, files_[entry->file].bytes, request, entry->bold, entry->italic);
    // Dropping the object here also closes the FreeType face it owns.
    if (!sized->ok()) return nullptr;
    return sized;
  }

  // Looks at declared names alone; open() can still succeed for an unknown family through its
  // fallbacks.
  bool hasFamily(const String& family) const override {
    for (const FaceEntry& f : faces_)
      for (const String& n : f.families)
        if (SameFamily(n, family)) return true;
    return false;
  }

  String firstFamilyOf(std::size_t fileIndex) const override {
    for (const FaceEntry& f : faces_)
      if (f.file == fileIndex && !f.families.empty()) return f.families.front();
    return {};
  }

  std::size_t fileCount() const override { return files_.size(); }

  // Face entries index into files_, so both lists are emptied together. File indices start again
  // from 0, and the fallback name is kept.
  void clear() override {
    faces_.clear();
    files_.clear();
  }

 private:
  FT_Face openFace(const FontFile& file, FT_Long index) const {
    FT_Face face = nullptr;
    const FT_Error error =
        file.bytes ? FT_New_Memory_Face(library_, file.bytes->data(), FT_Long(file.bytes->size()), index, &face)
                   : FT_New_Face(library_, file.path.c_str(), index, &face);
    return error == 0 ? face : nullptr;
  }

  // Opens face 0 to learn how many faces the file holds, then opens each in turn to record its
  // names and style. No face stays open afterwards; open() reopens the one it needs.
  bool addFontFile(FontFile file) {
    if (!library_) return false;
    FT_Face first = openFace(file, 0);
    if (!first) return false;
    const FT_Long count = first->num_faces;
    FT_Done_Face(first);
    const std::size_t fileIndex = files_.size();
    // file has been moved from after this line, so the loop reads the stored copy through
    // files_.back().
    files_.push_back(std::move(file));
    std::size_t added = 0;
    for (FT_Long i = 0; i < count; ++i) {
      FT_Face face = openFace(files_.back(), i);
      // A face that cannot be opened is skipped without ending the scan; the others keep their
      // true index in the file.
      if (!face) continue;
      FaceEntry entry;
      entry.file = fileIndex;
      entry.index = i;
      entry.families = FamilyNames(face);
      entry.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
      entry.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
      FT_Done_Face(face);
      faces_.push_back(std::move(entry));
      ++added;
    }
    // With no usable face the file is removed again, so fileCount() and the file indices cover
    // only files that have faces.
    if (added == 0) files_.pop_back();
    return added > 0;
  }

  // Among the faces declaring the family, the one whose own weight and slant match the request
  // (a missing bold or italic face is synthesised from the regular one).
  const FaceEntry* bestFace(const String& family, const FaceRequest& request) const {
    // An unset family matches nothing, so an empty fallback lets open() move on to the first face.
    if (family.isEmpty()) return nullptr;
    const FaceEntry* best = nullptr;
    int bestScore = 0;
    for (const FaceEntry& f : faces_) {
      bool named = false;
      for (const String& n : f.families) named = named || SameFamily(n, family);
      if (!named) continue;
      // A wrong weight costs 2 and a wrong slant 1: for a bold italic request, a bold face (1)
      // beats an italic one (2) and a regular one (3).
      const int score = (f.bold != request.bold ? 2 : 0) + (f.italic != request.italic ? 1 : 0);
      // The strict comparison keeps the earliest registered face on a tie.
      if (!best || score < bestScore) {
        best = &f;
        bestScore = score;
      }
    }
    return best;
  }

  FT_Library library_ = nullptr;
  std::vector<FontFile> files_;
  std::vector<FaceEntry> faces_;
  String fallback_;
};

}  // namespace

std::unique_ptr<IFontRegistry> CreateFontRegistry() { return std::make_unique<FreeTypeRegistry>(); }

}  // namespace varnel
