// Export of an album's picture as an ordinary BMP, PNG or JPEG file the user
// chooses in a save dialog; JPEG asks for its quality too. Failures are shown
// to the user and leave any file already at the chosen path as it was.
#pragma once
#include "services/core/SettingsSchema.h"

#include <windows.h>

#include <functional>
#include <string>

class CImageLoader;

// What the export's save dialog is opened with.
struct ExportSaveRequest {
    const char* title;
    const char* filter;         // "Name|*.a|...||"
    DWORD flags;                // OFN_ flags
    int filterIndex;            // 1 for the first filter
    std::string initialFolder;  // may be empty
    std::string fileName;       // the proposed name
};

// What the save dialog answered on OK.
struct ExportSaveAnswer {
    std::string path;
    int filterIndex = 1;
};

// Runs a save dialog: true with the answer when the user chose a file.
using ExportSaveChooser = std::function<bool(HWND owner, const ExportSaveRequest&, ExportSaveAnswer&)>;

// The system's save dialog.
bool RunSaveFileDialog(HWND owner, const ExportSaveRequest& request, ExportSaveAnswer& answer);

// Saves the picture of the album at albumPath (nothing happens without one)
// under a name the user chooses in chooseTarget, proposed from the comment;
// the chosen folder and format are remembered for the next export even when
// the export then fails. The file is written through a temporary file beside
// it, so a failure neither leaves a partial file nor harms the file it was to
// replace.
void ExportAlbumPicture(HWND owner, const char* albumPath, const char* comment, const CImageLoader& loader,
                        const ExportSaveChooser& chooseTarget = RunSaveFileDialog);
