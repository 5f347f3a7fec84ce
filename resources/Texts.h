// Texts the program shows that are not part of a dialog resource.
#pragma once

namespace text {

constexpr char kAppCaption[] = "Pinboard Wall";
constexpr char kLoadErrorCaption[] = "画像展開エラー";
// More than one picture path on the command line.
constexpr char kMultipleFiles[] = "複数のファイルは同時には開けません。";
// The settings file could not be written (read-only, held open by another program).
constexpr char kSettingsNotStored[] = "設定を保存できませんでした。\nPinWall.ini が書き込めるか確かめてください。";
// The help file "PinWall.chm" beside the program could not be opened.
constexpr char kHelpMissing[] = "ヘルプの起動に失敗しました。\nヘルプファイル(PinWall.chm)が見つかりません。";

}  // namespace text
