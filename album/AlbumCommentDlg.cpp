#include "album/AlbumCommentDlg.h"

#include <utility>

#include "album/core/AlbumHeader.h"
#include "resources/resource.h"

CAlbumCommentDlg::CAlbumCommentDlg(HWND owner, std::string preset)
    : CDialog(IDD_ALBUM_COMMENT, owner), comment(std::move(preset)) {}

// The edit field's limit counts characters where the system keeps Unicode
// text, so a double-byte comment can be typed longer: saving cuts it to bytes.
void CAlbumCommentDlg::DoDataExchange(CDataExchange& exchange) {
    exchange.Text(IDC_ALBUM_COMMENT, comment, kAlbumCommentLimit);
}
