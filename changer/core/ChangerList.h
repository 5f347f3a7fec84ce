// The changer's file list without the disk: which folders it draws from, the
// order of a folder's entries, the keys of the list file and the rule that
// stops adding folders once 9999 entries are written.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/FolderListing.h"

namespace changer_list {
constexpr int kMaxFolders = 99;
// No further folder is started once this many entries are written.
constexpr int kEntryLimit = 9999;
}  // namespace changer_list

// A value 0 to 32767 of the process's pseudo-random generator.
using RandomDraw = std::function<int()>;

// "LIST0000", "LIST0001", ... ("LIST10000" past 9999; a negative index names no entry).
std::string ListKey(int index);

// The folders a rebuild reads, in order: the album folder when folderEntry is
// 0 or 2, then for 1 and 2 the chosen folders up to the first empty one (at
// most 99).
std::vector<std::string> ListSources(int folderEntry, const std::string& albumFolder,
                                     const std::vector<std::string>& chosenFolders);

// An index below count (count > 0) from fresh draws: one draw modulo count
// while count fits the generator's range; beyond it two draws make a 30-bit
// value, so every entry of a long list can be reached.
int RandomIndex(int count, const RandomDraw& draw);

// ORDER 0: by name in unsigned byte order (a prefix first); 1: that reversed;
// any other value: 2 x n exchanges of two drawn entries (first i, then j).
void OrderEntries(std::vector<FileEntry>& entries, int order, const RandomDraw& draw);

// Lists one folder's direct entries (files, subfolders, the parent entry);
// nothing for a folder that cannot be listed.
using FolderLister = std::function<std::vector<FileEntry>(const std::string& folder)>;
// Writes each file of the list with its index; false when it could not.
using ListSink = std::function<bool(int index, const FileEntry& file)>;

// Lists the sources in order, each ordered by order, and hands every file on
// with consecutive indexes from 0; a source is started only while fewer than
// 9999 files were handed on. The list ends at the first file the sink could
// not write, so that it never has a gap. Returns the number of files written.
int BuildList(const std::vector<std::string>& sources, int order, const FolderLister& list, const RandomDraw& draw,
              const ListSink& sink);

// A stored entry as a path to open: a relative one ("ALBUM\..." of older
// lists) is taken beside the program, whose folder ends in its separator.
std::string ResolveListEntry(const std::string& entry, const std::string& programFolder);
