// The exports of a picture plug-in ("00IN"): GetPluginInfo, IsSupported,
// GetPictureInfo, GetPicture and GetPreview, for any format that has a
// decoder giving a PackedDib. A plug-in's own file defines
// kThisPicturePlugin and links PicturePlugin.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/PackedDib.h"
#include "plugins/common/PluginTexts.h"
#include "plugins/common/SpiExports.h"

struct PicturePluginFormat {
    PluginTexts texts;
    FormatTest isFormat;
    // The whole file in memory to a block, or a Susie result code.
    int (*decode)(const uint8_t* data, size_t length, PackedDib& out);
};

extern const PicturePluginFormat kThisPicturePlugin;
