// CAlbumCommentDlg: asks for an album's comment, at most 70 bytes of code
// page 932 text; empty for a new album, preset to the old one to change it.
#pragma once

#include <string>

#include "framework/Dialog.h"

class CAlbumCommentDlg : public CDialog {
public:
    CAlbumCommentDlg(HWND owner, std::string preset = std::string());

    // The preset; after OK the text entered, cut before the character that
    // would pass 70 bytes.
    std::string comment;

protected:
    void DoDataExchange(CDataExchange& exchange) override;
};
