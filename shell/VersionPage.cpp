/*
 * Fills the version page with the program's own file version and those of the linked libraries,
 * and opens the stored home page address when its button is clicked. ProgramFileVersion reads the
 * version resource through functions looked up in version.dll at run time; any step that fails
 * gives an empty string, and the page still opens.
 */
#include "shell/VersionPage.h"

#include <shellapi.h>

#include <cstdio>
#include <vector>

#include "framework/MessageBoxes.h"
#include "framework/SystemLibrary.h"
#include "resources/resource.h"
#include "resources/Texts.h"
#include "services/ProgramFolder.h"
#include "shell/core/LibraryVersions.h"

namespace {

// ShellExecute succeeded when its result is at least this.
constexpr INT_PTR kFirstShellSuccess = 32;

}  // namespace

std::string ProgramFileVersion() {
    const char* path = ProgramPath();
    if (path[0] == '\0') return {};
    fw::SystemLibrary versions("version.dll");
    // decltype takes the signature from the Windows header without calling the function, so the
    // program needs no link-time import of it.
    const auto blockSize = versions.Find<decltype(GetFileVersionInfoSizeA)>("GetFileVersionInfoSizeA");
    const auto readBlock = versions.Find<decltype(GetFileVersionInfoA)>("GetFileVersionInfoA");
    const auto query = versions.Find<decltype(VerQueryValueA)>("VerQueryValueA");
    if (!blockSize || !readBlock || !query) return {};
    DWORD ignored = 0;
    const DWORD size = blockSize(path, &ignored);
    if (size == 0) return {};
    std::vector<char> block(size);
    if (!readBlock(path, 0, size, block.data())) return {};
    VS_FIXEDFILEINFO* info = nullptr;
    UINT infoSize = 0;
    // The root block "\\" holds the fixed file information. info points into block, so it is valid
    // only as long as block is.
    if (!query(block.data(), "\\", reinterpret_cast<void**>(&info), &infoSize) || infoSize < sizeof *info)
        return {};
    char text[48];
    std::snprintf(text, sizeof text, "%lu.%lu.%lu.%lu", static_cast<unsigned long>(HIWORD(info->dwFileVersionMS)),
                  static_cast<unsigned long>(LOWORD(info->dwFileVersionMS)),
                  static_cast<unsigned long>(HIWORD(info->dwFileVersionLS)),
                  static_cast<unsigned long>(LOWORD(info->dwFileVersionLS)));
    return text;
}

CVersionPage::CVersionPage() : CPropertyPage(IDD_SETTINGS_VERSION) {}

BOOL CVersionPage::OnInitDialog() {
    char line[128];
    // snprintf cuts a longer text to the buffer and still ends it with a zero. The temporary
    // version string lives until the call is over.
    std::snprintf(line, sizeof line, text::kVersionProgramFormat, ProgramFileVersion().c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_VERSION_PROGRAM, line);
    char libraries[224];
    std::snprintf(libraries, sizeof libraries, text::kVersionLibrariesFormat, JpegLibraryVersion().c_str(),
                  PngLibraryVersion().c_str(), ZlibVersion().c_str(), WebpLibraryVersion().c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_VERSION_LIBRARIES, libraries);
    return CPropertyPage::OnInitDialog();
}

void CVersionPage::OpenHomePage() {
    const std::string address =
        settings_.ReadText(settings::kHomePage);
    const auto result =
        reinterpret_cast<INT_PTR>(ShellExecuteA(m_hWnd, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result < kFirstShellSuccess) ShowMessage(m_hWnd, text::kHomePageFailed, MessageKind::Warning);
}

bool CVersionPage::OnCommand(UINT id, UINT code, HWND control) {
    // Other notifications from the button go on to the base class, so only a click opens the page.
    if (id == IDC_VERSION_HOME_PAGE && code == BN_CLICKED) {
        OpenHomePage();
        return true;
    }
    return CPropertyPage::OnCommand(id, code, control);
}
