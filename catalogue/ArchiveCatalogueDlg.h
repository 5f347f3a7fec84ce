// CArchiveCatalogueDlg: dialog 168, the members of an archive read through
// the archive plug-ins, as thumbnails or a report table with the sizes, the
// compression rate and method. A member the user opens is written to the
// work file "ALBUM\ArchiveWall" beside the program and that path is sent.
#pragma once

#include <string>

#include "catalogue/CatalogueDlg.h"
#include "image/core/ArchiveList.h"

struct MemberBlock;

class CArchiveCatalogueDlg : public CCatalogueDlg {
public:
    explicit CArchiveCatalogueDlg(CWnd* parent);

    // Opens (or rebuilds) the catalogue of the archive at path.
    bool OpenArchiveCatalogue(const char* path, const CImageLoader& loader, HWND receiver, UINT receiverMessage);

    // The listed members, for the tests.
    const ArchiveList& Members() const { return members_; }
    // "ALBUM\ArchiveWork" and "ALBUM\ArchiveWall" beside the program.
    const std::string& WorkPath() const { return workPath_; }
    const std::string& WallPath() const { return wallPath_; }

protected:
    BOOL OnInitDialog() override;
    bool BuildEntries(BuildTools& tools) override;
    void ClearEntries() override;
    void Activate(int item) override;
    const Column* ReportColumns(int& count) const override;
    int IconIds(int side, int* ids) const override;
    const char* PreparingText() const override;

private:
    // One member's item; false when the build stops (the listing cleared).
    bool AddMember(BuildTools& tools, size_t index, const MemberBlock& member);
    void AddReportRow(size_t index);
    int InsertItem(size_t index, int image);

    ArchiveList members_;
    int slot_ = -1;
    bool memoryMode_ = true;
    std::string workPath_;
    std::string wallPath_;
};
