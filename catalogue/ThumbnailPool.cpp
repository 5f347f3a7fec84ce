#include "catalogue/ThumbnailPool.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>
#include <system_error>
#include <utility>

#include "base/LittleEndian.h"
#include "image/ImageLoader.h"
#include "image/core/BmpCodec.h"
#include "image/core/Resize.h"

namespace {

// Entries each worker may run ahead of the next Take: enough to keep every
// worker busy while the window adds an item, few enough that "中断" drops
// almost everything and the finished thumbnails stay small.
constexpr size_t kAheadPerWorker = 2;
constexpr int kMaxThumbnailThreads = 8;

// 1, 4 and 8-bit pixels through their colour table; an index past the table is black.
PackedDib ExpandColourTable(const PackedDib& block) {
    const DibHeader& h = block.Header();
    PackedDib out = PackedDib::Make24(h.width, h.height);
    if (!out) return out;
    const uint8_t* table = block.Data() + h.size;
    const uint32_t entries = ColorTableEntries(h);
    const uint32_t bits = h.bitCount;
    const uint32_t mask = (1u << bits) - 1;
    const size_t fromStride = RowStride(h.width, bits);
    const size_t toStride = RowStride(h.width, 24);
    for (int32_t y = 0; y < h.height; ++y) {
        const uint8_t* from = block.Bits() + static_cast<size_t>(y) * fromStride;
        uint8_t* to = out.Bits() + static_cast<size_t>(y) * toStride;
        for (int32_t x = 0; x < h.width; ++x) {
            const size_t bit = static_cast<size_t>(x) * bits;
            const uint32_t index = (from[bit / 8] >> (8 - bits - bit % 8)) & mask;
            if (index < entries) std::memcpy(to + 3 * static_cast<size_t>(x), table + 4 * size_t{index}, 3);
        }
    }
    return out;
}

// Pictures of more than 8 bits (16 and 32 bits, or 24 bits in another
// header) through the BMP reader, which turns every such form into the
// working form: the block is a BMP file without its 14-byte file header.
PackedDib ReadAsBmpFile(const PackedDib& block) {
    const size_t length = kBmpFileHeaderSize + block.Length();
    PackedDib file = PackedDib::Allocate(length);
    if (!file) return file;
    uint8_t* bytes = file.Data();
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLittle32(bytes + 2, static_cast<uint32_t>(length));
    const size_t pixelsAt = static_cast<size_t>(block.Bits() - block.Data()) + kBmpFileHeaderSize;
    PutLittle32(bytes + 10, static_cast<uint32_t>(pixelsAt));
    std::memcpy(bytes + kBmpFileHeaderSize, block.Data(), block.Length());
    PackedDib out;
    if (ReadBmp("", 0, file.Data(), file.Length(), out) < 0 || !out.IsWorkingForm()) return PackedDib();
    return out;
}

// The picture in the working form without a device context, so any thread
// may convert it; empty when it cannot be.
PackedDib ToWorkingForm(PackedDib block) {
    if (block.IsWorkingForm()) return block;
    if (!block.IsWellFormed()) return PackedDib();
    return block.Header().bitCount <= 8 ? ExpandColourTable(block) : ReadAsBmpFile(block);
}

// The 24-bit cell as the screen takes it; empty when the conversion finds no memory.
PixelBuffer CellForDepth(PixelBuffer cell, int side, CellDepth depth) {
    switch (depth) {
    case CellDepth::k16Bit: return CellFor16BitScreen(cell, side);
    case CellDepth::k32Bit: return CellFor32BitScreen(cell, side);
    case CellDepth::k24Bit: break;
    }
    return cell;
}

// A picture larger than the cell shrinks to its placement; false when no memory is left for it.
bool ShrinkToCell(PackedDib& picture, int side, Progress* progress) {
    const ThumbnailPlacement place = PlaceThumbnail(picture.Header().width, picture.Header().height, side);
    return !place.resized || Resize(picture, place.width, place.height, progress);
}

// The thumbnail of what a load gave: working form, shrunk into the cell,
// the cell in the screen's depth. A step before the depth conversion that
// cannot be done gives kLoadNoMemory; a failed depth conversion leaves only
// the cell empty.
EntryThumbnail ThumbnailOfLoaded(int64_t code, PackedDib loaded, int side, CellDepth depth, Progress* progress) {
    EntryThumbnail entry;
    entry.code = code;
    if (code < 0) return entry;
    PackedDib picture = ToWorkingForm(std::move(loaded));
    PixelBuffer cell;
    if (picture && ShrinkToCell(picture, side, progress)) cell = MakeThumbnailCell(picture, side, nullptr);
    if (!cell) {
        entry.code = kLoadNoMemory;
        return entry;
    }
    entry.cell = CellForDepth(std::move(cell), side, depth);
    entry.picture = std::move(picture);
    return entry;
}

}  // namespace

EntryThumbnail MakeEntryThumbnail(const CImageLoader& loader, const char* path, int side, CellDepth depth,
                                  const uint8_t* memory, size_t memoryLength, Progress* resizeProgress) {
    PackedDib loaded;
    const int64_t code = loader.Load(path, loaded, side, memory, memoryLength);
    return ThumbnailOfLoaded(code, std::move(loaded), side, depth, resizeProgress);
}

int DefaultThumbnailThreads() {
    const unsigned cores = std::thread::hardware_concurrency();  // 0 when unknown
    return static_cast<int>(std::clamp(cores, 1u, static_cast<unsigned>(kMaxThumbnailThreads)));
}

// The pool reads with the native readers alone, so it needs none of the
// loader's plug-ins.
CThumbnailPool::CThumbnailPool(const CImageLoader& /*loader*/, int side, CellDepth depth, int threads)
    : side_(side), depth_(depth) {
    const int workers = std::clamp(threads, 0, kMaxThumbnailThreads);
    aheadLimit_ = kAheadPerWorker * static_cast<size_t>(std::max(workers, 1));
    for (int i = 0; i < workers; ++i) {
        try {
            workers_.emplace_back([this] { RunWorker(); });
        } catch (const std::system_error&) {
            break;  // fewer workers; with none, Take makes the thumbnails itself
        }
    }
}

CThumbnailPool::~CThumbnailPool() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        queued_.clear();
        stopping_ = true;
    }
    workAvailable_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void CThumbnailPool::Queue(int ticket, std::string path) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        queued_.push_back(Entry{nextOrder_++, ticket, std::move(path), {}});
    }
    workAvailable_.notify_one();
}

bool CThumbnailPool::Take(int ticket, EntryThumbnail& out, unsigned waitMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    uint64_t order = 0;
    if (!FindStarted(ticket, &order)) {
        const auto entry = FindQueued(ticket);
        if (entry == queued_.end()) return false;
        order = entry->order;
    }
    DropBefore(order);
    if (workers_.empty()) {
        const std::string path = std::move(queued_.front().path);
        queued_.pop_front();
        lock.unlock();
        out = Make(path);
        return true;
    }
    workAvailable_.notify_all();
    const bool ready = entryFinished_.wait_for(lock, std::chrono::milliseconds(waitMs),
                                               [&] { return FindFinished(order) != finished_.end(); });
    if (!ready) return false;
    const auto found = FindFinished(order);
    out = std::move(found->thumbnail);
    finished_.erase(found);
    lock.unlock();
    workAvailable_.notify_one();
    return true;
}

void CThumbnailPool::Cancel() {
    const std::lock_guard<std::mutex> lock(mutex_);
    queued_.clear();
}

// The entry's node moves to running_ and on to finished_ (or away, when the
// window has passed it meanwhile); it is made outside the lock, and only
// this worker touches its path and thumbnail while it runs.
void CThumbnailPool::RunWorker() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        workAvailable_.wait(lock, [this] { return stopping_ || MayStart(); });
        if (stopping_) return;
        running_.splice(running_.end(), queued_, queued_.begin());
        const Entries::iterator entry = std::prev(running_.end());
        lock.unlock();
        entry->thumbnail = Make(entry->path);
        lock.lock();
        if (entry->order < takenBefore_) {
            running_.erase(entry);
            continue;
        }
        finished_.splice(finished_.end(), running_, entry);
        entryFinished_.notify_all();
    }
}

bool CThumbnailPool::MayStart() const {
    return !queued_.empty() && running_.size() + finished_.size() < aheadLimit_;
}

CThumbnailPool::Entries::iterator CThumbnailPool::FindQueued(int ticket) {
    return std::find_if(queued_.begin(), queued_.end(),
                        [ticket](const Entry& entry) { return entry.ticket == ticket; });
}

bool CThumbnailPool::FindStarted(int ticket, uint64_t* order) const {
    for (const Entries* started : {&running_, &finished_}) {
        const auto found = std::find_if(started->begin(), started->end(),
                                        [ticket](const Entry& entry) { return entry.ticket == ticket; });
        if (found == started->end()) continue;
        *order = found->order;
        return true;
    }
    return false;
}

CThumbnailPool::Entries::iterator CThumbnailPool::FindFinished(uint64_t order) {
    return std::find_if(finished_.begin(), finished_.end(),
                        [order](const Entry& entry) { return entry.order == order; });
}

void CThumbnailPool::DropBefore(uint64_t order) {
    takenBefore_ = std::max(takenBefore_, order);
    finished_.remove_if([order](const Entry& entry) { return entry.order < order; });
    while (!queued_.empty() && queued_.front().order < order) queued_.pop_front();
}

// The readers report their failures as codes; what the standard library may
// still throw on the way (std::bad_alloc in a 32-bit process) must not leave
// a worker, where it would end the program: it is the memory code.
EntryThumbnail CThumbnailPool::Make(const std::string& path) const noexcept {
    try {
        PackedDib loaded;
        const int64_t code = CImageLoader::LoadNative(path.c_str(), loaded, side_, nullptr, 0);
        return ThumbnailOfLoaded(code, std::move(loaded), side_, depth_, nullptr);
    } catch (...) {
        EntryThumbnail failed;
        failed.code = kLoadNoMemory;
        return failed;
    }
}
