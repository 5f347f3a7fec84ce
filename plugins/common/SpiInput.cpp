/*
 * Gives a plug-in one pointer and length, whether the bytes lie in a file or in the host's memory.
 * Memory is used in place without a copy, so the host's buffer must outlive this object; a file
 * stays mapped as long as view_ does.
 */
#include "plugins/common/SpiInput.h"

#include "susie/SusieRecords.h"

int SpiInput::Open(LPCSTR buf, LONG len, unsigned flag) {
    switch (flag & kSpiInputMask) {
    case kSpiInputFile:
        return OpenFile(buf, len);
    case kSpiInputMemory:
        if (!buf || len < 0) return kSpiMemoryError;
        data_ = reinterpret_cast<const uint8_t*>(buf);
        length_ = static_cast<size_t>(len);
        return kSpiSuccess;
    default:
        return kSpiNotImplemented;
    }
}

int SpiInput::OpenFile(LPCSTR path, LONG offset) {
    if (!path || offset < 0) return kSpiReadError;
    const spi::FileHandle file(
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file || !GetFileSizeEx(file.Get(), &size)) return kSpiReadError;
    // An offset equal to the size is accepted and leaves no bytes; offset 200 in a file of 1000
    // bytes leaves 800.
    if (static_cast<uint64_t>(size.QuadPart) < static_cast<uint64_t>(offset)) return kSpiReadError;
    if (static_cast<uint64_t>(size.QuadPart) > SIZE_MAX) return kSpiNoMemory;
    offset_ = static_cast<uint32_t>(offset);
    length_ = static_cast<size_t>(size.QuadPart) - offset_;
    // An empty file cannot be mapped, and has no bytes to show anyway.
    if (size.QuadPart == 0) return kSpiSuccess;
    const spi::KernelHandle mapping(CreateFileMappingA(file.Get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (!mapping) return kSpiReadError;
    // The view starts at 0 because Windows maps only from multiples of its allocation granularity;
    // the offset is added to the pointer instead. The view stays valid after the file and mapping
    // handles close on return.
    view_.Reset(MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, 0));
    if (!view_) return kSpiNoMemory;
    data_ = static_cast<const uint8_t*>(view_.Get()) + offset_;
    return kSpiSuccess;
}
