/*
 * Reads a picture from a file or from memory, with the built-in readers first and the plug-ins
 * second. Load and LoadNative share ReadNatively, which picks a reader by the first bytes and also
 * says whether a plug-in may still try; only Load acts on that. Classify makes the same choice
 * without decoding. ConvertPackedTo24 works on a block already loaded, redrawing it through a
 * canvas.
 */
#include "image/ImageLoader.h"

#include <optional>
#include <utility>

#include "framework/DrawDib.h"
#include "framework/MessageBoxes.h"
#include "image/VirtualCanvas.h"
#include "image/VirtualDib.h"
#include "image/core/BmpCodec.h"
#include "image/core/ImageKind.h"
#include "image/core/JpegCodec.h"
#include "image/core/PngCodec.h"
#include "resources/Texts.h"

namespace {

struct LoadErrorText {
    int64_t code;
    const char* text;
};

// The order carries no meaning: ShowLoadError compares the codes one by one and stops at the first
// match.
constexpr LoadErrorText kLoadErrorTexts[] = {
    {kLoadBmpFailed, "ＢＭＰファイルの展開に失敗しました。"},
    {kLoadCannotOpen, "ファイルが開けませんでした。"},
    {kLoadDecodeFailed, "画像情報の取得に失敗しました。"},
    {kLoadPluginPictureFailed, "画像データの取得に失敗しました。"},
    {kLoadPluginLockFailed, "メモリのロックに失敗しました。"},
    {kLoadNoMemory, "バッファの確保に失敗しました。"},
    {kLoadNoPlugin, "対応するSusie32 Plug-inがありません。"},
    {kLoadArchive, "アーカイブ形式の画像ファイルはサポートしておりません。"},
    {kLoadNotPicture, "画像ファイルではありません。"},
    {kLoadExtractFailed, "アーカイブの解凍に失敗しました。\n(FileEntry)"},
    {kLoadRebindFailed, "SPIライブラリチェンジに失敗しました。"},
    {kLoadArchiveLockFailed, "ローカルメモリのロックに失敗しました。\n(FileEntry)"},
    {kLoadExtractNoMemory, "アーカイブ解凍用バッファの確保に失敗しました。\n(FileEntry)"},
    {kLoadEntryInfoFailed, "アーカイブ情報の取得に失敗しました。\n(FileEntry)"},
    {kLoadListingFailed, "アーカイブ情報の採取に失敗しました。\n(FileEntry)"},
    {kLoadEmptyName, "ファイル名が判別できません。"},
};

// The first bytes of the picture in memory, or of the file.
bool TakeHeaderSample(const char* path, const uint8_t* memory, size_t memoryLength, HeaderSample& sample) {
    // Memory wins over the path: the file is not opened, and sampling cannot fail.
    if (memory) {
        TakeSample(memory, memoryLength, sample);
        return true;
    }
    return ReadSample(path, sample);
}

// The native readers' result, and whether a plug-in may still read the picture.
struct NativeRead {
    // The block length after a successful read, otherwise a load code.
    int64_t code;
    bool offerToPlugins;
};

NativeRead ReadNatively(const char* path, PackedDib& out, int targetSize, const uint8_t* memory, size_t memoryLength,
                        HeaderSample& sample) {
    // Emptied first, so the early returns below leave no earlier picture behind.
    out = PackedDib();
    if (!path || !*path) return {kLoadEmptyName, false};
    // Decided by the path before any file is opened.
    if (IsNeverPicture(path)) return {kLoadNotPicture, false};
    if (!TakeHeaderSample(path, memory, memoryLength, sample)) return {kLoadCannotOpen, false};
    switch (KindOf(sample)) {
    // In an album file the picture starts kAlbumHeaderSize bytes in, so the reader gets that
    // offset; plain files start at 0. A BMP or PNG that fails to decode is final and is not
    // offered to the plug-ins.
    case ImageKind::AlbumBmp: return {ReadBmp(path, kAlbumHeaderSize, memory, memoryLength, out), false};
    case ImageKind::AlbumPng: return {ReadPng(path, kAlbumHeaderSize, memory, memoryLength, out), false};
    case ImageKind::Bmp: return {ReadBmp(path, 0, memory, memoryLength, out), false};
    case ImageKind::Png: return {ReadPng(path, 0, memory, memoryLength, out), false};
    case ImageKind::Jpeg: {
        // A JPEG the library cannot decode may still be read by a plug-in.
        const int64_t length = ReadJpegUpright(out, path, targetSize, memory, memoryLength);
        return {length, length < 0};
    }
    case ImageKind::Unknown: break;  // the JPEG library refuses a stream without its start marker
    }
    return {kLoadNoPlugin, true};
}

}  // namespace

int64_t CImageLoader::Load(const char* path, PackedDib& out, int targetSize, const uint8_t* memory,
                           size_t memoryLength) const {
    HeaderSample sample;
    const NativeRead native = ReadNatively(path, out, targetSize, memory, memoryLength, sample);
    // Past this line sample is filled, because ReadNatively offers a picture to the plug-ins only
    // after sampling it; FindPlugin relies on that.
    if (!native.offerToPlugins) return native.code;
    const std::optional<FoundPlugin> found = FindPlugin(path, sample, false);
    // Replaces the JPEG reader's own code: a broken JPEG that no plug-in accepts ends as
    // kLoadNoPlugin here, while LoadNative returns the reader's code.
    if (!found) return kLoadNoPlugin;
    if (slots_[found->slot].archive) return kLoadArchive;
    return FetchPicture(found->entryPoints, path, memory, memoryLength, out);
}

int64_t CImageLoader::LoadNative(const char* path, PackedDib& out, int targetSize, const uint8_t* memory,
                                 size_t memoryLength) {
    HeaderSample sample;
    return ReadNatively(path, out, targetSize, memory, memoryLength, sample).code;
}

int CImageLoader::Classify(const char* path, const uint8_t* memory, size_t memoryLength) const {
    if (!path || !*path || IsNeverPicture(path)) return kClassifyNotPicture;
    HeaderSample sample;
    if (!TakeHeaderSample(path, memory, memoryLength, sample)) return kClassifyNotPicture;
    // Judged by the first bytes alone, so a damaged PNG still counts as native.
    if (KindOf(sample) != ImageKind::Unknown) return kClassifyNative;
    const std::optional<FoundPlugin> found = FindPlugin(path, sample, false);
    if (!found) return kClassifyNotPicture;
    // Slots start at 0 and the other results are negative, so the two cannot be confused.
    return slots_[found->slot].archive ? kClassifyArchive : found->slot;
}

void CImageLoader::ShowLoadError(HWND owner, int64_t code) {
    for (const LoadErrorText& entry : kLoadErrorTexts) {
        if (entry.code == code) {
            ShowMessage(owner, entry.text, MessageKind::Warning, text::kLoadErrorCaption);
            return;
        }
    }
}

bool CImageLoader::ConvertPackedTo24(HWND owner, HDC reference, PackedDib& block) const {
    // A block whose sizes disagree with its length would be drawn from outside it.
    if (!block.IsWellFormed()) return false;
    const DibHeader& h = block.Header();
    CVirtualCanvas canvas;
    if (!canvas.OpenOn(reference, owner, h.width, h.height)) return false;
    const fw::DrawDibHandle drawer(fw::OpenDrawDib());
    if (!drawer || !DrawBlock(drawer.Get(), canvas.Dc(), block, {0, 0, h.width, h.height}, 0, 0, h.width, h.height))
        return false;
    PackedDib converted = canvas.Snapshot();
    if (!converted) return false;
    // Replaced only after every step has succeeded. h may refer into the old block, so it must not
    // be read after this move.
    block = std::move(converted);
    return true;
}
