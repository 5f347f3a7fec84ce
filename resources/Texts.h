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
// A comma in the name would split its line of the holiday file.
constexpr char kHolidayNameComma[] = "祝日名称に半角のカンマ（,）は使えません。";
// The equinox rule with a month other than March or September.
constexpr char kHolidayEquinoxMonth[] = "春分日・秋分日の計算は３月か９月に設定してください。";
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
// The changer settings: the combos' choices in the order of their values,
// the folder chooser's title, the sound chooser, and a folder or time listed twice.
constexpr const char* kChangerFolderEntries[] = {"Pinboard Wall のアルバムを使用", "特定のフォルダを指定",
                                                 "アルバム / フォルダを併用"};
constexpr const char* kChangerOrders[] = {"昇順", "降順", "ランダム"};
constexpr const char* kChangerViewModes[] = {
    "原寸大 - 中央表示",
    "原寸大 - 全体に並べる",
    "リサイズ - 比率を無視してスクリーンサイズ",
    "リサイズ - スクリーンサイズを超える画像は縮小",
    "リサイズ - スクリーンサイズに合わせて縮小拡大",
    "リサイズ - 比率を保って画面を埋める（はみ出しは切り取り）",
};
constexpr const char* kChangerBackModes[] = {"背景色を指示しない", "背景色を指示", "背景色を自動設定"};
constexpr char kChangerFolderColumn[] = "フォルダ名";
constexpr char kChangerTimeColumn[] = "チェンジ時間";
constexpr char kChangerFolderTitle[] = "壁紙検索対象のフォルダを指定して下さい。";
constexpr char kChangerSoundTitle[] = "Waveファイルを選択";
constexpr char kChangerSoundFilter[] = "Wave File (*.wav)|*.wav||";
constexpr char kChangerStepFormat[] = "H時間 m分 s秒後";
constexpr char kChangerDailyFormat[] = "H時 m分 s秒";
constexpr char kAlreadyListed[] = "登録済みです。";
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

// Wallpaper Direct: its progress texts (a picture given, plug-ins only) and its failures.
constexpr char kDirectLoading[] = "画像展開処理中";
constexpr char kDirectPluginsPreparing[] = "Susie32 Plug-in準備中";
constexpr char kDirectPathNotFound[] = "パスが見つかりません。";
constexpr char kDirectFileFailed[] = "壁紙ファイルの作成に失敗しました。";
constexpr char kDirectWallpaperFailed[] = "壁紙の設定に失敗しました。";

// The calendar mode: opening, capturing the background, adding, the batch
// dialog, the filters' progress texts, baking and closing.
constexpr char kCalendarWindowFailed[] = "処理ウィンドウの初期化に失敗しました。";
constexpr char kActiveDesktopRefused[] = "ActiveDesktopには対応していません。\nActiveDesktopをOFFにしてください。";
constexpr char kCapturingWallpaper[] = "■ 壁紙再現処理中 ■";
constexpr char kNoVirtualDib[] = "仮想DIBの取得に失敗しました。";
constexpr char kCalendarAlreadyOpen[] = "%04d年%2d月のカレンダーは既に開いています。";
constexpr char kCalendarSlotsFull[] = "これ以上カレンダーは開けません。";
constexpr char kMonthItemFormat[] = "%04d年%s月";
constexpr char kBatchYearFormat[] = "%04d年";
constexpr char kBatchTooMany[] =
    "%d個以上のカレンダーを貼り付けることはできません。\n\n既に開かれているカレンダー数 = %d 個\n選択可能な数 = %d 個";
constexpr char kDarkening[] = "明度変換処理中";
constexpr char kAdjustingHsl[] = "【色相/彩度/明度】変換処理中";
constexpr char kSepiaToning[] = "セピア調処理中";
constexpr char kNoCalendarPinned[] = "カレンダーが１枚も貼られていません…(；；)";
constexpr char kCreateQuestion[] = "指定のレイアウトで作成します。\nよろしいですか？";
constexpr char kBakePreparing[] = "■ アルバム作成準備中 ■";
constexpr char kBakeComposing[] = "■ 壁紙情報作成中 ■";
constexpr char kBakeReading[] = "■ 壁紙画像準備中 ■";
constexpr char kBakeWriting[] = "■ 壁紙ファイル作成中 ■";
constexpr char kBakeInstalling[] = "■ 壁紙変更中 ■";
constexpr char kWallpaperFileFailed[] = "壁紙ファイルの作成に失敗しました。";
constexpr char kDiscardCalendars[] = "作成中のカレンダーは破棄されます。\nよろしいですか？";

// The catalogue windows: caption, progress texts, report columns and kinds, failures.
constexpr char kCatalogueCaption[] = "カタログリスト > ";
constexpr char kCatalogueBuilding[] = "■ カタログリスト作成中 ■";
constexpr char kCataloguePreparing[] = "準備中...";
constexpr char kCatalogueUnpackPreparing[] = "解凍準備中...";
constexpr char kCatalogueNameHeading[] = "ファイル名";
constexpr char kCatalogueSizeHeading[] = "サイズ";
constexpr char kCatalogueKindHeading[] = "種類";
constexpr char kCataloguePathHeading[] = "パス";
constexpr char kCatalogueOriginalSizeHeading[] = "元サイズ";
constexpr char kCatalogueCompressedSizeHeading[] = "圧縮サイズ";
constexpr char kCatalogueRateHeading[] = "レート";
constexpr char kCatalogueMethodHeading[] = "タイプ";
constexpr char kCatalogueFolderKind[] = "ファイルフォルダ";
constexpr char kCatalogueArchiveKind[] = "アーカイブ";
constexpr char kCataloguePictureKind[] = "画像ファイル";
constexpr char kCatalogueLimit[] = "カタログは、これ以上開けません。\n不要なカタログを閉じてください。";
constexpr char kCatalogueNoDeviceInfo[] = "デバイス情報の取得に失敗しました。";
constexpr char kCatalogueNoTransferBuffer[] = "イメージリスト転送用バッファの確保に失敗しました。";
constexpr char kCatalogueNoFolderBuffer[] = "ディレクトリ情報用バッファの確保に失敗しました。";
constexpr char kCatalogueArchiveMissing[] = "ファイルが見つかりません。";
constexpr char kCatalogueWorkFileFailed[] = "ワークファイルの作成に失敗しました。";
constexpr char kCatalogueNoConversionBuffer[] = "画質変換用のバッファ確保に失敗しました。";

// The settings sheet: caption, version page lines, home page failure.
constexpr char kSettingsCaption[] = "Pinboard Wall 【環境設定】";
constexpr char kVersionProgramFormat[] = "Pinboard Wall  Ver%s";
constexpr char kVersionLibrariesFormat[] = "libjpeg-turbo %s\nlibpng %s\nzlib %s\nlibwebp %s";
constexpr char kHomePageFailed[] = "ホームページを開けませんでした。\n接続を確認して下さい。";
constexpr char kHotkeyTaken[] = "このキーの組み合わせは既に存在します。";
constexpr char kHotkeyActionHeading[] = "項目";
constexpr char kHotkeyComboHeading[] = "登録ホットキー";
// The settings sheet's plug-in page: its progress text, the folder chooser's
// title, the list's headings, the count line and the Susie viewer missing.
constexpr char kPluginSearching[] = "Susie Plug-inを検索中です...";
constexpr char kPluginFolderTitle[] = "Susie32 Plug-inのあるディレクトリを指定して下さい。";
constexpr const char* kPluginHeadings[] = {"", "Plug-in", "対応拡張子", "INFORMATION"};
constexpr char kPluginCountFormat[] = "【使用可能Plug-in数  %d 個】";
constexpr char kPluginCountNone[] = "【使用可能なPlug-in数は  0 個】";
constexpr char kSusieMissing[] = "Susieがインストールされていないため、\nプラグインの検索はできません。";

// Album composition: the Active Desktop refusal, the progress texts and the failures.
constexpr char kComposeActiveDesktop[] =
    "ActiveDesktopの壁紙再現には対応していません。\n\nアルバムの背景を「現在の壁紙に重ね張りする」以外に\n"
    "変更するか、ActiveDesktopをOFFにしてください。";
constexpr char kComposePreparing[] = "■ アルバム作成準備中 ■";
constexpr char kComposeBackground[] = "■ 背景作成中 ■";
constexpr char kComposePhotos[] = "■ 写真画像補間/描画中 ■";
constexpr char kComposePixels[] = "■ 壁紙情報作成中 ■";
constexpr char kComposeAlbum[] = "■ アルバム作成中 ■";
constexpr char kComposeCompressing[] = "■ アルバム情報圧縮/保存中 ■";
constexpr char kComposeInstalling[] = "■ 壁紙変更中 ■";
constexpr char kComposeDone[] = "■ 壁紙作成完了 ■";
constexpr char kComposeAlbumFileFailed[] = "アルバムファイルの作成に失敗しました。";
constexpr char kComposeCompressFailed[] = "アルバムの圧縮処理に失敗しました。";
constexpr char kComposeWallpaperFileFailed[] = "壁紙ファイルの作成に失敗しました。";

// The album layout editor: its start, pinning a photo, dropped pictures, the bulk edit without photos, exit.
constexpr char kEditorWindowFailed[] = "処理ウィンドウの初期化に失敗しました。";
constexpr char kEditorPluginsPreparing[] = "Susie Plug-inを準備中です...";
constexpr char kEditorPathNotFound[] = "パスが見つかりませんでした。";
constexpr char kEditorSlotsFull[] = "最大表示枚数を超えました。\n表示可能枚数は %d 枚までです。";
constexpr char kEditorPanelWindowFailed[] = "画像ウィンドウの作成に失敗しました。";
constexpr char kEditorPictureFailed[] = "画像ファイルの展開に失敗しました。\n【%s】";
constexpr char kEditorDropLoading[] = "画像展開処理中";
constexpr char kEditorNoPhoto[] = "写真が１枚も貼られていません…(；；)";
constexpr char kEditorBusy[] = "編集中の画像が存在します。編集を中断してから終了してください。";
constexpr char kEditorDiscard[] = "作成中のアルバムは破棄されます。\nよろしいですか？";
// The automatic arrangement found no room for the photos with their frames and gaps.
constexpr char kEditorArrangeFailed[] = "写真を画面いっぱいに並べられませんでした。\n枠の幅を小さくしてください。";

}  // namespace text
