// Our own Susie plug-ins, loaded as a host loads them and called through
// their exports directly: texts, format tests, pictures as two blocks, the
// progress callback, a ZIP made by Debian's zip listed and extracted, member
// names that other archivers stored in UTF-8, and WebP pictures made by
// Debian's cwebp decoded to dwebp's pixels.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/PackedDib.h"
#include "framework/Handles.h"
#include "plugins/core/PictureDecoders.h"
#include "susie/SusieInterface.h"
#include "tests/win/TestFiles.h"

namespace {

// The PINWALL_ macros have to be string literals, since they are joined with the literals beside
// them at compile time. Strings built from other constants, such as kZip and kWebp, must stay
// below those constants, because initialization within a file follows the order of definition.
const std::string kPluginFolder = PINWALL_PLUGIN_DIR "/";
const std::string kFixtures = PINWALL_PLUGIN_FIXTURES "/";
const std::string kZip = kFixtures + "pictures.zip";
const std::string kPpm = PINWALL_TEST_PICTURES "/libjpeg-turbo/testimages/testorig.ppm";
const std::string kGif = PINWALL_TEST_PICTURES "/libjpeg-turbo/java/doc/resources/titlebar.gif";
const std::string kJpeg = PINWALL_TEST_PICTURES "/libjpeg-turbo/testimages/testorig.jpg";
const std::string kWebpFixtures = PINWALL_FIXTURES "/webp/";
const std::string kWebp = kWebpFixtures + "lossy.webp";

// A handle value no call may leave behind.
const HLOCAL kStale = reinterpret_cast<HLOCAL>(static_cast<uintptr_t>(0x1234));

template <typename Function>
Function Find(HMODULE module, const char* name) {
    // GetProcAddress gives null for a name the module doesn't export, and the casts keep it null,
    // so a missing export can be tested like any pointer. The step through void* avoids compiler
    // warnings about casts between unlike function types.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// One of our plug-ins with the exports of both kinds (those of the other kind are null).
struct Plugin {
    explicit Plugin(const char* file) : module(LoadLibraryA((kPluginFolder + file).c_str())) {}

    // Must stay the first member: members are initialized in the order of declaration, and the
    // pointers below are looked up in this module. They can be called only as long as the module
    // stays loaded, that is, during the life of the Plugin.
    fw::Library module;
    SpiGetPluginInfo getPluginInfo = Find<SpiGetPluginInfo>(module.Get(), "GetPluginInfo");
    SpiIsSupported isSupported = Find<SpiIsSupported>(module.Get(), "IsSupported");
    SpiGetPictureInfo getPictureInfo = Find<SpiGetPictureInfo>(module.Get(), "GetPictureInfo");
    SpiGetPicture getPicture = Find<SpiGetPicture>(module.Get(), "GetPicture");
    SpiGetPicture getPreview = Find<SpiGetPicture>(module.Get(), "GetPreview");
    SpiGetArchiveInfo getArchiveInfo = Find<SpiGetArchiveInfo>(module.Get(), "GetArchiveInfo");
    SpiGetFileInfo getFileInfo = Find<SpiGetFileInfo>(module.Get(), "GetFileInfo");
    SpiGetFile getFile = Find<SpiGetFile>(module.Get(), "GetFile");
};

// The bytes of a block a plug-in handed over; the block is freed. A handle
// the call left as it was is no block.
std::string TakeBlock(HLOCAL handle) {
    // The block has its owner before the lock is taken, and locals are destroyed in reverse order,
    // so the lock goes first and the block after it. The returned string is a copy made before
    // both.
    const fw::LocalMemory block(handle == kStale ? nullptr : handle);
    if (!block) return {};
    const fw::LockedLocal locked(block.Get());
    const char* bytes = static_cast<const char*>(locked.Data());
    // LocalSize may be larger than the size the plug-in asked for, so the string can have extra
    // bytes at its end. That is why callers compare the expected length as a prefix and check the
    // size with a "greater or equal".
    return bytes ? std::string(bytes, LocalSize(block.Get())) : std::string();
}

// A writable copy with its NUL: some plug-ins write into the names they get.
std::vector<char> Writable(const std::string& text) {
    // The + 1 takes in the terminating NUL that c_str() guarantees. An empty text gives a vector
    // of one NUL, so data() still points at a valid empty string.
    return std::vector<char>(text.c_str(), text.c_str() + text.size() + 1);
}

// The first 2000 bytes of a file in a zero-filled 2 KB sample, as a host passes them.
std::vector<char> Sample(const std::string& bytes) {
    std::vector<char> sample(kSpiSampleSize, 0);
    // A file shorter than 2000 bytes is copied whole and leaves zeros after it; the min keeps
    // memcpy from reading past the end of bytes. An empty file gives a sample of zeros only.
    std::memcpy(sample.data(), bytes.data(), std::min<size_t>(bytes.size(), 2000));
    return sample;
}

// IsSupported takes the sample's address in a DWORD, which holds a whole pointer only in a 32-bit
// process. The vector must live until the call is over, since nothing but its address is passed
// on.
DWORD SampleAddress(const std::vector<char>& sample) {
    return static_cast<DWORD>(reinterpret_cast<uintptr_t>(sample.data()));
}

// The calls of the progress callback; it asks to stop at call stopAt.
struct ProgressLog {
    std::vector<std::pair<int, int>> calls;
    // Counted from 0. The default -1 matches no call, so such a log only records.
    int stopAt = -1;

    // The log travels through the callback's LONG parameter as its own address and is turned back
    // by LogProgress. Like SampleAddress this needs 32-bit pointers, and the log must not move or
    // go away during the call.
    LONG Data() { return static_cast<LONG>(reinterpret_cast<intptr_t>(this)); }
    // True if there was at least one call, the first at 0 and the last at its total, with a total
    // that never changes and a count that never falls. Calls (0,9), (5,9), (9,9) pass; (0,9),
    // (5,9), (4,9), (9,9) do not. Repeated counts are allowed.
    bool RanFromZeroToTheEnd() const {
        if (calls.empty() || calls.front().first != 0 || calls.back().first != calls.back().second) return false;
        for (size_t i = 1; i < calls.size(); ++i)
            if (calls[i].first < calls[i - 1].first || calls[i].second != calls[0].second) return false;
        return true;
    }
};

int WINAPI LogProgress(int done, int total, LONG data) {
    ProgressLog& log = *reinterpret_cast<ProgressLog*>(static_cast<intptr_t>(data));
    log.calls.emplace_back(done, total);
    // The call is already recorded, so size() - 1 is its own index: with stopAt 0 the first call
    // returns 1, which asks the plug-in to stop.
    return static_cast<int>(log.calls.size()) - 1 == log.stopAt ? 1 : 0;
}

class OwnPluginsTest : public testing::Test {
protected:
    void SetUp() override { folder_ = MakeTestFolder("OwnPlugins"); }
    // Removes the whole tree, so extracted files and subfolders made by a test go with it.
    void TearDown() override { RemoveTree(folder_); }

    std::string Path(const std::string& name) const { return folder_ + "\\" + name; }
    // A copy of bytes after a prefix of other data, in the test folder.
    std::string WriteAfterPrefix(const std::string& name, const std::string& bytes, size_t prefix) const {
        // With prefix 0 this is a plain write; the tests use it that way for cut, damaged and
        // empty files.
        WriteTextFile(Path(name), std::string(prefix, '#') + bytes);
        return Path(name);
    }

    std::string folder_;
};

// texts[i] is the expected answer to GetPluginInfo number i, and texts[2] also supplies the
// extension for the format test. The order of the entries counts: the format test pairs them by
// index with its own list of files.
const struct {
    const char* file;
    const char* texts[4];
    bool archive;
} kOwnPlugins[] = {
    {"axpwzip.spi", {"00AM", "Pinboard Wall ZIP plug-in 1.0", "*.zip", "ZIP archive"}, true},
    {"ifpwgif.spi", {"00IN", "Pinboard Wall GIF plug-in 1.0", "*.gif", "GIF picture"}, false},
    {"ifpwpnm.spi", {"00IN", "Pinboard Wall PNM plug-in 1.0", "*.pnm;*.pbm;*.pgm;*.ppm", "PNM picture"}, false},
    {"ifpwwebp.spi", {"00IN", "Pinboard Wall WebP plug-in 1.0", "*.webp", "WebP picture"}, false},
};

TEST_F(OwnPluginsTest, ExportTheCallsOfTheirKind) {
    for (const auto& own : kOwnPlugins) {
        SCOPED_TRACE(own.file);
        const Plugin plugin(own.file);
        ASSERT_TRUE(plugin.module);
        EXPECT_TRUE(plugin.getPluginInfo && plugin.isSupported);
        // True only if all three exports are there, so a plug-in that lacks one of its own kind
        // fails the comparison below.
        const bool picture = plugin.getPictureInfo && plugin.getPicture && plugin.getPreview;
        const bool archive = plugin.getArchiveInfo && plugin.getFileInfo && plugin.getFile;
        EXPECT_EQ(picture, !own.archive);
        EXPECT_EQ(archive, own.archive);
    }
}

TEST_F(OwnPluginsTest, TellTheirTextsAlwaysEndedAndCutToTheBuffer) {
    for (const auto& own : kOwnPlugins) {
        SCOPED_TRACE(own.file);
        const Plugin plugin(own.file);
        ASSERT_TRUE(plugin.getPluginInfo);
        for (int number = 0; number < 4; ++number) {
            // Filled with 'x' and not with zeros, so the NUL that ends the text must come from the
            // plug-in. The returned length doesn't count that NUL.
            std::vector<char> buffer(200, 'x');
            const int length = static_cast<int>(std::strlen(own.texts[number]));
            EXPECT_EQ(plugin.getPluginInfo(number, buffer.data(), 200), length);
            EXPECT_STREQ(buffer.data(), own.texts[number]);
        }
        for (int unknown : {4, 5, -1, 1000}) {
            std::vector<char> buffer(200, 'x');
            EXPECT_EQ(plugin.getPluginInfo(unknown, buffer.data(), 200), 0) << unknown;
        }
        char small[4] = "xxx";
        // A buffer of 3 has room for two characters and the NUL, so "Pinboard Wall ..." is cut to
        // "Pi" and the call returns 2, the length written and not the full one.
        EXPECT_EQ(plugin.getPluginInfo(1, small, 3), 2);
        EXPECT_STREQ(small, "Pi");
        EXPECT_EQ(plugin.getPluginInfo(1, small, 0), 0);
        EXPECT_STREQ(small, "Pi") << "no room: nothing written";
    }
}

TEST_F(OwnPluginsTest, AcceptTheirOwnFormatByTheFirstBytesOnly) {
    // In the order of kOwnPlugins, so that file f belongs to plug-in p exactly when f == p. A new
    // plug-in needs its file at the same place here.
    const std::string files[] = {ReadTextFile(kZip), ReadTextFile(kGif), ReadTextFile(kPpm), ReadTextFile(kWebp)};
    for (size_t p = 0; p < std::size(kOwnPlugins); ++p) {
        SCOPED_TRACE(kOwnPlugins[p].file);
        const Plugin plugin(kOwnPlugins[p].file);
        ASSERT_TRUE(plugin.isSupported);
        for (size_t f = 0; f < std::size(files); ++f) {
            const std::vector<char> sample = Sample(files[f]);
            // The name never decides: each file is offered under this plug-in's own extension.
            const std::string filter = kOwnPlugins[p].texts[2];
            // Takes the first pattern without its star. In "*.pnm;*.pbm;..." the semicolon is at
            // 5, so substr(1, 4) gives ".pnm". In "*.zip" find returns npos, and the huge count
            // makes substr run to the end: ".zip".
            std::vector<char> name = Writable("picture" + filter.substr(1, filter.find(';') - 1));
            EXPECT_EQ(plugin.isSupported(name.data(), SampleAddress(sample)) != 0, f == p) << "file " << f;
        }
        const std::vector<char> jpeg = Sample(ReadTextFile(kJpeg));
        std::vector<char> name = Writable("picture.jpg");
        EXPECT_EQ(plugin.isSupported(name.data(), SampleAddress(jpeg)), 0);
        // A zero high word is a file handle: never read.
        EXPECT_EQ(plugin.isSupported(name.data(), 0x1234), 0);
    }
}

// Where GetPicture reads the picture from.
struct Source {
    // An empty path makes Fetch read from memory; offset counts only for a file.
    const char* what;
    std::string path;  // or the memory below
    LONG offset;
    std::string memory;
};

// What one call delivered, copied out of its blocks, which are already freed. For a member
// extracted from an archive info stays empty and rows holds the member's bytes.
struct Delivery {
    int code;
    std::string info;
    std::string rows;
};

// Calls GetPicture for a file or for memory, always with the progress callback, and takes over
// both blocks. Both handles start as kStale, so a plug-in that returns an error without clearing
// them is noticed, as is one that hands over only one of the two blocks.
Delivery Fetch(const Plugin& plugin, const Source& source, ProgressLog* log = nullptr) {
    HLOCAL info = kStale, rows = kStale;
    std::vector<char> path = Writable(source.path);
    std::vector<char> memory(source.memory.begin(), source.memory.end());
    const bool inMemory = source.path.empty();
    ProgressLog unused;
    ProgressLog& progress = log ? *log : unused;
    // The second argument has two meanings: the number of bytes for memory input, the offset of
    // the picture for a file.
    const int code = inMemory ? plugin.getPicture(memory.data(), static_cast<LONG>(memory.size()), kSpiInputMemory,
                                                  &info, &rows, LogProgress, progress.Data())
                              : plugin.getPicture(path.data(), source.offset, kSpiInputFile, &info, &rows,
                                                  LogProgress, progress.Data());
    const bool bothOrNone = (info == nullptr) == (rows == nullptr);
    EXPECT_TRUE(bothOrNone && info != kStale && rows != kStale) << "handles left as they were, or only one";
    return Delivery{code, TakeBlock(info), TakeBlock(rows)};
}

class OwnPluginsPictures : public OwnPluginsTest {
protected:
    // The same picture in three forms that must all decode alike. The file with 1234 foreign bytes
    // in front shows whether the offset is used, since its first bytes are no picture.
    std::vector<Source> Sources(const std::string& file) const {
        const std::string bytes = ReadTextFile(file);
        return {{"file", file, 0, {}},
                {"file after 1234 bytes", WriteAfterPrefix("prefixed", bytes, 1234), 1234, {}},
                {"memory", {}, 0, bytes}};
    }
};

TEST_F(OwnPluginsPictures, PnmGivesThePixmapsOwnPixelsBottomRowFirst) {
    const std::string ppm = ReadTextFile(kPpm);
    std::istringstream header(ppm);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    header >> magic >> width >> height >> maximum;
    ASSERT_EQ(magic, "P6");
    ASSERT_EQ(maximum, 255);
    // One whitespace byte separates the maximum from the pixels in a P6 file. Reading the number
    // stops in front of that byte, so the pixels begin one further on.
    const size_t pixels = static_cast<size_t>(header.tellg()) + 1;

    const Plugin plugin("ifpwpnm.spi");
    ASSERT_TRUE(plugin.getPicture);
    for (const Source& source : Sources(kPpm)) {
        SCOPED_TRACE(source.what);
        const Delivery delivery = Fetch(plugin, source);
        ASSERT_EQ(delivery.code, kSpiSuccess);
        ASSERT_GE(delivery.info.size(), sizeof(DibHeader));
        DibHeader h;
        std::memcpy(&h, delivery.info.data(), sizeof h);
        EXPECT_EQ(h.size, 40u);
        ASSERT_EQ(h.width, width);
        ASSERT_EQ(h.height, height);
        ASSERT_EQ(h.bitCount, 24);
        // Rows of a DIB are padded to a multiple of four bytes: 227 pixels take 681 bytes and are
        // stored in 684.
        const uint32_t stride = RowStride(width, 24);
        ASSERT_GE(delivery.rows.size(), size_t{stride} * height);
        for (int y = 0; y < height; ++y) {
            // The pixmap starts with the top row, the DIB with the bottom one. For a height of
            // 149, y = 0 is found in DIB row 148 and y = 148 in row 0.
            const char* row = delivery.rows.data() + size_t{stride} * (height - 1 - y);
            for (int x = 0; x < width; ++x) {
                const char* rgb = ppm.data() + pixels + (size_t{3} * (size_t(y) * width + x));
                // The pixmap stores red, green, blue and the DIB blue, green, red, so the first
                // and third byte change places.
                ASSERT_TRUE(row[3 * x] == rgb[2] && row[3 * x + 1] == rgb[1] && row[3 * x + 2] == rgb[0])
                    << x << "," << y;
            }
        }
    }
}

TEST_F(OwnPluginsPictures, GifGivesTheDecodersHeaderTableAndRowsInTwoBlocks) {
    const std::string gif = ReadTextFile(kGif);
    PackedDib expected;
    // The decoder is called directly here, and its single packed DIB gives the expected bytes. The
    // test thus checks how the plug-in reads its input and splits the result, not whether the
    // decoder's colours are right.
    ASSERT_EQ(DecodeGif(reinterpret_cast<const uint8_t*>(gif.data()), gif.size(), expected), kSpiSuccess);
    // The distance from the header to the pixels covers the header and the colour table, which
    // together make up the first block.
    const size_t infoSize = static_cast<size_t>(expected.Bits() - expected.Data());
    const std::string expectedInfo(reinterpret_cast<const char*>(expected.Data()), infoSize);
    const std::string expectedRows(reinterpret_cast<const char*>(expected.Bits()), expected.Length() - infoSize);

    const Plugin plugin("ifpwgif.spi");
    ASSERT_TRUE(plugin.getPicture);
    for (const Source& source : Sources(kGif)) {
        SCOPED_TRACE(source.what);
        const Delivery delivery = Fetch(plugin, source);
        ASSERT_EQ(delivery.code, kSpiSuccess);
        EXPECT_EQ(delivery.info.substr(0, infoSize), expectedInfo);
        EXPECT_EQ(delivery.rows.substr(0, expectedRows.size()), expectedRows);
        EXPECT_GE(delivery.rows.size(), expectedRows.size());
    }
}

// dwebp's decode (a PAM: red, green, blue, alpha, top row first) composed over
// white, rounded to the nearest.
std::string DwebpRowsOverWhite(const std::string& pam, int width, int height) {
    // If the marker is missing, find returns npos, and adding 7 wraps around to 6. The check for
    // less than 7 below catches that; a found marker gives at least 7.
    const size_t rasterAt = pam.find("ENDHDR\n") + 7;
    const uint32_t stride = RowStride(width, 24);
    std::string rows(size_t{stride} * height, '\0');
    if (rasterAt < 7 || pam.size() < rasterAt + size_t{4} * width * height) return {};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Four bytes a pixel with no padding between rows, unlike the DIB rows written to.
            const auto* rgba = reinterpret_cast<const uint8_t*>(pam.data() + rasterAt + 4 * (size_t(y) * width + x));
            char* bgr = rows.data() + size_t{stride} * (height - 1 - y) + 3 * x;
            // Adding 127 before dividing by 255 rounds to the nearest. A value of 100 with alpha
            // 128 gives (12800 + 32385 + 127) / 255 = 177; alpha 0 gives 255, pure white, and
            // alpha 255 keeps the value. The index 2 - c turns red, green, blue into blue, green,
            // red.
            for (int c = 0; c < 3; ++c)
                bgr[2 - c] = static_cast<char>((rgba[c] * rgba[3] + 255 * (255 - rgba[3]) + 127) / 255);
        }
    }
    return rows;
}

TEST_F(OwnPluginsPictures, WebpGivesDwebpsPixelsOverWhiteAndItsSize) {
    const Plugin plugin("ifpwwebp.spi");
    ASSERT_TRUE(plugin.getPicture && plugin.getPictureInfo);
    for (const char* name : {"lossy", "lossless", "alpha-lossy"}) {
        SCOPED_TRACE(name);
        const std::string webp = kWebpFixtures + name + ".webp";
        const std::string expectedRows = DwebpRowsOverWhite(ReadTextFile(kWebpFixtures + name + ".pam"), 48, 32);
        // Needed because the rows are compared as a prefix: with an empty expectation, substr(0,
        // 0) would match whatever the plug-in delivered.
        ASSERT_FALSE(expectedRows.empty());
        for (const Source& source : Sources(webp)) {
            SCOPED_TRACE(source.what);
            const Delivery delivery = Fetch(plugin, source);
            ASSERT_EQ(delivery.code, kSpiSuccess);
            ASSERT_GE(delivery.info.size(), sizeof(DibHeader));
            DibHeader h;
            std::memcpy(&h, delivery.info.data(), sizeof h);
            EXPECT_TRUE(h.size == 40 && h.width == 48 && h.height == 32 && h.bitCount == 24);
            EXPECT_EQ(delivery.rows.substr(0, expectedRows.size()), expectedRows);
        }
        std::vector<char> path = Writable(webp);
        SusiePictureInfo info{};
        ASSERT_EQ(plugin.getPictureInfo(path.data(), 0, kSpiInputFile, &info), kSpiSuccess);
        // The braces make a copy. EXPECT_EQ takes its arguments by reference, and a reference must
        // not be bound to a field of a packed structure.
        EXPECT_EQ(int32_t{info.width}, 48);
        EXPECT_EQ(int32_t{info.height}, 32);
        EXPECT_EQ(int16_t{info.colorDepth}, 24);
    }
}

TEST_F(OwnPluginsPictures, TellTheSizeAndDepthAndOfferNoPreview) {
    const Plugin plugin("ifpwpnm.spi");
    ASSERT_TRUE(plugin.getPictureInfo && plugin.getPreview);
    std::vector<char> path = Writable(kPpm);
    SusiePictureInfo info{};
    // Set to a value that isn't null, so the check below proves that the plug-in itself clears the
    // field.
    info.hInfo = kStale;
    ASSERT_EQ(plugin.getPictureInfo(path.data(), 0, kSpiInputFile, &info), kSpiSuccess);
    EXPECT_EQ(int32_t{info.width}, 227);
    EXPECT_EQ(int32_t{info.height}, 149);
    EXPECT_EQ(int16_t{info.colorDepth}, 24);
    EXPECT_TRUE(info.hInfo == nullptr);

    HLOCAL bitmapInfo = kStale, rows = kStale;
    EXPECT_EQ(plugin.getPreview(path.data(), 0, kSpiInputFile, &bitmapInfo, &rows, nullptr, 0),
              kSpiNotImplemented);
    EXPECT_TRUE(bitmapInfo == nullptr && rows == nullptr);
}

TEST_F(OwnPluginsPictures, ReportProgressFromZeroToTheEndAndStopWhenAsked) {
    const Plugin plugin("ifpwgif.spi");
    ASSERT_TRUE(plugin.getPicture);
    const Source source{"memory", {}, 0, ReadTextFile(kGif)};
    ProgressLog log;
    ASSERT_EQ(Fetch(plugin, source, &log).code, kSpiSuccess);
    EXPECT_TRUE(log.RanFromZeroToTheEnd());
    // The first run tells how many calls there are; then one run stops at each of them in turn.
    // Even a stop at the last call, when the count has reached the total, must give kSpiAborted
    // and no blocks.
    for (int stopAt = 0; stopAt < static_cast<int>(log.calls.size()); ++stopAt) {
        ProgressLog stopping;
        stopping.stopAt = stopAt;
        const Delivery delivery = Fetch(plugin, source, &stopping);
        EXPECT_EQ(delivery.code, kSpiAborted) << "stopped at call " << stopAt;
        EXPECT_TRUE(delivery.info.empty() && delivery.rows.empty());
    }
}

TEST_F(OwnPluginsPictures, RefuseBrokenOrForeignInputWithACodeAndNoBlocks) {
    const std::string ppm = ReadTextFile(kPpm), gif = ReadTextFile(kGif), webp = ReadTextFile(kWebp);
    // One pixel wider than the picture size limit: a screen and a frame start,
    // and a whole bitmap.
    const std::string wideGif("GIF89a\x01\x80\x01\0\0\0\0,\0\0\0\0\x01\0\x01\0\0\x02", 24);
    // P4 packs eight pixels into a byte, so a row of 32769 pixels needs 4097 bytes. The data is
    // complete, and only the size is a reason to refuse it.
    const std::string widePbm = "P4 32769 1\n" + std::string(4097, '\x55');
    // The code depends on how far reading gets: no file or an offset beyond its end is a read
    // error, a foreign or empty start an unknown format, a known start with data missing is broken
    // data, and a size over the limit is reported as no memory.
    const struct {
        const char* what;
        const char* plugin;
        Source source;
        unsigned flag;
        int code;
    } cases[] = {
        {"missing file", "ifpwpnm.spi", {"", Path("missing.ppm"), 0, {}}, kSpiInputFile, kSpiReadError},
        {"offset past the end", "ifpwpnm.spi", {"", kPpm, static_cast<LONG>(ppm.size() + 1), {}}, kSpiInputFile,
         kSpiReadError},
        {"cut pixmap", "ifpwpnm.spi", {"", {}, 0, ppm.substr(0, ppm.size() / 2)}, kSpiInputMemory, kSpiBrokenData},
        {"GIF cut in its colour table", "ifpwgif.spi", {"", {}, 0, gif.substr(0, 40)}, kSpiInputMemory,
         kSpiBrokenData},
        {"a JPEG", "ifpwpnm.spi", {"", kJpeg, 0, {}}, kSpiInputFile, kSpiUnknownFormat},
        {"a pixmap", "ifpwgif.spi", {"", {}, 0, ppm}, kSpiInputMemory, kSpiUnknownFormat},
        {"an empty file", "ifpwgif.spi", {"", WriteAfterPrefix("empty.gif", "", 0), 0, {}}, kSpiInputFile,
         kSpiUnknownFormat},
        {"a GIF beyond the size limit", "ifpwgif.spi", {"", {}, 0, wideGif}, kSpiInputMemory, kSpiNoMemory},
        {"a bitmap beyond the size limit", "ifpwpnm.spi", {"", {}, 0, widePbm}, kSpiInputMemory, kSpiNoMemory},
        {"a WebP cut short", "ifpwwebp.spi", {"", {}, 0, webp.substr(0, webp.size() - 1)}, kSpiInputMemory,
         kSpiBrokenData},
        {"a GIF to WebP", "ifpwwebp.spi", {"", kGif, 0, {}}, kSpiInputFile, kSpiUnknownFormat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Plugin plugin(c.plugin);
        ASSERT_TRUE(plugin.getPicture);
        const Delivery delivery = Fetch(plugin, c.source);
        EXPECT_EQ(delivery.code, c.code);
        EXPECT_TRUE(delivery.info.empty() && delivery.rows.empty());
    }

    const Plugin plugin("ifpwpnm.spi");
    std::vector<char> memory(ppm.begin(), ppm.end());
    // The picture in memory is whole in both cases, so only the arguments can be the reason to
    // refuse: first the flag value 2, then a negative length with the ordinary memory flag.
    for (const auto& [flag, length, code] : {std::tuple{2u, LONG(memory.size()), kSpiNotImplemented},
                                             std::tuple{kSpiInputMemory, LONG(-1), kSpiMemoryError}}) {
        HLOCAL info = kStale, rows = kStale;
        EXPECT_EQ(plugin.getPicture(memory.data(), length, flag, &info, &rows, nullptr, 0), code) << flag;
        EXPECT_TRUE(info == nullptr && rows == nullptr);
    }
}

// The fixture archive: what Debian's zip was given, and how it stored it.
const struct {
    // The path keeps its closing backslash, so path and name can simply be joined. The folder's
    // own entry has the path "sub\" and an empty name.
    const char* path;
    const char* name;
    const char* method;  // null: zip chose
} kMembers[] = {
    {"", "testorig.jpg", "Stored"},
    {"sub\\", "", "Stored"},
    {"sub\\", "testorig.ppm", "Deflate"},
    {"sub\\", "titlebar.gif", nullptr},
};

// Finds the original of a listed member among the fixtures: the path "sub\" and the name
// "testorig.ppm" lead to members/sub/testorig.ppm below kFixtures.
std::string MemberFile(const SusieFileInfo& entry) {
    std::string path = kFixtures + "members/" + entry.path + entry.fileName;
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

class OwnPluginsZip : public OwnPluginsTest {
protected:
    // The records of the list, up to the end record and within the block.
    std::vector<SusieFileInfo> List(const std::string& source, LONG len, unsigned flag, int expectedCode = 0) {
        std::vector<char> buffer = flag == kSpiInputMemory ? std::vector<char>(source.begin(), source.end())
                                                           : Writable(source);
        HLOCAL handle = kStale;
        EXPECT_EQ(plugin_.getArchiveInfo(buffer.data(), len, flag, &handle), expectedCode);
        const std::string block = TakeBlock(handle);
        // The block is already freed at this point; only the value of the handle is looked at.
        EXPECT_EQ(handle == nullptr, expectedCode != kSpiSuccess);
        std::vector<SusieFileInfo> records;
        for (size_t at = 0; at + sizeof(SusieFileInfo) <= block.size(); at += sizeof(SusieFileInfo)) {
            SusieFileInfo record;
            // Copied out because the bytes in the string need not be aligned for a record.
            std::memcpy(&record, block.data() + at, sizeof record);
            // An empty method marks the end of the list. The rest of that record must be zero too,
            // and a list that reaches the end of its block without such a record is a failure.
            if (record.method[0] == '\0') {
                EXPECT_EQ(block.substr(at, sizeof record), std::string(sizeof record, '\0')) << "a zero end record";
                return records;
            }
            records.push_back(record);
        }
        if (expectedCode == kSpiSuccess) ADD_FAILURE() << "no end record";
        return records;
    }
    std::vector<SusieFileInfo> ListFile(const std::string& path, LONG offset = 0, int expectedCode = 0) {
        return List(path, offset, kSpiInputFile, expectedCode);
    }
    // GetFile to memory.
    Delivery Extract(const std::string& archive, uint32_t position, ProgressLog* log = nullptr) {
        std::vector<char> path = Writable(archive);
        HLOCAL handle = kStale;
        ProgressLog unused;
        // With memory output the destination parameter carries the address of a handle, dressed up
        // as a string pointer; the plug-in stores the new block there.
        const int code = plugin_.getFile(path.data(), static_cast<LONG>(position), reinterpret_cast<LPSTR>(&handle),
                                         kSpiOutputMemory, LogProgress, (log ? *log : unused).Data());
        EXPECT_NE(handle, kStale);
        EXPECT_EQ(handle == nullptr, code != kSpiSuccess);
        return Delivery{code, {}, TakeBlock(handle)};
    }
    // The destination is a folder, not a file name: the plug-in adds the member's name itself.
    // There is no progress callback here, so the call must also work with null.
    int ExtractToFolder(const std::string& archive, uint32_t position, const std::string& folder) {
        std::vector<char> path = Writable(archive), destination = Writable(folder);
        return plugin_.getFile(path.data(), static_cast<LONG>(position), destination.data(), kSpiOutputFile,
                               nullptr, 0);
    }

    const Plugin plugin_{"axpwzip.spi"};
};

TEST_F(OwnPluginsZip, ListsEveryMemberFromTheFileFromAnOffsetAndFromMemory) {
    ASSERT_TRUE(plugin_.getArchiveInfo);
    const std::string zip = ReadTextFile(kZip);
    const std::vector<SusieFileInfo> fromFile = ListFile(kZip);
    ASSERT_EQ(fromFile.size(), std::size(kMembers));
    for (const auto& member : kMembers) {
        SCOPED_TRACE(std::string(member.path) + member.name);
        const SusieFileInfo* found = nullptr;
        for (const SusieFileInfo& record : fromFile)
            if (std::string(record.path) == member.path && std::string(record.fileName) == member.name) found = &record;
        ASSERT_NE(found, nullptr);
        if (member.method) EXPECT_STREQ(found->method, member.method);
        // The folder's entry has no file to read and must be listed with size 0.
        const size_t size = *member.name ? ReadTextFile(MemberFile(*found)).size() : 0;
        EXPECT_EQ(uint32_t{found->fileSize}, size);
        // Every ZIP member starts with a local header, whose signature is compared here. The
        // position is therefore the offset of that header, not of the member's data.
        EXPECT_EQ(zip.compare(found->position, 4, "PK\3\4"), 0) << "a local header at the position";
    }

    const std::vector<SusieFileInfo> fromMemory = List(zip, static_cast<LONG>(zip.size()), kSpiInputMemory);
    ASSERT_EQ(fromMemory.size(), fromFile.size());
    // Compares whole records byte by byte, so leftovers behind the end of a name would show up as
    // a difference too.
    EXPECT_EQ(std::memcmp(fromMemory.data(), fromFile.data(), fromFile.size() * sizeof(SusieFileInfo)), 0);

    // From an offset the positions still count from the file's start, as GetFile takes them.
    const std::string prefixed = WriteAfterPrefix("prefixed.zip", zip, 777);
    const std::vector<SusieFileInfo> fromOffset = ListFile(prefixed, 777);
    ASSERT_EQ(fromOffset.size(), fromFile.size());
    for (size_t i = 0; i < fromFile.size(); ++i) {
        EXPECT_EQ(uint32_t{fromOffset[i].position}, fromFile[i].position + 777);
        if (fromOffset[i].fileName[0])
            EXPECT_EQ(Extract(prefixed, fromOffset[i].position).rows, ReadTextFile(MemberFile(fromFile[i])));
    }
}

TEST_F(OwnPluginsZip, FindsAMemberByPathAndNameWithOrWithoutCase) {
    ASSERT_TRUE(plugin_.getFileInfo);
    const std::vector<SusieFileInfo> listed = ListFile(kZip);
    std::vector<char> path = Writable(kZip);
    const struct {
        const char* name;
        unsigned flag;
        int code;
    } cases[] = {
        {"sub\\testorig.ppm", 0, kSpiSuccess},
        {"SUB\\TestOrig.PPM", kSpiIgnoreCase, kSpiSuccess},
        {"SUB\\TestOrig.PPM", 0, kSpiBrokenData},
        {"testorig.ppm", kSpiIgnoreCase, kSpiBrokenData},
        {"sub\\testorig.pp", 0, kSpiBrokenData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> name = Writable(c.name);
        SusieFileInfo info{};
        EXPECT_EQ(plugin_.getFileInfo(path.data(), 0, name.data(), c.flag, &info), c.code);
        if (c.code != kSpiSuccess) continue;
        bool same = false;
        // The record must equal a listed one in every byte. Since info starts zeroed, a field the
        // plug-in forgot shows up unless it is zero in the list as well.
        for (const SusieFileInfo& record : listed) same |= std::memcmp(&record, &info, sizeof info) == 0;
        EXPECT_TRUE(same) << "the listed record";
        EXPECT_STREQ(info.fileName, "testorig.ppm");
    }
}

TEST_F(OwnPluginsZip, ExtractsEveryMemberToMemoryAndToAFolderByteForByte) {
    ASSERT_TRUE(plugin_.getFile);
    for (const SusieFileInfo& record : ListFile(kZip)) {
        if (!record.fileName[0]) continue;
        SCOPED_TRACE(record.fileName);
        const std::string expected = ReadTextFile(MemberFile(record));
        ProgressLog log;
        const Delivery delivery = Extract(kZip, record.position, &log);
        ASSERT_EQ(delivery.code, kSpiSuccess);
        EXPECT_EQ(delivery.rows.substr(0, expected.size()), expected);
        EXPECT_GE(delivery.rows.size(), expected.size());
        EXPECT_TRUE(log.RanFromZeroToTheEnd());
        // The total told to the callback is the size of the extracted member, not that of its
        // compressed data.
        EXPECT_EQ(log.calls.back().second, static_cast<int>(expected.size()));

        EXPECT_EQ(ExtractToFolder(kZip, record.position, folder_), kSpiSuccess);
        // The file is looked for directly in the folder: "sub\testorig.ppm" arrives as
        // testorig.ppm, without its own folder.
        EXPECT_EQ(ReadTextFile(Path(record.fileName)), expected);
    }
}

TEST_F(OwnPluginsZip, StopsWhenProgressSaysSoAndHandsNothingOver) {
    for (const SusieFileInfo& record : ListFile(kZip)) {
        if (std::string(record.fileName) != "testorig.ppm") continue;
        ProgressLog all;
        ASSERT_EQ(Extract(kZip, record.position, &all).code, kSpiSuccess);
        for (int stopAt : {0, static_cast<int>(all.calls.size()) - 1}) {
            ProgressLog stopping;
            stopping.stopAt = stopAt;
            const Delivery delivery = Extract(kZip, record.position, &stopping);
            EXPECT_EQ(delivery.code, kSpiAborted) << stopAt;
            EXPECT_TRUE(delivery.rows.empty());
        }
        // Leaves after the one member of interest. Getting past the loop means it was never found,
        // and the FAIL there keeps the test from passing without having checked anything.
        return;
    }
    FAIL() << "testorig.ppm is not listed";
}

TEST_F(OwnPluginsZip, RefusesCutAndDamagedArchivesWithACodeAndNoHandle) {
    const std::string zip = ReadTextFile(kZip);
    const std::vector<SusieFileInfo> listed = ListFile(kZip);
    ASSERT_FALSE(listed.empty());

    // The record that leads to a ZIP's directory stands at the very end, so even one missing byte
    // makes the archive unreadable. Extracting must fail as well, although the position comes from
    // the whole archive.
    for (size_t length : {zip.size() - 1, zip.size() / 2, size_t{10}, size_t{0}}) {
        SCOPED_TRACE(length);
        const std::string cut = WriteAfterPrefix("cut.zip", zip.substr(0, length), 0);
        EXPECT_TRUE(ListFile(cut, 0, kSpiBrokenData).empty());
        EXPECT_EQ(Extract(cut, listed[0].position).code, kSpiBrokenData);
    }
    EXPECT_TRUE(ListFile(Path("missing.zip"), 0, kSpiReadError).empty());

    // A changed byte inside the stored picture: the CRC no longer agrees.
    for (const SusieFileInfo& record : listed) {
        if (std::string(record.fileName) != "testorig.jpg") continue;
        std::string damaged = zip;
        // A local header has 30 fixed bytes, then the name, here 12 bytes, and an optional extra
        // field before the data. Going 100 bytes further, to 142 from the position, lands in the
        // picture. The XOR changes one bit and leaves all lengths as they are.
        damaged[record.position + 30 + std::strlen(record.fileName) + 100] ^= 0x20;
        const std::string path = WriteAfterPrefix("damaged.zip", damaged, 0);
        EXPECT_EQ(ListFile(path).size(), listed.size()) << "the directory is whole";
        EXPECT_EQ(Extract(path, record.position).code, kSpiBrokenData);
        EXPECT_EQ(ExtractToFolder(path, record.position, folder_), kSpiBrokenData);
        // The error is known only after the data has been read, so this checks that no partial or
        // wrong file stays behind.
        EXPECT_FALSE(FileExists(Path(record.fileName)));
        // No file starts between members, and memory input has no agreed meaning.
        EXPECT_EQ(Extract(kZip, record.position + 1).code, kSpiBrokenData);
        std::vector<char> memory(zip.begin(), zip.end());
        HLOCAL handle = kStale;
        EXPECT_EQ(plugin_.getFile(memory.data(), static_cast<LONG>(record.position),
                                  reinterpret_cast<LPSTR>(&handle), kSpiOutputMemory | kSpiInputMemory, nullptr, 0),
                  kSpiNotImplemented);
        EXPECT_EQ(handle, nullptr);
    }
}

TEST_F(OwnPluginsZip, WritesNoFileOutsideTheFolderItWasGiven) {
    // The directory's name "sub/testorig.ppm" becomes "sub/..\torig.ppm".
    std::string zip = ReadTextFile(kZip);
    // The directory follows all members in a ZIP, so the last occurrence is the directory's entry.
    // The local header keeps the old name.
    const size_t name = zip.rfind("sub/testorig.ppm");
    ASSERT_NE(name, std::string::npos);
    // Both names are 16 bytes long, so the stored name length and all offsets in the archive stay
    // right.
    zip.replace(name, 16, "sub/..\\torig.ppm");
    const std::string path = WriteAfterPrefix("escaping.zip", zip, 0);
    // The target lies inside the test folder, so a file written one level up would appear as
    // torig.ppm in folder_, where the check below looks.
    const std::string inner = MakeTestFolder("OwnPlugins\\inner");
    for (const SusieFileInfo& record : ListFile(path)) {
        if (std::string(record.fileName) != "..\\torig.ppm") continue;
        EXPECT_EQ(ExtractToFolder(path, record.position, inner), kSpiBrokenData);
        EXPECT_FALSE(FileExists(Path("torig.ppm")));
        EXPECT_EQ(Extract(path, record.position).code, kSpiSuccess) << "to memory the name does no harm";
        return;
    }
    FAIL() << "the changed name is not listed";
}

// Archives whose names are stored in UTF-8 by today's archivers, or in
// Shift_JIS bytes by Debian's zip (tests/fixtures/zip/make-fixtures.sh): the
// host gets every name in code page 932, with '_' for each character it
// lacks. Each member holds its name as stored, in UTF-8, and a line end.
const std::string kNameFixtures = PINWALL_FIXTURES "/zip/";

struct NamedMember {
    std::string path;
    std::string name;
    std::string content;  // empty for a folder
};

// Characters code page 932 lacks, in UTF-8.
const std::string kEAcute = "\xC3\xA9";
const std::string kGrinningFace = "\xF0\x9F\x98\x80";
const std::string kYenSign = "\xC2\xA5";

// One '_' stands for one character, however many bytes it had: the é of two bytes and the emoji of
// four each give a single one. The u8 literals fit into std::string only as long as they are made
// of char, as before C++20.
const std::vector<NamedMember> kPhotoCafeSmile = {
    {"", "写真.jpg", u8"写真.jpg\n"},
    {"", "caf_.jpg", "caf" + kEAcute + ".jpg\n"},
    {"", "_.jpg", kGrinningFace + ".jpg\n"},
};

// Long in both encodings: 66 characters and ".jpg" are 136 bytes in code page 932, but 202 bytes
// in the UTF-8 form stored in the archive.
std::string LongJapaneseName() {
    std::string name;
    for (int i = 0; i < 66; ++i) name += "写";
    return name + ".jpg";
}

std::string LongJapaneseContent() {
    std::string content;
    for (int i = 0; i < 66; ++i) content += u8"写";
    return content + ".jpg\n";
}

// The order is compared too: 7zip.zip holds the same three members as bsdtar.zip, with the first
// two exchanged. The plain literals are the names the host sees, the u8 ones the contents.
const struct {
    const char* file;
    std::vector<NamedMember> members;  // in the archive's order
} kNamedArchives[] = {
    {"python.zip",
     {kPhotoCafeSmile[0],
      kPhotoCafeSmile[1],
      kPhotoCafeSmile[2],
      {"アルバム\\", "", ""},
      {"アルバム\\", "表紙.jpg", u8"アルバム/表紙.jpg\n"},
      {"", "100_.jpg", "100" + kYenSign + ".jpg\n"}}},
    {"7zip.zip", {kPhotoCafeSmile[1], kPhotoCafeSmile[0], kPhotoCafeSmile[2]}},
    {"bsdtar.zip", kPhotoCafeSmile},
    {"long-utf8.zip", {{"", LongJapaneseName(), LongJapaneseContent()}}},
    {"unicode-path.zip", {{"", "写真.jpg", u8"写真.jpg\n"}, {"", "old.jpg", u8"新.jpg\n"}}},
    {"shift-jis.zip", {{"", "写真.jpg", u8"写真.jpg\n"}, {"", "表.txt", u8"表.txt\n"}}},
};

TEST_F(OwnPluginsZip, ListsNamesStoredInUtf8OrShiftJisInTheSystemCodePage) {
    ASSERT_EQ(GetACP(), 932u) << "the names are compared in code page 932";
    for (const auto& archive : kNamedArchives) {
        SCOPED_TRACE(archive.file);
        const std::string path = kNameFixtures + archive.file;
        ASSERT_TRUE(FileExists(path)) << path << " is missing";
        std::vector<std::pair<std::string, std::string>> listed, expected;
        for (const SusieFileInfo& record : ListFile(path)) listed.emplace_back(record.path, record.fileName);
        for (const NamedMember& member : archive.members) expected.emplace_back(member.path, member.name);
        // Compares paths and names as whole lists, so a missing, extra or misplaced member fails
        // as well.
        EXPECT_EQ(listed, expected);
    }
}

// Found by its converted name, extracted to memory and under that name to a
// folder: a best fit of '¥' would have made the separator '\' there.
TEST_F(OwnPluginsZip, FindsAndExtractsMembersByTheirConvertedNames) {
    for (const auto& archive : kNamedArchives) {
        const std::string path = kNameFixtures + archive.file;
        ASSERT_TRUE(FileExists(path)) << path << " is missing";
        const std::vector<SusieFileInfo> listed = ListFile(path);
        ASSERT_EQ(listed.size(), archive.members.size()) << archive.file;
        for (size_t i = 0; i < listed.size(); ++i) {
            const NamedMember& member = archive.members[i];
            // A folder has no content to extract.
            if (member.name.empty()) continue;
            SCOPED_TRACE(std::string(archive.file) + " " + member.path + member.name);
            std::vector<char> archivePath = Writable(path), name = Writable(member.path + member.name);
            SusieFileInfo info{};
            ASSERT_EQ(plugin_.getFileInfo(archivePath.data(), 0, name.data(), 0, &info), kSpiSuccess);
            // The position must be that of the i-th record, which shows that the name led to this
            // member and not to another one that converts alike.
            EXPECT_EQ(uint32_t{info.position}, listed[i].position);
            EXPECT_EQ(Extract(path, info.position).rows.substr(0, member.content.size()), member.content);
            // Several archives contain 写真.jpg and all extract to the same folder, so the call must
            // also succeed when a file of that name is already there.
            ASSERT_EQ(ExtractToFolder(path, info.position, folder_), kSpiSuccess);
            EXPECT_EQ(ReadTextFile(Path(member.name)), member.content);
        }
    }
}

TEST_F(OwnPluginsZip, KeepsTheStoredBytesOfANameMarkedUtf8ThatIsNot) {
    std::string zip = ReadTextFile(kNameFixtures + "shift-jis.zip");
    ASSERT_FALSE(zip.empty()) << kNameFixtures << "shift-jis.zip is missing";
    // Flag bit 11 on every directory entry: Shift_JIS bytes are no UTF-8.
    int marked = 0;
    // The flags are the two bytes at offset 8 of a directory entry, low byte first, so bit 11 is
    // bit 3 of the byte at 9, which is 0x08. The search goes on 4 bytes later, behind the
    // signature just found.
    for (size_t at = zip.find("PK\1\2"); at != std::string::npos; at = zip.find("PK\1\2", at + 4), ++marked)
        zip[at + 9] = static_cast<char>(zip[at + 9] | 0x08);
    // One entry for each of the two members; another count would mean that the signature was
    // missed or also turned up in other data.
    ASSERT_EQ(marked, 2);
    std::vector<std::string> names;
    for (const SusieFileInfo& record : ListFile(WriteAfterPrefix("marked.zip", zip, 0)))
        names.push_back(record.fileName);
    EXPECT_EQ(names, (std::vector<std::string>{"写真.jpg", "表.txt"}));
}

}  // namespace
