// Files and folders of a test, inside the test program's own folder.
#pragma once

#include <string>
#include <vector>

// The test program's folder, ending in '\'.
std::string TestFolder();
// A new empty folder under the test program's folder; removed with its files by RemoveTree.
std::string MakeTestFolder(const char* name);
void RemoveTree(const std::string& folder);
void WriteTextFile(const std::string& path, const std::string& content);
std::string ReadTextFile(const std::string& path);
bool FileExists(const std::string& path);
// The names of the files (not folders) in folder, which ends in its separator.
std::vector<std::string> FilesIn(const std::string& folder);
// Runs a program and waits for it; its exit code, or -1 when it could not start.
int RunProgram(const std::string& commandLine);
