// The catalogue windows one window keeps (Wallpaper Direct, the album layout
// editor), as that window uses them. The modes open and close catalogues
// through this interface; the shell hands them the catalogue mode's maker, so
// no mode includes another mode's windows.
#pragma once

#include <windows.h>

#include <memory>

class CWnd;
class CImageLoader;

enum class CatalogueKind { Folder, Archive };

// The owner's open rules, read from the settings when the owner opens.
struct CatalogueRules {
    bool newWindow = false;    // DirList_NewWindow 1
    bool separateMode = true;  // DirList_SeparateMode 1: a folder and an archive catalogue may be open together
};

class CatalogueWindows {
public:
    virtual ~CatalogueWindows() = default;

    // Opens a catalogue of the kind for path by the rules; false when no
    // window was opened or rebuilt.
    virtual bool OpenCatalogue(const char* path, CatalogueKind kind, const CatalogueRules& rules) = 0;
    // Closes every open window of both kinds (the owner closing).
    virtual void CloseAll() = 0;
    // Brings every open window in front of the owner.
    virtual void RaiseOpen() const = 0;
    // Windows holding a listing, of both kinds.
    virtual int OpenCount() const = 0;
};

// Makes the catalogue windows of owner, which is their parent and receives the
// path the user opens in one of them as receiverMessage; loader is the
// owner's, with its plug-ins. Owner and loader outlive the windows.
using CatalogueMaker = std::unique_ptr<CatalogueWindows> (*)(CWnd& owner, UINT receiverMessage,
                                                             const CImageLoader& loader);

// True only while a catalogue of this thread sends text as its receiver
// message: the owner reads the path behind the message's first parameter
// only then, never for a message posted or sent by another program.
bool IsCataloguePathBeingSent(WPARAM text);

// While it lives, text is the path a catalogue of this thread is sending;
// sends nest.
class CataloguePathSending {
public:
    explicit CataloguePathSending(const char* text);
    ~CataloguePathSending();
    CataloguePathSending(const CataloguePathSending&) = delete;
    CataloguePathSending& operator=(const CataloguePathSending&) = delete;

private:
    const char* outer_;
};
