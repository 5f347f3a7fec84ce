// ifpwwebp.spi: WebP pictures, lossy and lossless, transparency over white;
// of an animation the first frame.
#include "plugins/common/PicturePlugin.h"
#include "plugins/core/PictureDecoders.h"

namespace {

constexpr const char* kTexts[] = {kSpiPictureVersion, "Pinboard Wall WebP plug-in 1.0", "*.webp", "WebP picture"};

}  // namespace

const PicturePluginFormat kThisPicturePlugin = {kTexts, IsWebp, DecodeWebp};
