// Composition of an album: asks for the comment, paints the background at
// screen size (a colour, or the current wallpaper as the desktop shows it),
// draws every photo panel in its stacking order at its screen place, writes
// the picture as a new album file and installs it as the wallpaper. Every
// failure is shown to the user and leaves the panels as they are; no partial
// album or wallpaper file is left behind.
#pragma once

#include <windows.h>

#include <string>

#include "album/AlbumBackground.h"
#include "album/AlbumStore.h"
#include "album/PhotoSlots.h"

class CDualProgressDlg;

class CAlbumComposer {
public:
    // editor: the layout editor; its device context has the screen's format
    // and it owns the messages and the progress window.
    explicit CAlbumComposer(HWND editor);
    // The same with the albums and the wallpaper file kept by store.
    CAlbumComposer(HWND editor, const AlbumStore& store);
    virtual ~CAlbumComposer() = default;
    CAlbumComposer(const CAlbumComposer&) = delete;
    CAlbumComposer& operator=(const CAlbumComposer&) = delete;

    enum class Result {
        Composed,   // album written and installed as the wallpaper
        Stopped,    // refused (Active Desktop with mode 2) or the comment cancelled
        Failed,     // a step failed; its message was shown
    };
    Result Compose(const PhotoSlots& slots, const AlbumBackground& background);

    // The album file written by the last Compose (empty before one was
    // created); it stays when only the wallpaper install failed.
    const std::string& AlbumPath() const { return albumPath_; }

    // The main bar's top: ten steps for each photo and nineteen others.
    static int BarRange(int photos) { return 10 * photos + 19; }

protected:
    // The comment dialog (149); false when cancelled.
    virtual bool AskComment(std::string& comment);
    // Moves the main bar of the open progress window to position.
    virtual void MoveBar(const CDualProgressDlg& progress, int position);

private:
    class Run;

    HWND editor_;
    AlbumStore store_;
    std::string albumPath_;
};
