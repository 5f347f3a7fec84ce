#include "album/WallpaperExport.h"

#include <cstdio>

#include "album/core/ExportName.h"
#include "album/JpegQualityDlg.h"
#include "base/ShiftJis.h"
#include "framework/CommonDialogs.h"
#include "framework/Handles.h"
#include "framework/MessageBoxes.h"
#include "framework/WaitCursor.h"
#include "image/core/BmpCodec.h"
#include "image/core/JpegCodec.h"
#include "image/core/PngCodec.h"
#include "image/ImageLoader.h"
#include "resources/Texts.h"
#include "services/SafeFileWrite.h"
#include "services/SettingIO.h"

namespace {

constexpr DWORD kSaveFlags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;

// The process's working directory, put back when the keeper goes (the save
// dialog moves it to the folder it browsed).
class WorkingDirectoryKeeper {
public:
    WorkingDirectoryKeeper() {
        const DWORD length = GetCurrentDirectoryA(sizeof folder_, folder_);
        kept_ = length > 0 && length < sizeof folder_;
    }
    ~WorkingDirectoryKeeper() {
        if (kept_) SetCurrentDirectoryA(folder_);
    }
    WorkingDirectoryKeeper(const WorkingDirectoryKeeper&) = delete;
    WorkingDirectoryKeeper& operator=(const WorkingDirectoryKeeper&) = delete;

private:
    char folder_[MAX_PATH] = {};
    bool kept_ = false;
};

void Warn(HWND owner, const char* text) { ShowMessage(owner, text, MessageKind::Warning); }

const char* FailureText(ExportFormat format) {
    switch (format) {
    case ExportFormat::Bmp: return text::kBmpExportFailed;
    case ExportFormat::Png: return text::kPngExportFailed;
    case ExportFormat::Jpeg: break;
    }
    return text::kJpegExportFailed;
}

bool AskForTarget(HWND owner, const char* albumPath, const char* comment, const CSettingIO& settings,
                  const ExportSaveChooser& chooseTarget, ExportSaveAnswer& answer) {
    const ExportSaveRequest request{text::kExportTitle,
                                    text::kExportFilter,
                                    kSaveFlags,
                                    settings.Read(settings::kSaveFilterIndex),
                                    settings.ReadText(settings::kSaveDefaultPath),
                                    ProposedExportName(comment, albumPath)};
    const WorkingDirectoryKeeper keeper;
    return chooseTarget(owner, request, answer);
}

// The save dialog asked about the name the user typed; when the extension
// rule made another name of an existing file, that one is asked about here.
bool MayReplace(HWND owner, const std::string& chosen, const std::string& target) {
    if (sjis::EqualNoCase(chosen.c_str(), target.c_str())) return true;
    if (GetFileAttributesA(target.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
    char question[MAX_PATH + 64];
    std::snprintf(question, sizeof question, text::kExportOverwrite, target.c_str());
    return AskYesNo(owner, question);
}

// The block's header, colour table and rows, without the spare bytes a reader may keep after them.
size_t PictureLength(const PackedDib& block) {
    const DibHeader& h = block.Header();
    return h.size + size_t{ColorTableEntries(h)} * 4 + size_t{RowStride(h.width, h.bitCount)} * size_t(h.height);
}

// Writes the picture in the format, through a temporary file moved over the target when complete.
bool WritePicture(const std::string& target, ExportFormat format, const PackedDib& block, int quality) {
    SafeFileWrite out(target.c_str());
    if (!out.File()) return false;
    bool written = false;
    switch (format) {
    case ExportFormat::Bmp: written = WriteBmp(nullptr, block, PictureLength(block), out.File()); break;
    case ExportFormat::Png: written = WritePng(nullptr, block.Header(), block.Bits(), out.File()); break;
    case ExportFormat::Jpeg: written = WriteJpeg(block, nullptr, quality, out.File()); break;
    }
    return written && out.Commit();
}

// The quality for a JPEG export, asked with the stored one as the preset and
// stored again; false when the user cancelled.
bool AskJpegQuality(HWND owner, const CSettingIO& settings, int& quality) {
    CJpegQualityDlg dialog(owner, settings.Read(settings::kJpegQuality));
    if (dialog.DoModal() != IDOK) return false;
    quality = dialog.quality;
    // The next export's preset only: a failed write is not worth a message.
    settings.Write(settings::kJpegQuality, quality);
    return true;
}

bool ConvertForScreen(HWND owner, const CImageLoader& loader, PackedDib& block) {
    const fw::WindowDc screen(nullptr);
    if (screen && loader.ConvertPackedTo24(owner, screen.Get(), block)) return true;
    Warn(owner, text::kBitConversionFailed);
    return false;
}

}  // namespace

bool RunSaveFileDialog(HWND owner, const ExportSaveRequest& request, ExportSaveAnswer& answer) {
    CFileDialog dialog(false, nullptr, request.fileName.c_str(), request.flags, request.filter, owner);
    dialog.SetTitle(request.title);
    dialog.SetInitialFolder(request.initialFolder.c_str());
    dialog.SetFilterIndex(static_cast<DWORD>(request.filterIndex));
    if (dialog.DoModal() != IDOK) return false;
    answer.path = dialog.GetPathName();
    answer.filterIndex = static_cast<int>(dialog.GetFilterIndex());
    return true;
}

void ExportAlbumPicture(HWND owner, const char* albumPath, const char* comment, const CImageLoader& loader,
                        const ExportSaveChooser& chooseTarget) {
    if (!albumPath || !*albumPath) return;
    const CSettingIO settings;
    ExportSaveAnswer answer;
    if (!AskForTarget(owner, albumPath, comment, settings, chooseTarget, answer)) return;

    // The next export's presets only: a failed write is not worth a message.
    settings.Write(settings::kSaveDefaultPath, ExportFolder(answer.path.c_str()));
    settings.Write(settings::kSaveFilterIndex, answer.filterIndex);
    const ExportFormat format = ExportFormatOfFilter(answer.filterIndex);
    std::string target;
    if (!ExportTargetPath(answer.path.c_str(), format, target)) {
        Warn(owner, FailureText(format));
        return;
    }
    if (!MayReplace(owner, answer.path, target)) return;

    PackedDib block;
    const int64_t loaded = loader.Load(albumPath, block, 0);
    if (loaded < 0) {
        CImageLoader::ShowLoadError(owner, loaded);
        return;
    }
    int quality = 0;
    if (format == ExportFormat::Jpeg && !AskJpegQuality(owner, settings, quality)) return;

    const CWaitCursor wait;
    if (format != ExportFormat::Bmp && !ConvertForScreen(owner, loader, block)) return;
    if (!WritePicture(target, format, block, quality)) Warn(owner, FailureText(format));
}
