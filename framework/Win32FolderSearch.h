// The Windows file search behind the folder listings.
#pragma once

#include "base/FolderSearch.h"

class Win32FolderSearch : public FolderSearch {
public:
    void Search(const char* searchPath, const std::function<bool(const FoundEntry&)>& visit) override;
};
