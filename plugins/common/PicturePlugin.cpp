/*
 * Serves picture requests by opening the input, decoding the whole file to a PackedDib with
 * kThisPicturePlugin and handing over what was asked for. GetPictureInfo reads only the header of
 * that result, so it costs a full decode too. GetPicture splits the result into two local blocks,
 * which stay owned here until nothing more can fail.
 */
#include "plugins/common/PicturePlugin.h"

#include <windows.h>

#include <cstdlib>

#include "plugins/common/HostProgress.h"
#include "plugins/common/LocalBlocks.h"
#include "plugins/common/SpiInput.h"
#include "susie/SusieInterface.h"

namespace {

int DecodeInput(LPCSTR buf, LONG len, unsigned flag, PackedDib& picture) {
    SpiInput input;
    const int opened = input.Open(buf, len, flag);
    if (opened != kSpiSuccess) return opened;
    const int decoded = kThisPicturePlugin.decode(input.Data(), input.Length(), picture);
    if (decoded != kSpiSuccess) return decoded;
    // A decoder's success is not enough: Deliver computes its sizes from the block's layout, so a
    // malformed block is turned down here.
    return picture.IsWellFormed() ? kSpiSuccess : kSpiInternalError;
}

// The block as the interface delivers it: the header with its colour table,
// and the pixel rows, each in a block of its own.
int Deliver(const PackedDib& picture, spi::LocalMemory& info, spi::LocalMemory& rows) {
    // Everything before the pixels goes into the first block, and the remaining Length() -
    // infoSize bytes into the second.
    const size_t infoSize = static_cast<size_t>(picture.Bits() - picture.Data());
    info = CopyToLocal(picture.Data(), infoSize);
    rows = CopyToLocal(picture.Bits(), picture.Length() - infoSize);
    return info && rows ? kSpiSuccess : kSpiNoMemory;
}

void ClearHandles(HLOCAL* hBInfo, HLOCAL* hBm) {
    if (hBInfo) *hBInfo = nullptr;
    if (hBm) *hBm = nullptr;
}

}  // namespace

SPI_EXPORT int WINAPI GetPluginInfo(int infono, LPSTR buf, int buflen) {
    return CopyPluginInfo(kThisPicturePlugin.texts, infono, buf, buflen);
}

SPI_EXPORT int WINAPI IsSupported(LPSTR, DWORD dw) { return IsSupportedBySample(kThisPicturePlugin.isFormat, dw); }

SPI_EXPORT int WINAPI GetPictureInfo(LPSTR buf, LONG len, unsigned int flag, SusiePictureInfo* info) {
    return Guarded([&] {
        if (!info) return kSpiInternalError;
        PackedDib picture;
        const int decoded = DecodeInput(buf, len, flag, picture);
        if (decoded != kSpiSuccess) return decoded;
        // A DIB's height is negative when its rows run from top to bottom, so -480 is reported as
        // 480.
        const DibHeader& header = picture.Header();
        // Our formats carry no pixel density.
        *info = SusiePictureInfo{0, 0, header.width, std::abs(header.height), 0, 0,
                                 static_cast<int16_t>(header.bitCount), nullptr};
        return kSpiSuccess;
    });
}

// Progress: 0 of 1 before decoding, 1 of 1 once both blocks are ready.
SPI_EXPORT int WINAPI GetPicture(LPSTR buf, LONG len, unsigned int flag, HLOCAL* hBInfo, HLOCAL* hBm,
                                 SpiProgressCallback progress, LONG lData) {
    // Done before any check, so the host finds null handles whenever the call fails or is stopped.
    ClearHandles(hBInfo, hBm);
    return Guarded([&] {
        if (!hBInfo || !hBm) return kSpiInternalError;
        const HostProgress host(progress, lData);
        if (!host.Report(0, 1)) return kSpiAborted;
        PackedDib picture;
        const int decoded = DecodeInput(buf, len, flag, picture);
        if (decoded != kSpiSuccess) return decoded;
        spi::LocalMemory info, rows;
        const int delivered = Deliver(picture, info, rows);
        if (delivered != kSpiSuccess) return delivered;
        // The host can still stop here. Both blocks are then freed on return, which is why they
        // are released to it only afterwards.
        if (!host.Report(1, 1)) return kSpiAborted;
        *hBInfo = info.Release();
        *hBm = rows.Release();
        return kSpiSuccess;
    });
}

// Refuses every request, but still clears the handles so that the host does not take old values
// for blocks.
SPI_EXPORT int WINAPI GetPreview(LPSTR, LONG, unsigned int, HLOCAL* hBInfo, HLOCAL* hBm, SpiProgressCallback, LONG) {
    ClearHandles(hBInfo, hBm);
    return kSpiNotImplemented;
}
