// The loader's choice of reader, its codes and its messages, on small picture
// files written in a folder of the test program.
#include "image/ImageLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "image/core/BmpCodec.h"
#include "image/core/ImageKind.h"
#include "image/core/JpegCodec.h"
#include "image/core/PngCodec.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/FailingAllocation.h"
#include "tests/win/TestFiles.h"

namespace {

const std::string kPictures = PINWALL_TEST_PICTURES "/libjpeg-turbo/testimages/";

// 5 x 3 pixels, each of its own colour; rows padded from 15 to 16 bytes.
PackedDib SmallPicture() {
    PackedDib block = PackedDib::Make24(5, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            uint8_t* p = block.Pixel24(x, y);
            p[0] = static_cast<uint8_t>(200 - 30 * x);
            p[1] = static_cast<uint8_t>(60 * y);
            p[2] = static_cast<uint8_t>(40 * x + 10 * y);
        }
    }
    return block;
}

// The 140-byte album header: the magic with its zero, the rest zero too.
std::string AlbumHeader(const char* magic) {
    std::string header(magic, 16);
    header.resize(kAlbumHeaderSize, '\0');
    return header;
}

class ImageLoaderFiles : public testing::Test {
protected:
    void SetUp() override {
        folder_ = MakeTestFolder("ImageLoader");
        const PackedDib picture = SmallPicture();
        ASSERT_TRUE(WriteBmp(Path("small.bmp").c_str(), picture, picture.Length()));
        ASSERT_TRUE(WritePng(Path("small.png").c_str(), picture.Header(), picture.Bits()));
        ASSERT_TRUE(WriteJpeg(picture, Path("small.jpg").c_str(), 90));
        WriteTextFile(Path("album100.pwa"), AlbumHeader("PinboardWall100") + ReadTextFile(Path("small.bmp")));
        WriteTextFile(Path("album101.pwa"), AlbumHeader("PinboardWall101") + ReadTextFile(Path("small.png")));
        WriteTextFile(Path("bare.jpg"), WithoutJfifSegment(ReadTextFile(Path("small.jpg"))));
        WriteTextFile(Path("note.dat"), "これは画像ではありません。\r\n");
        WriteTextFile(Path("broken.bmp"), "BM" + std::string(30, '\x7f'));
        WriteTextFile(Path("broken.png"), "\x89PNG" + std::string(60, '\x01'));
        WriteTextFile(Path("broken.jpg"), ReadTextFile(Path("small.jpg")).substr(0, 20) + std::string(60, '\x01'));
        // Another picture under each name a picture in memory may be given with.
        const PackedDib other = PackedDib::Make24(2, 2);
        ASSERT_TRUE(WriteBmp(Path("other.bmp").c_str(), other, other.Length()));
        ASSERT_TRUE(WritePng(Path("other.png").c_str(), other.Header(), other.Bits()));
        ASSERT_TRUE(WriteJpeg(other, Path("other.jpg").c_str(), 90));
    }
    void TearDown() override { RemoveTree(folder_); }

    std::string Path(const char* name) const { return folder_ + "\\" + name; }

    // The same JPEG with its first segment (the JFIF one, APP0) cut out.
    static std::string WithoutJfifSegment(const std::string& jpeg) {
        EXPECT_EQ(jpeg.substr(6, 4), "JFIF");
        const size_t segment = 2 + (static_cast<uint8_t>(jpeg[4]) << 8 | static_cast<uint8_t>(jpeg[5]));
        return jpeg.substr(0, 2) + jpeg.substr(2 + segment);
    }

    CImageLoader loader_;
    std::string folder_;
};

TEST_F(ImageLoaderFiles, FailuresGiveTheirCodesInOrder) {
    const struct {
        std::string path;
        int64_t code;
    } cases[] = {
        {"", kLoadEmptyName},
        {Path("a.HTML"), kLoadNotPicture},  // refused before opening: it does not exist
        {Path("missing.jpg"), kLoadCannotOpen},
        {Path("note.dat"), kLoadNoPlugin},
        {Path("broken.bmp"), kLoadBmpFailed},
        {Path("broken.png"), kLoadDecodeFailed},
        {Path("broken.jpg"), kLoadNoPlugin},  // a JPEG that does not decode goes on to the plug-ins
    };
    for (const auto& c : cases) {
        PackedDib block = PackedDib::Make24(1, 1);  // let go on failure
        EXPECT_EQ(loader_.Load(c.path.c_str(), block, 0), c.code) << c.path;
        EXPECT_FALSE(block) << c.path;
    }
    PackedDib block;
    EXPECT_EQ(loader_.Load(nullptr, block, 0), kLoadEmptyName);
}

// Every kind reaches its reader, whatever the file's name says: BMPs and PNGs
// give the written pixels, JPEGs the pixels the JPEG reader decodes.
TEST_F(ImageLoaderFiles, EachKindGivesItsPicture) {
    PackedDib written = SmallPicture();
    PackedDib decoded;
    ASSERT_GT(ReadJpeg(decoded, Path("small.jpg").c_str(), 0), 0);
    const int64_t rowsLength = 40 + 3 * 16;
    const int64_t pngLength = rowsLength + 16;  // the PNG reader adds one zero row
    const struct {
        const char* name;
        int64_t length;
        PackedDib& expected;
    } cases[] = {
        {"small.bmp", rowsLength, written},    {"small.png", pngLength, written},    {"small.jpg", rowsLength, decoded},
        {"album100.pwa", rowsLength, written}, {"album101.pwa", pngLength, written}, {"bare.jpg", rowsLength, decoded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PackedDib block;
        ASSERT_EQ(loader_.Load(Path(c.name).c_str(), block, 0), c.length);
        ASSERT_TRUE(block);
        EXPECT_EQ(block.Header().width, 5);
        EXPECT_EQ(block.Header().height, 3);
        ASSERT_EQ(block.Header().bitCount, 24);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_TRUE(std::equal(block.Pixel24(x, y), block.Pixel24(x, y) + 3, c.expected.Pixel24(x, y)))
                    << x << "," << y;
    }
}

// A picture in memory is read from memory by every reader: the path only
// names it, and may name another picture or none.
TEST_F(ImageLoaderFiles, PicturesInMemoryAreReadFromMemory) {
    for (const char* name : {"small.bmp", "album100.pwa", "small.png", "album101.pwa", "small.jpg", "bare.jpg"}) {
        PackedDib fromFile;
        ASSERT_GT(loader_.Load(Path(name).c_str(), fromFile, 0), 0) << name;
        const std::string bytes = ReadTextFile(Path(name));
        const auto* memory = reinterpret_cast<const uint8_t*>(bytes.data());
        for (const char* named : {"missing.bmp", "other.bmp", "other.png", "other.jpg"}) {
            SCOPED_TRACE(std::string(name) + " named " + named);
            PackedDib block;
            ASSERT_EQ(loader_.Load(Path(named).c_str(), block, 0, memory, bytes.size()),
                      static_cast<int64_t>(fromFile.Length()));
            ASSERT_TRUE(block);
            EXPECT_TRUE(std::equal(fromFile.Data(), fromFile.Data() + fromFile.Length(), block.Data()));
        }
    }
}

// The native readers alone: what Load offers to the plug-ins fails with the
// native code even when a plug-in reads it; everything else loads as Load does.
TEST_F(ImageLoaderFiles, LoadNativeLeavesThePluginsOut) {
    ASSERT_GT(loader_.ScanPlugins(PINWALL_PLUGIN_DIR), 0);
    const std::string ppm = kPictures + "testorig.ppm";
    PackedDib block;
    ASSERT_GT(loader_.Load(ppm.c_str(), block, 0), 0);  // our PNM plug-in reads it
    EXPECT_EQ(CImageLoader::LoadNative(ppm.c_str(), block, 0), kLoadNoPlugin);
    EXPECT_FALSE(block);
    PackedDib refused;
    const int64_t jpegCode = ReadJpegUpright(refused, Path("broken.jpg").c_str(), 0);
    ASSERT_LT(jpegCode, 0);
    EXPECT_EQ(CImageLoader::LoadNative(Path("broken.jpg").c_str(), block, 0), jpegCode);

    for (const char* name : {"small.bmp", "small.png", "small.jpg", "bare.jpg", "album100.pwa", "album101.pwa",
                             "broken.bmp", "broken.png", "missing.jpg", "a.HTML"}) {
        SCOPED_TRACE(name);
        PackedDib loaded, native;
        const int64_t code = loader_.Load(Path(name).c_str(), loaded, 0);
        ASSERT_EQ(CImageLoader::LoadNative(Path(name).c_str(), native, 0), code);
        ASSERT_EQ(native.Length(), loaded.Length());
        if (code > 0) EXPECT_TRUE(std::equal(loaded.Data(), loaded.Data() + loaded.Length(), native.Data()));
    }
}

TEST_F(ImageLoaderFiles, JpegTargetSizeReducesTheDecodedPicture) {
    const std::string path = kPictures + "testorig.jpg";
    const std::string bytes = ReadTextFile(path);
    for (bool inMemory : {false, true}) {
        SCOPED_TRACE(inMemory ? "in memory" : "from the file");
        PackedDib block;
        EXPECT_GT(loader_.Load(inMemory ? Path("missing.jpg").c_str() : path.c_str(), block, 56,
                               inMemory ? reinterpret_cast<const uint8_t*>(bytes.data()) : nullptr,
                               inMemory ? bytes.size() : 0),
                  0);
        ASSERT_TRUE(block);
        EXPECT_EQ(block.Header().width, 57);  // 227 at 1/4
        EXPECT_EQ(block.Header().height, 38);
    }
}

// Every JPEG is native, with or without a JFIF segment (cameras write none).
TEST_F(ImageLoaderFiles, ClassifyTellsNativePicturesFromTheRest) {
    const struct {
        std::string path;
        int result;
    } cases[] = {
        {"", kClassifyNotPicture},
        {Path("a.HTML"), kClassifyNotPicture},
        {Path("missing.jpg"), kClassifyNotPicture},
        {Path("note.dat"), kClassifyNotPicture},
        {Path("bare.jpg"), kClassifyNative},
        {Path("small.jpg"), kClassifyNative},
        {Path("small.bmp"), kClassifyNative},
        {Path("small.png"), kClassifyNative},
        {Path("album100.pwa"), kClassifyNative},
        {Path("album101.pwa"), kClassifyNative},
    };
    for (const auto& c : cases) EXPECT_EQ(loader_.Classify(c.path.c_str()), c.result) << c.path;

    for (const char* name : {"small.png", "bare.jpg"}) {
        const std::string bytes = ReadTextFile(Path(name));
        EXPECT_EQ(loader_.Classify(Path("note.dat").c_str(), reinterpret_cast<const uint8_t*>(bytes.data()),
                                   bytes.size()),
                  kClassifyNative)
            << name;
    }
}

TEST(ImageLoaderMessages, EachCodeShowsItsText) {
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {-1, "ＢＭＰファイルの展開に失敗しました。"},
        {-2, "ファイルが開けませんでした。"},
        {-3, "画像情報の取得に失敗しました。"},
        {-4, "画像データの取得に失敗しました。"},
        {-5, "メモリのロックに失敗しました。"},
        {-6, "バッファの確保に失敗しました。"},
        {-7, "対応するSusie32 Plug-inがありません。"},
        {-8, "アーカイブ形式の画像ファイルはサポートしておりません。"},
        {-9, "画像ファイルではありません。"},
        {-10, "アーカイブの解凍に失敗しました。\n(FileEntry)"},
        {-11, "SPIライブラリチェンジに失敗しました。"},
        {-13, "ローカルメモリのロックに失敗しました。\n(FileEntry)"},
        {-15, "アーカイブ解凍用バッファの確保に失敗しました。\n(FileEntry)"},
        {-17, "アーカイブ情報の取得に失敗しました。\n(FileEntry)"},
        {-19, "アーカイブ情報の採取に失敗しました。\n(FileEntry)"},
        {-21, "ファイル名が判別できません。"},
    };
    for (const auto& c : cases) {
        DialogDriver driver;
        driver.ThenClick(IDOK);
        CImageLoader::ShowLoadError(nullptr, c.code);
        ASSERT_EQ(driver.seen().size(), 1u) << c.code;
        EXPECT_EQ(driver.seen()[0].caption, "画像展開エラー") << c.code;
        EXPECT_EQ(driver.seen()[0].text, c.text) << c.code;
        EXPECT_TRUE(driver.seen()[0].topMost) << c.code;
        EXPECT_TRUE(driver.seen()[0].hasIcon) << c.code;
    }
}

TEST(ImageLoaderMessages, NoFailureAndUnknownCodesShowNothing) {
    for (int code : {0, 5, -12, -22}) {
        DialogDriver driver;
        driver.ThenClick(IDOK);  // answers a box shown by mistake
        CImageLoader::ShowLoadError(nullptr, code);
        EXPECT_TRUE(driver.seen().empty()) << code;
        EXPECT_EQ(driver.pendingScripts(), 1u) << code;
    }
}

// A phone held upright stores its photo turned a quarter left with Exif
// orientation 6 (and no JFIF segment); the loader gives it upright, from the
// file, from memory and reduced for a thumbnail. The upright picture has a
// red block at the top left, a green bar down the right and a blue block at
// the bottom left.
TEST(ImageLoaderExif, APhonePhotoLoadsUpright) {
    const std::string path = PINWALL_FIXTURES "/exif/o6.jpg";
    const std::string bytes = ReadTextFile(path);
    ASSERT_GT(bytes.size(), 100u);
    const auto* memory = reinterpret_cast<const uint8_t*>(bytes.data());
    const struct {
        const char* what;
        int target;
        bool fromMemory;
        int width, height;
    } cases[] = {
        {"file", 0, false, 37, 23},
        {"memory", 0, true, 37, 23},
        {"thumbnail", 18, false, 19, 12},
    };
    const CImageLoader loader;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PackedDib block;
        ASSERT_GT(loader.Load(path.c_str(), block, c.target, c.fromMemory ? memory : nullptr,
                              c.fromMemory ? bytes.size() : 0),
                  0);
        ASSERT_EQ(block.Header().width, c.width);
        ASSERT_EQ(block.Header().height, c.height);
        const auto colourAt = [&](double fx, double fy) {  // a point given as fractions of the sides
            const uint8_t* p = block.Pixel24(static_cast<int>(fx * c.width), static_cast<int>(fy * c.height));
            return std::string(p[2] > 160 ? "R" : "") + (p[1] > 160 ? "G" : "") + (p[0] > 160 ? "B" : "");
        };
        EXPECT_EQ(colourAt(0.1, 0.1), "R");
        EXPECT_EQ(colourAt(0.95, 0.5), "G");
        EXPECT_EQ(colourAt(0.1, 0.9), "B");
        EXPECT_EQ(colourAt(0.5, 0.45), "RG");  // the yellow block in the middle
    }
    // Without memory for the turned block the photo still loads, as stored.
    const FailingAllocation refuse(40 + 23 * RowStride(37, 24), 1);
    PackedDib stored;
    EXPECT_EQ(loader.Load(path.c_str(), stored, 0), static_cast<int64_t>(40 + 37 * RowStride(23, 24)));
    EXPECT_TRUE(refuse.Refused());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored.Header().width, 23);
    EXPECT_EQ(stored.Header().height, 37);
}

}  // namespace
