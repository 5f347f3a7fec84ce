/*
 * Gives the tests their scratch folders, whole-file reads and writes, file listings and a way to
 * run a child program. A test calls MakeTestFolder when it starts and passes the returned path,
 * which has no trailing separator, to RemoveTree when it ends. RemoveTree also runs inside
 * MakeTestFolder, so leftovers of an interrupted run are cleared first.
 */
#include "tests/win/TestFiles.h"

#include <windows.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "framework/Handles.h"
#include "framework/Win32FolderSearch.h"
#include "services/ProgramFolder.h"

std::string TestFolder() { return ProgramFolder(); }

std::string MakeTestFolder(const char* name) {
    const std::string folder = TestFolder() + name;
    RemoveTree(folder);
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

void RemoveTree(const std::string& folder) {
    // The whole listing first: the folder is not changed while it is searched.
    struct Entry {
        std::string path;
        bool isFolder;
    };
    std::vector<Entry> entries;
    Win32FolderSearch search;
    search.Search((folder + "\\*").c_str(), [&](const FoundEntry& found) {
        const std::string name = found.name;
        // Following ".." would climb into the parent folder and delete its contents, so both
        // special entries are left out.
        if (name != "." && name != "..") entries.push_back({folder + "\\" + name, found.isFolder});
        return true;
    });
    for (const Entry& entry : entries) {
        if (entry.isFolder)
            RemoveTree(entry.path);
        else
            DeleteFileA(entry.path.c_str());
    }
    // Windows removes only empty folders, so this comes after the entries.
    RemoveDirectoryA(folder.c_str());
}

void WriteTextFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

int RunProgram(const std::string& commandLine) {
    // CreateProcessA takes a writable buffer, so the text is copied and given its own terminator.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA startup{sizeof startup};
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return -1;
    const fw::KernelHandle thread(started.hThread);
    const fw::KernelHandle process(started.hProcess);
    DWORD code = 0;
    // A failed wait or exit code query gives -1 as well, the same value as a failed start.
    if (WaitForSingleObject(process.Get(), INFINITE) != WAIT_OBJECT_0 || !GetExitCodeProcess(process.Get(), &code))
        return -1;
    return static_cast<int>(code);
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    Win32FolderSearch search;
    search.Search((folder + "*").c_str(), [&](const FoundEntry& found) {
        if (!found.isFolder) names.push_back(found.name);
        return true;
    });
    return names;
}
