// The bytes of a stream from its position to its end, for the picture readers.
#pragma once

#include <vector>

#include <tools/stream.hxx>
#include <vcl/imagefile.hxx>

namespace vcl::detail {

// A picture file larger than any picture we accept cannot be one of them.
inline constexpr sal_Size kMaxPictureFile = sal_Size(kMaxPicturePixels) * 4 + (1 << 16);

// False for a stream error or more than kMaxPictureFile bytes.
bool ReadAll(Stream& stream, std::vector<unsigned char>& bytes);

}  // namespace vcl::detail
