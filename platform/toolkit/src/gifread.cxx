// GIF files through giflib: the whole file is read first (a truncated one gives nothing),
// then every frame is checked against the logical screen and its colour table.
#include <vcl/graph.hxx>
#include <vcl/imagefile.hxx>

#include <tools/stream.hxx>

#include <gif_lib.h>
#include <osl/file.h>

#include "readall.hxx"

#include <cstring>

namespace {

struct Reader {
  const unsigned char* data;
  std::size_t size, at;
};

int Read(GifFileType* gif, GifByteType* out, int wanted) {
  auto* reader = static_cast<Reader*>(gif->UserData);
  const std::size_t n = std::min<std::size_t>(std::size_t(std::max(wanted, 0)), reader->size - reader->at);
  std::memcpy(out, reader->data + reader->at, n);
  reader->at += n;
  return int(n);
}

// The loop count of a "NETSCAPE2.0" application block followed by its sub-block 1.
bool LoopCount(const ExtensionBlock* blocks, int count, unsigned& loops) {
  for (int i = 0; i + 1 < count; ++i) {
    if (blocks[i].Function == APPLICATION_EXT_FUNC_CODE && blocks[i].ByteCount == 11 &&
        std::memcmp(blocks[i].Bytes, "NETSCAPE2.0", 11) == 0 && blocks[i + 1].Function == CONTINUE_EXT_FUNC_CODE &&
        blocks[i + 1].ByteCount >= 3 && blocks[i + 1].Bytes[0] == 1) {
      loops = unsigned(blocks[i + 1].Bytes[1] | blocks[i + 1].Bytes[2] << 8);
      return true;
    }
  }
  return false;
}

}  // namespace

bool ImportGIF(const void* data, std::size_t size, Graphic& graphic) {
  graphic = Graphic();
  if (!data || size < 6) return false;
  Reader reader{static_cast<const unsigned char*>(data), size, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, Read, &error);
  if (!gif) return false;
  struct Closer {
    GifFileType* gif;
    ~Closer() {
      int ignored;
      DGifCloseFile(gif, &ignored);
    }
  } closer{gif};
  // The screen size is checked before giflib allocates the frames it describes.
  if (gif->SWidth <= 0 || gif->SHeight <= 0 || gif->SWidth > vcl::kMaxPictureSide || gif->SHeight > vcl::kMaxPictureSide ||
      long(gif->SWidth) * gif->SHeight > vcl::kMaxPicturePixels) {
    return false;
  }
  if (DGifSlurp(gif) != GIF_OK || gif->ImageCount <= 0) return false;

  Animation animation;
  animation.screen = Size(gif->SWidth, gif->SHeight);
  unsigned loops = 1;
  bool looped = LoopCount(gif->SavedImages[0].ExtensionBlocks, gif->SavedImages[0].ExtensionBlockCount, loops) ||
                LoopCount(gif->ExtensionBlocks, gif->ExtensionBlockCount, loops);
  // The block counts repeats after the first run; 0 repeats for ever.
  animation.loopCount = looped ? (loops == 0 ? 0 : loops + 1) : 1;
  long pixels = 0;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const GifImageDesc& desc = image.ImageDesc;
    const ColorMapObject* colours = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!colours || !image.RasterBits || desc.Width <= 0 || desc.Height <= 0 || desc.Left < 0 || desc.Top < 0 ||
        desc.Left + desc.Width > gif->SWidth || desc.Top + desc.Height > gif->SHeight) {
      return false;
    }
    // Many frames of a large screen would be a large allocation too.
    pixels += long(desc.Width) * desc.Height;
    if (pixels > vcl::kMaxPicturePixels) return false;
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    DGifSavedExtensionToGCB(gif, i, &control);
    AnimationFrame frame;
    frame.position = Point(desc.Left, desc.Top);
    // Delays of 0 or 1 hundredth are drawn as 10, as browsers do.
    frame.delayMs = (control.DelayTime <= 1 ? 10 : unsigned(control.DelayTime)) * 10;
    frame.disposal = control.DisposalMode == DISPOSE_BACKGROUND ? Disposal::Background
                     : control.DisposalMode == DISPOSE_PREVIOUS ? Disposal::Previous
                                                                : Disposal::Keep;
    frame.bitmap = Bitmap(Size(desc.Width, desc.Height));
    Bitmap mask(Size(desc.Width, desc.Height), COL_BLACK);
    bool transparent = false;
    for (int y = 0; y < desc.Height; ++y) {
      for (int x = 0; x < desc.Width; ++x) {
        const int index = image.RasterBits[size_t(y) * size_t(desc.Width) + size_t(x)];
        if (index == control.TransparentColor) {
          mask.SetPixel(x, y, COL_WHITE);
          transparent = true;
          continue;
        }
        if (index >= colours->ColorCount) continue;  // an index past the table stays white
        const GifColorType& c = colours->Colors[index];
        frame.bitmap.SetPixel(x, y, Color(c.Red, c.Green, c.Blue));
      }
    }
    if (transparent) frame.mask = std::move(mask);
    animation.frames.push_back(std::move(frame));
  }
  if (animation.frames.size() == 1 && animation.frames[0].position == Point() && animation.frames[0].bitmap.GetSizePixel() == animation.screen) {
    graphic = Graphic(Image(animation.frames[0].bitmap, animation.frames[0].mask));
  } else {
    graphic = Graphic(animation);
  }
  return true;
}

bool ImportGIF(Stream& stream, Graphic& graphic) {
  std::vector<unsigned char> bytes;
  if (!vcl::detail::ReadAll(stream, bytes)) {
    graphic = Graphic();
    return false;
  }
  return ImportGIF(bytes.data(), bytes.size(), graphic);
}
