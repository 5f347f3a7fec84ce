// ifpwpnm.spi: the portable bitmap, grey map and pixel map formats (P1 to P6).
#include "plugins/common/PicturePlugin.h"
#include "plugins/core/PictureDecoders.h"

namespace {

constexpr const char* kTexts[] = {kSpiPictureVersion, "Pinboard Wall PNM plug-in 1.0", "*.pnm;*.pbm;*.pgm;*.ppm", "PNM picture"};

}  // namespace

const PicturePluginFormat kThisPicturePlugin = {kTexts, IsPnm, DecodePnm};
