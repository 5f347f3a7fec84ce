/*
 * Keeps a fixed stock of window objects of both kinds and decides which of them shows a path. The
 * objects are made up front but have no window until OpenCatalogue picks one, and a closed object
 * serves again for a later path. Whether one is free is asked of IsOpen.
 */
#include "catalogue/CatalogueSet.h"

#include "catalogue/ArchiveCatalogueDlg.h"
#include "catalogue/FolderCatalogueDlg.h"
#include "framework/MessageBoxes.h"
#include "resources/Texts.h"

CCatalogueSet::CCatalogueSet(CWnd& owner, UINT receiverMessage, const CImageLoader& loader)
    : owner_(owner), receiverMessage_(receiverMessage), loader_(loader) {
    for (auto& window : folders_) window = std::make_unique<CFolderCatalogueDlg>(&owner_);
    for (auto& window : archives_) window = std::make_unique<CArchiveCatalogueDlg>(&owner_);
}

// Closing here, while the window objects are whole, lets their OnDestroy still reach the derived
// ClearEntries.
CCatalogueSet::~CCatalogueSet() { CloseAll(); }

CFolderCatalogueDlg& CCatalogueSet::FolderWindow(int index) { return *folders_[index]; }
CArchiveCatalogueDlg& CCatalogueSet::ArchiveWindow(int index) { return *archives_[index]; }

int CCatalogueSet::OpenCount() const {
    int count = 0;
    for (const auto& window : folders_) count += window->IsOpen() ? 1 : 0;
    for (const auto& window : archives_) count += window->IsOpen() ? 1 : 0;
    return count;
}

void CCatalogueSet::CloseAll() {
    for (auto& window : folders_) window->Close();
    for (auto& window : archives_) window->Close();
}

void CCatalogueSet::RaiseOpen() const {
    for (const auto& window : folders_)
        if (window->IsOpen()) window->BringToFront();
    for (const auto& window : archives_)
        if (window->IsOpen()) window->BringToFront();
}

bool CCatalogueSet::OpenCatalogue(const char* path, CatalogueKind kind, const CatalogueRules& rules) {
    int index = 0;
    if (rules.newWindow) {
        // Both kinds count together: 6 folders and 4 archives reach the limit, although 4 folder
        // objects are still free.
        if (OpenCount() >= kWindowsPerKind) {
            ShowMessage(owner_.m_hWnd, text::kCatalogueLimit, MessageKind::Warning);
            return false;
        }
        index = FirstClosed(kind);
        if (index < 0) return false;
    } else if (!rules.separateMode) {
        // Window 0 of the other kind goes; its windows 1 to 9, opened in new-window mode, stay.
        if (kind == CatalogueKind::Folder)
            archives_[0]->Close();
        else
            folders_[0]->Close();
    }
    return Open(kind, index, path);
}

// A window that exists without a listing counts as closed too, and OpenFor then rebuilds it in
// place.
int CCatalogueSet::FirstClosed(CatalogueKind kind) const {
    for (int i = 0; i < kWindowsPerKind; ++i) {
        const bool open = kind == CatalogueKind::Folder ? folders_[i]->IsOpen() : archives_[i]->IsOpen();
        if (!open) return i;
    }
    return -1;
}

bool CCatalogueSet::Open(CatalogueKind kind, int index, const char* path) {
    if (kind == CatalogueKind::Folder)
        return folders_[index]->OpenFolderCatalogue(path, loader_, owner_.m_hWnd, receiverMessage_);
    return archives_[index]->OpenArchiveCatalogue(path, loader_, owner_.m_hWnd, receiverMessage_);
}

std::unique_ptr<CatalogueWindows> MakeCatalogueSet(CWnd& owner, UINT receiverMessage, const CImageLoader& loader) {
    return std::make_unique<CCatalogueSet>(owner, receiverMessage, loader);
}
