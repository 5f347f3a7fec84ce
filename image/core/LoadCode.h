// The codes of a failed picture load, shared by every reader, the plug-in
// host and the loader, so that each failure has one message wherever it
// happened. A load result is a block length (0 or more) or one of these.
#pragma once

#include <cstdint>

enum LoadCode : int64_t {
    kLoadBmpFailed = -1,            // a BMP that cannot be read; also a PNG without memory for its block
    kLoadCannotOpen = -2,
    kLoadDecodeFailed = -3,         // PNG or JPEG structures or decoding
    kLoadPluginPictureFailed = -4,
    kLoadPluginLockFailed = -5,
    kLoadNoMemory = -6,             // no memory for the picture, or larger than the picture size limit
    kLoadNoPlugin = -7,
    kLoadArchive = -8,
    kLoadNotPicture = -9,           // an extension that never names a picture
    kLoadExtractFailed = -10,
    kLoadRebindFailed = -11,
    kLoadArchiveLockFailed = -13,
    kLoadExtractNoMemory = -15,
    kLoadEntryInfoFailed = -17,
    kLoadListingFailed = -19,
    kLoadEmptyName = -21,
};
