// ifpwgif.spi: GIF pictures, their first frame.
#include "plugins/common/PicturePlugin.h"
#include "plugins/core/PictureDecoders.h"

namespace {

constexpr const char* kTexts[] = {kSpiPictureVersion, "Pinboard Wall GIF plug-in 1.0", "*.gif", "GIF picture"};

}  // namespace

const PicturePluginFormat kThisPicturePlugin = {kTexts, IsGif, DecodeGif};
