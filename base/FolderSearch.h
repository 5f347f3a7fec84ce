// The platform's file search as an interface, so that folder listings and
// plug-in scans are written once and tested with a fake search.
#pragma once

#include <cstdint>
#include <functional>

constexpr uint32_t kUnknownFileSize = 0xFFFFFFFFu;

// One entry as the platform's file search reports it.
struct FoundEntry {
    const char* name;
    bool isFolder;
    uint32_t size;            // kUnknownFileSize when its status cannot be read
};

// The platform's file search: calls visit for every entry matching the search
// path ("folder\pattern") in the platform's order, until visit returns false.
// A folder that cannot be searched reports nothing.
class FolderSearch {
public:
    virtual ~FolderSearch() = default;
    virtual void Search(const char* searchPath, const std::function<bool(const FoundEntry&)>& visit) = 0;
};
