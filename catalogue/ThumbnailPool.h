// The thumbnails of a catalogue's natively read pictures (JPEG, PNG, BMP,
// albums), decoded on a small pool of worker threads while the window adds
// its items in entry order. Susie plug-ins are not thread-safe: entries they
// read stay with the window's own thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/PackedDib.h"
#include "catalogue/core/Thumbnail.h"
#include "image/core/Progress.h"

class CImageLoader;

// The screen depths that get thumbnails; 8- and 4-bit screens get none.
enum class CellDepth { k16Bit, k24Bit, k32Bit };

// What one entry came to.
struct EntryThumbnail {
    int64_t code = 0;   // Load's result: the block length, or a load code
    PackedDib picture;  // as placed in the cell (working form), for the progress window's preview
    PixelBuffer cell;   // the S x S cell in the screen's depth; empty when code < 0 or no buffer was had
};

// Loads the picture (JPEG reduced towards side; from memory when given),
// turns it into the working form without a device context (colour tables
// expanded, 16 and 32 bits through the BMP reader's masks), shrinks it into
// its cell and converts the cell for the screen. A picture that cannot be
// brought into the working form or its cell (no memory) gives kLoadNoMemory;
// a failed depth conversion keeps the code and the picture, the cell empty.
// resizeProgress, when given, follows the shrinking.
EntryThumbnail MakeEntryThumbnail(const CImageLoader& loader, const char* path, int side, CellDepth depth,
                                  const uint8_t* memory = nullptr, size_t memoryLength = 0,
                                  Progress* resizeProgress = nullptr);

// Worker threads for this machine: one per core, at least 1 and at most 8.
// Each worker may hold a full-size PNG or BMP while decoding it: more than 8
// would crowd the 32-bit address space for little gain, as the JPEG entries
// spend their time in the decoder and the window adds items on its own thread.
int DefaultThumbnailThreads();

class CThumbnailPool {
public:
    // threads 0: no worker; every Take makes its thumbnail on the calling
    // thread. More than 8 count as 8; a worker the system cannot start is
    // left out (with none started, as with 0).
    CThumbnailPool(const CImageLoader& loader, int side, CellDepth depth, int threads);
    // Drops what is queued and waits only for the entries running.
    ~CThumbnailPool();
    CThumbnailPool(const CThumbnailPool&) = delete;
    CThumbnailPool& operator=(const CThumbnailPool&) = delete;

    // Queues a file (tickets unique); tickets are taken in the order they were
    // queued. Workers run only a few entries ahead of the next Take. The pool
    // reads with the native readers alone, the header first: a failed code
    // may still be a picture a plug-in reads, on the window's own thread.
    void Queue(int ticket, std::string path);
    // The ticket's result once it is ready: false when it is not after waitMs
    // (the caller pumps its messages and asks again), and at once for a
    // ticket that is not queued (never, or dropped by Cancel). Taking a
    // ticket drops the entries queued before it that were not taken.
    bool Take(int ticket, EntryThumbnail& out, unsigned waitMs);
    // Drops what is queued and not started ("中断").
    void Cancel();

private:
    // One queued entry (order counts the Queue calls) and, once made, its
    // thumbnail. Queue makes its node, which then only moves from list to
    // list: a worker allocates nothing to keep its books.
    struct Entry {
        uint64_t order;
        int ticket;
        std::string path;
        EntryThumbnail thumbnail;
    };
    using Entries = std::list<Entry>;

    void RunWorker();
    // True when a worker may start the next entry: one is queued and fewer
    // than the allowed entries are running or waiting to be taken.
    bool MayStart() const;
    // The ticket's entry among those not started, or the end.
    Entries::iterator FindQueued(int ticket);
    // Whether the ticket is running or finished; its order in *order.
    bool FindStarted(int ticket, uint64_t* order) const;
    // The finished entry of the order, or the end.
    Entries::iterator FindFinished(uint64_t order);
    // Forgets every entry queued before order: the caller has passed them.
    void DropBefore(uint64_t order);
    // The thumbnail of one path; whatever it throws gives kLoadNoMemory.
    EntryThumbnail Make(const std::string& path) const noexcept;

    int side_;
    CellDepth depth_;
    size_t aheadLimit_;
    std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable entryFinished_;
    Entries queued_;
    Entries running_;
    Entries finished_;
    uint64_t nextOrder_ = 0;
    uint64_t takenBefore_ = 0;  // entries queued before this order are dropped when they finish
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};
