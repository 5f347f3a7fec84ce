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
// A calendar's font could not be made.
constexpr char kCalendarFontFailed[] = "フォントの準備に失敗しました。";
// The holiday dialog: registering without a name, a name already used, deleting, saving.
constexpr char kHolidayNameMissing[] = "祝日名称を設定してください。";
constexpr char kHolidayNameExists[] = "同一名称の祝日が存在します。\n上書きしますか？";
constexpr char kHolidayDelete[] = "選択されている祝日を削除します。\nよろしいですか？";
constexpr char kHolidaySave[] = "設定を保存します。よろしいですか？";
// Registering a new name while every slot of the holiday table is in use.
constexpr char kHolidayTableFull[] = "祝日は372件までしか登録できません。";
// The holiday file "Holiday.txt": the default one could not be created; it could not be read or written.
constexpr char kHolidayFileNotCreated[] = "祝日データファイルの作成に失敗しました。";
constexpr char kHolidayFileFailed[] = "祝日データファイルの展開に失敗しました。";
// Exporting an album's picture: the save dialog and the failures of each format.
constexpr char kExportTitle[] = "壁紙イメージの別名保存";
constexpr char kExportFilter[] = "BMP (*.BMP)|*.BMP|PNG (*.PNG)|*.PNG|JPEG (*.JPG)|*.JPG||";
constexpr char kExportOverwrite[] = "%s は既に存在します。\n上書きしますか？";
constexpr char kBmpExportFailed[] = "BMPの保存に失敗しました。";
constexpr char kBitConversionFailed[] = "画像のビット変換に失敗しました。";
constexpr char kPngExportFailed[] = "PNGの保存に失敗しました。";
constexpr char kJpegExportFailed[] = "JPEGの保存に失敗しました。";

// The calendar style dialog's font styles, in the order of their values.
constexpr const char* kCalendarFontStyles[] = {"標準", "太字", "斜体", "太字＋斜体"};
// After the changer's file list was rebuilt: the headline and one of the two outcomes.
constexpr char kChangerListRebuilt[] = "【ファイルリスト再構築完了】\n\n";
constexpr char kChangerReady[] = "壁紙チェンジャー機能がご利用になれます。";
constexpr char kChangerNoPictures[] = "画像ファイルが一つも発見できなかったので\n壁紙チェンジャー機能はご利用できません。";

// The album list: its progress text, column headings, a row without comment and its failures.
constexpr char kAlbumSearching[] = "アルバム情報を検索中です...";
constexpr char kAlbumCommentHeading[] = "コメント";
constexpr char kAlbumSizeHeading[] = "サイズ";
constexpr char kAlbumCreatedHeading[] = "作成日";
constexpr char kNoAlbumComment[] = "<コメント無し>";
constexpr char kWallpaperFailed[] = "壁紙の作成に失敗しました。";
constexpr char kAlbumCommentNotSaved[] = "コメントの変更を保存できませんでした。";
constexpr char kAlbumDeleteQuestion[] = "指定のアルバムを削除します。よろしいですか？\n（削除後の復旧はできません）";
constexpr char kAlbumDeleteFailed[] = "アルバムの削除に失敗しました。";

}  // namespace text
