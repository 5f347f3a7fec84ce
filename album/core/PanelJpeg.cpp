#include "album/core/PanelJpeg.h"

#include <algorithm>
#include <vector>

#include "album/core/PhotoScale.h"
#include "image/core/ImageKind.h"
#include "image/core/JpegCodec.h"
#include "image/core/StdFile.h"

namespace {

// A camera's header (Exif with its thumbnail, XMP, a colour profile) rarely
// needs more than this before the first scan; a longer one is read whole.
constexpr size_t kHeaderRead = size_t{256} << 10;

// Up to limit bytes from the start of the file (the whole file when limit
// is 0); empty when it cannot be read.
std::vector<uint8_t> ReadStart(std::FILE* file, size_t limit) {
    std::vector<uint8_t> bytes;
    uint8_t chunk[size_t{64} << 10];
    while (limit == 0 || bytes.size() < limit) {
        const size_t wanted = limit == 0 ? sizeof chunk : std::min(sizeof chunk, limit - bytes.size());
        const size_t read = std::fread(chunk, 1, wanted, file);
        bytes.insert(bytes.end(), chunk, chunk + read);
        if (read < wanted) break;
    }
    return bytes;
}

bool SizeOf(const std::vector<uint8_t>& bytes, PhotoSize& full) {
    PictureSize size{0, 0};
    if (!JpegUprightSize(bytes.data(), bytes.size(), size)) return false;
    full = {size.width, size.height};
    return true;
}

}  // namespace

bool ReadJpegFileSize(const char* path, PhotoSize& full) {
    UniqueFile file = OpenFile(path, "rb");
    if (!file) return false;
    const std::vector<uint8_t> start = ReadStart(file.get(), kHeaderRead);
    if (SizeOf(start, full)) return true;
    if (start.size() < kHeaderRead || !IsJpegStart(start.data(), start.size())) return false;
    if (!SeekFromStart(file.get(), 0)) return false;
    return SizeOf(ReadStart(file.get(), 0), full);
}

int64_t ReadReducedJpeg(const char* path, PhotoSize full, int reduction, PackedDib& out) {
    return ReadJpegUpright(out, path, TargetForReduction(full, reduction));
}

bool ChoosePanelJpegScale(const char* path, PhotoSize screen, int frameWidth, PanelJpegScale& scale) {
    if (!ReadJpegFileSize(path, scale.full)) return false;
    scale.reduction = CoveringReduction(scale.full, StartSizeOnScreen(scale.full, screen, frameWidth).picture);
    return true;
}
