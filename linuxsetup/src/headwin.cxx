#include "setupwindow.hxx"

#include <setup/fileutil.hxx>

#include <vcl/imagefile.hxx>
#include <vcl/virdev.hxx>
#include <vos/mutex.hxx>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

constexpr Color kHeaderColour(0x594FBF);
constexpr long kHeaderHeight = 36;
constexpr long kNameX = 22;
constexpr unsigned long kMaskTolerance = 5;

// `path` with `suffix` after its base name: "a/logo.bmp" and "_hc" give "a/logo_hc.bmp".
std::string WithSuffix(const std::string& path, const char* suffix) {
  std::filesystem::path p(path);
  return (p.parent_path() / (p.stem().string() + suffix + p.extension().string())).string();
}

const SiEnvironment* Environment() { return pSetupApp ? pSetupApp->pEnv.get() : nullptr; }

std::string InStartFolder(const ByteString& name) {
  const SiEnvironment* env = Environment();
  return env ? setup::Join(env->StartPath, name.str()) : name.str();
}

}  // namespace

namespace setup {

Image LoadMaskedImage(const std::string& path) {
  if (!IsFile(path)) return Image();
  const Image picture = vcl::LoadImage(ToUnicode(path));
  if (picture.IsEmpty()) return Image();
  Bitmap mask = picture.GetBitmap().CreateMask(COL_MAGENTA, kMaskTolerance);
  // What the file itself makes transparent stays so.
  if (picture.HasMask()) {
    const Size size = mask.GetSizePixel();
    for (long y = 0; y < size.Height(); ++y)
      for (long x = 0; x < size.Width(); ++x)
        if (picture.GetMask().GetPixel(x, y) == COL_WHITE) mask.SetPixel(x, y, COL_WHITE);
  }
  return Image(picture.GetBitmap(), mask);
}

}  // namespace setup

HeadWin::HeadWin(Window* parent, WinBits bits, ResMgr*) : Window(parent, bits | WB_CLIPCHILDREN) {
  headerFont_.SetName(String::CreateFromAscii("Arial"));
  headerFont_.SetHeight(kHeaderHeight);
  headerFont_.SetColor(kHeaderColour);
  headerFont_.SetTransparent(true);
  EnableRTL(false);
}

void HeadWin::SetProductName(const String& name) {
  productName_ = name;
  textMode_ = true;
}

void HeadWin::SetProductBMP(const ByteString& name) {
  const SiEnvironment* env = Environment();
  std::string file = InStartFolder(name);
  std::string display = env ? env->DisplayName : std::string();
  std::transform(display.begin(), display.end(), display.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (display.find("suite") != std::string::npos && setup::IsFile(WithSuffix(file, "_cjk"))) file = WithSuffix(file, "_cjk");
  product_ = setup::LoadMaskedImage(file);
  if (product_.IsEmpty()) {
    // A missing or broken picture leaves the strip with the product's name.
    SetProductName(setup::ToUnicode(env ? env->DisplayName : std::string()));
    return;
  }
  textMode_ = false;
  Invalidate();
}

bool HeadWin::LoadPicture(const ByteString& name, Image& image, std::string* file) {
  if (name.IsEmpty()) return false;
  *file = InStartFolder(name);
  if (!setup::IsFile(*file)) return false;
  image = setup::LoadMaskedImage(*file);
  Invalidate();
  return true;
}

void HeadWin::SetVendorBMP(const ByteString& name) {
  std::string file;
  if (LoadPicture(name, vendor_, &file)) vendorHC_ = setup::LoadMaskedImage(WithSuffix(file, "_hc"));
}

void HeadWin::SetLogoBMP(const ByteString& name) {
  std::string file;
  LoadPicture(name, logo_, &file);
}

Font HeadWin::GetNameFont() const {
  // The header font is far taller than the strip: the largest height whose text fits.
  Font font = headerFont_;
  VirtualDevice measure(*this);
  for (long height = headerFont_.GetHeight(); height > 6; --height) {
    font.SetHeight(height);
    measure.SetFont(font);
    if (measure.GetTextHeight() <= GetOutputSizePixel().Height() - 2) break;
  }
  return font;
}

void HeadWin::Paint(const Rectangle&) {
  vos::LockGuard guard(Application::GetSolarMutex());
  if (IsMinimized()) return;
  const long height = GetOutputSizePixel().Height();
  if (textMode_) {
    const Font previous = GetFont();
    SetFont(GetNameFont());
    DrawText(Point(kNameX, (height - GetTextHeight()) / 2), productName_);
    SetFont(previous);
    return;
  }
  // A picture taller than the strip is made smaller to fit it.
  Size size = product_.GetSizePixel();
  if (size.Height() > height) size = Size(std::max(size.Width() * height / size.Height(), 1L), height);
  DrawImage(Point(kNameX, (height - size.Height()) / 2), size, product_);
}
