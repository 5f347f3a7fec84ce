// The exports of an archive plug-in ("00AM"): GetPluginInfo, IsSupported,
// GetArchiveInfo, GetFileInfo and GetFile, for any format that can list its
// members and extract one by its position. A plug-in's own file defines
// kThisArchivePlugin and links ArchivePlugin.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "plugins/common/PluginTexts.h"
#include "plugins/common/SpiExports.h"
#include "susie/SusieRecords.h"

// GetFileInfo found no member of that name, or GetFile no file at that position.
constexpr int kSpiNoSuchMember = kSpiBrokenData;

// Told the bytes extracted so far and the member's size; false stops.
using MemberProgress = std::function<bool(uint32_t done, uint32_t total)>;
// Room for the member's size bytes, or null when there is no memory.
using MemberOutput = std::function<uint8_t*(uint32_t size)>;

struct ArchivePluginFormat {
    PluginTexts texts;
    FormatTest isFormat;
    // Every member, with positions counted from data.
    int (*list)(const uint8_t* data, size_t length, std::vector<SusieFileInfo>& members);
    // The file member whose position list gave, into the room output gives.
    int (*extract)(const uint8_t* data, size_t length, uint32_t position, const MemberOutput& output,
                   const MemberProgress& progress);
};

extern const ArchivePluginFormat kThisArchivePlugin;
