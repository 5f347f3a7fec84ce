// One step of the whole-program walk per mode: opens the mode from the tray
// menu, does its main job once, closes it and checks that it left no window.
// Each step reports through gtest assertions.
#pragma once

#include "tests/walk/WalkedProgram.h"

namespace walk {

// The pictures the walk works with, made by the test in the program folder.
struct WalkPictures {
    std::vector<std::string> photos;  // three JPEG photos
    std::string png;                  // one PNG picture
};

void CreateAlbumFromThreePhotos(WalkedProgram& program, const WalkPictures& pictures);
void ApplyAlbumFromList(WalkedProgram& program);
void ShowPngByWallpaperDirect(WalkedProgram& program, const WalkPictures& pictures);
void BakeCalendar(WalkedProgram& program);
void ChangeWallpaperByChanger(WalkedProgram& program, const WalkPictures& pictures);
void TestIconColours(WalkedProgram& program);
void ConfirmSettingsSheet(WalkedProgram& program);

}  // namespace walk
