#include "recordwriter.hxx"

#include <setup/script.hxx>

namespace setup::record {

void Key(std::string& out, const char* key, const std::string& value) {
  if (!value.empty()) out += std::string("  ") + key + " = " + SiQuote(value) + ";\n";
}

void Number(std::string& out, const char* key, unsigned long long value) {
  out += std::string("  ") + key + " = " + std::to_string(value) + ";\n";
}

void Flag(std::string& out, const char* key, bool value) {
  if (value) Number(out, key, 1);
}

void Begin(std::string& out, const char* kind, const SiDeclarator& declarator) {
  out += std::string(kind) + " " + SiQuote(declarator.Id) + "\n";
}

}  // namespace setup::record

using namespace setup::record;

std::string SiRecordText(const SiFile& file) {
  std::string out;
  Begin(out, file.IsArchive ? "Archive" : "File", file);
  Key(out, "Module", file.ModuleId);
  Key(out, "Directory", file.DirectoryId);
  Key(out, "Name", file.Name);
  if (file.Source != file.Name) Key(out, "Source", file.Source);
  if (file.Size) Number(out, "Size", file.Size);
  if (file.Date) Number(out, "Date", file.Date);
  if (file.Time) Number(out, "Time", file.Time);
  Key(out, "Flags", SiFileFlagNames(file.Flags));
  std::string sizes;
  for (const SiFileSize& size : file.Sizes) sizes += (sizes.empty() ? "" : ";") + size.Name + ":" + std::to_string(size.Size);
  Key(out, "Sizes", sizes);
  Flag(out, "Workstation", file.Workstation);
  Flag(out, "Removed", file.Removed);
  Key(out, "Members", file.Members);
  return out + "end\n";
}

namespace {

// A slide's record; a variant's (`of` its slide) holds only what differs from its slide, so
// that a change to the slide reaches the variants that never said otherwise.
void SlideRecord(std::string& out, const SiSlide& slide, const SiSlide* of) {
  Begin(out, "Slide", slide);
  if (of) Key(out, "VariantOf", of->Id);
  auto text = [&](const char* key, std::string SiSlide::*member) {
    if (!of) Key(out, key, slide.*member);
    else if (slide.*member != of->*member) out += std::string("  ") + key + " = " + SiQuote(slide.*member) + ";\n";
  };
  auto number = [&](const char* key, uint16_t SiSlide::*member) {
    if (of ? slide.*member != of->*member : slide.*member != 0) Number(out, key, slide.*member);
  };
  text("Bitmap", &SiSlide::Bitmap);
  text("Bitmap2", &SiSlide::Bitmap2);
  text("Text", &SiSlide::Text);
  if (slide.Language || of) Number(out, "Language", slide.Language);
  text("Fade", &SiSlide::Fade);
  text("Speed", &SiSlide::Speed);
  number("Font", &SiSlide::Font);
  number("Width", &SiSlide::TextWidth);
  number("OffsetX", &SiSlide::OffsetX);
  number("OffsetY", &SiSlide::OffsetY);
  out += "end\n";
}

}  // namespace

std::string SiRecordText(const SiSlide& slide) {
  std::string out;
  SlideRecord(out, slide, nullptr);
  for (const SiSlide& variant : slide.Variants) SlideRecord(out, variant, &slide);
  return out;
}
