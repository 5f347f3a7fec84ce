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
// After the changer's file list was rebuilt: the headline and one of the two outcomes.
constexpr char kChangerListRebuilt[] = "【ファイルリスト再構築完了】\n\n";
constexpr char kChangerReady[] = "壁紙チェンジャー機能がご利用になれます。";
constexpr char kChangerNoPictures[] = "画像ファイルが一つも発見できなかったので\n壁紙チェンジャー機能はご利用できません。";

}  // namespace text
