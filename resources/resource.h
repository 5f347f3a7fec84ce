// Numbered resources of Pinboard Wall: icons, dialogs and their controls.
// One block per resource; control numbers are unique within their dialog.
#pragma once

// Static texts that no code addresses
#define IDC_STATIC               (-1)

// Icons
#define IDI_PINWALL              128   // the program
#define IDI_TRAY                 138   // resting tray icon
#define IDI_TRAY_BUSY            147   // blinks with 138 while a mode runs
#define IDI_TRAY_CHANGER         186   // resting tray icon while the changer runs
#define IDI_COLOUR_BUTTON        184   // the colour buttons of dialog 188

// Bitmaps
#define IDB_SPLASH               150   // the start-up picture

// Dialog 145: progress with one bar
#define IDD_PROGRESS             145
#define IDC_PROGRESS_TEXT        1032
#define IDC_PROGRESS_BAR         1041

// Dialog 155: progress with two bars
#define IDD_DUAL_PROGRESS        155
#define IDC_DUAL_TEXT            1058
#define IDC_DUAL_UPPER_BAR       1057
#define IDC_DUAL_LOWER_BAR       1043

// Dialog 170: progress with two bars, preview, details and cancel
#define IDD_CANCEL_PROGRESS      170
#define IDC_CANCEL_HEADLINE      1058
#define IDC_CANCEL_UPPER_BAR     1057
#define IDC_CANCEL_LOWER_BAR     1043
#define IDC_CANCEL_PREVIEW       1125
#define IDC_CANCEL_DETAILS       1126
#define IDC_CANCEL_BUTTON        1124

// Dialog 156: hue, saturation and lightness with a live preview
#define IDD_HSL                  156
#define IDC_HSL_HUE              1060
#define IDC_HSL_SATURATION       1062
#define IDC_HSL_LIGHTNESS        1064
#define IDC_HSL_HUE_VALUE        1068
#define IDC_HSL_SATURATION_VALUE 1070
#define IDC_HSL_LIGHTNESS_VALUE  1071
#define IDC_HSL_PREVIEW          1072

// Dialog 142: album list
#define IDD_ALBUM_LIST           142
#define IDI_ALBUM_ROW            132   // the mark of each row of the list, 16 x 16
#define IDC_ALBUM_LIST           1029
#define IDC_ALBUM_APPLY          1   // "壁紙化(&T)", also Enter
#define IDC_ALBUM_PREVIEW_ON     1034
#define IDC_ALBUM_PREVIEW        1033
#define IDC_ALBUM_SAVE           6
#define IDC_ALBUM_ERASE          4
#define IDC_ALBUM_COMMENT_CHANGE 5
#define IDC_ALBUM_DELETE         1030
#define IDC_ALBUM_CLOSE          2   // "閉じる(&X)", also Escape

// Dialog 149: album comment
#define IDD_ALBUM_COMMENT        149
#define IDC_ALBUM_COMMENT        1035   // at most 70 bytes

// Dialog 164: JPEG quality
#define IDD_JPEG_QUALITY         164
#define IDC_JPEG_QUALITY         1113   // slider, 0 to 100
#define IDC_JPEG_QUALITY_TEXT    1115   // "Quality  :  %d%%"

// Dialog 188: desktop icon colours
#define IDD_ICON_COLOURS         188
#define IDC_ICON_TEXT_SHELL      1228
#define IDC_ICON_TEXT_CHOSEN     1229
#define IDC_ICON_TEXT_BUTTON     1230
#define IDC_ICON_TEXT_SWATCH     1231
#define IDC_ICON_BACK_SHELL      1232
#define IDC_ICON_BACK_CLEAR      1233
#define IDC_ICON_BACK_CHOSEN     1234
#define IDC_ICON_BACK_SWATCH     1235
#define IDC_ICON_BACK_BUTTON     1236
#define IDC_ICON_TEST            1237

// Dialog 162: holidays
#define IDD_HOLIDAYS             162
#define IDI_HOLIDAY_ROW          163   // the mark of each row of the list, 10 x 16
#define IDC_HOLIDAY_LIST         1103
#define IDC_HOLIDAY_EDIT         1111
#define IDC_HOLIDAY_DELETE       1109
#define IDC_HOLIDAY_NAME         1107
#define IDC_HOLIDAY_DATE         1110
#define IDC_HOLIDAY_SUBSTITUTE   1106
#define IDC_HOLIDAY_WEEKDAY_RULE 1114
#define IDC_HOLIDAY_ORDINAL      1138
#define IDC_HOLIDAY_WEEKDAY      1139
#define IDC_HOLIDAY_EQUINOX      1112   // the equinox day of March or September, computed
#define IDC_HOLIDAY_REGISTER     1108

// Dialog 160: calendar style
#define IDD_CALENDAR_STYLE       160
#define IDC_STYLE_SUNDAY         1073   // colour buttons, each with its swatch
#define IDC_STYLE_SUNDAY_SWATCH  1088
#define IDC_STYLE_SATURDAY       1074
#define IDC_STYLE_SATURDAY_SWATCH 1089
#define IDC_STYLE_HOLIDAY        1075
#define IDC_STYLE_HOLIDAY_SWATCH 1090
#define IDC_STYLE_WEEKDAY        1076
#define IDC_STYLE_WEEKDAY_SWATCH 1091
#define IDC_STYLE_YEAR           1077
#define IDC_STYLE_YEAR_SWATCH    1092
#define IDC_STYLE_MONTH          1078
#define IDC_STYLE_MONTH_SWATCH   1093
#define IDC_STYLE_USE_SHADOW     1095
#define IDC_STYLE_SHADOW         1083
#define IDC_STYLE_SHADOW_SWATCH  1094
#define IDC_STYLE_USE_FRAME      1100
#define IDC_STYLE_FRAME          1085
#define IDC_STYLE_FRAME_SWATCH   1101
#define IDC_STYLE_FONT_FACE      1079
#define IDC_STYLE_FONT_STYLE     1080
#define IDC_STYLE_FONT_SIZE      1081
#define IDC_STYLE_MARGIN         1098
#define IDC_STYLE_MARGIN_SPIN    1099
#define IDC_STYLE_SPACING        1104
#define IDC_STYLE_SPACING_SPIN   1105
#define IDC_STYLE_PATTERN        1096
#define IDC_STYLE_DESCRIPTION    1097
#define IDC_STYLE_PREVIEW        1102   // "確認"
#define ID_CALENDAR_RENDER_ALL   3041   // command to the calendar window: render every calendar again

// Dialog 151: Wallpaper Direct
#define IDD_DIRECT               151
#define IDC_DIRECT_PREVIEW       1039
#define IDC_DIRECT_CENTRE        1036   // first of the layout radio group, layout 0
#define IDC_DIRECT_TILE          1037   // layout 1
#define IDC_DIRECT_STRETCH       1038   // layout 2
#define IDC_DIRECT_KEEP_FIT      1240   // layout 3: fitted inside the screen, ratio kept
#define IDC_DIRECT_KEEP_FILL     1241   // layout 4: covering the screen, ratio kept
#define IDC_DIRECT_APPLY         1      // "壁紙化(&T)", also Enter
#define IDC_DIRECT_ERASE         1040
#define IDC_DIRECT_CLOSE         2      // "閉じる(&X)", also Escape
// Dialogs 165 and 168: the folder and the archive catalogue
#define IDD_FOLDER_CATALOGUE     165
#define IDC_FOLDER_CATALOGUE_LIST 1116
#define IDD_ARCHIVE_CATALOGUE    168
#define IDC_ARCHIVE_CATALOGUE_LIST 1122
#define IDC_CATALOGUE_OPEN       1      // hidden "OK": Enter opens the selected item
#define IDC_CATALOGUE_CLOSE      2      // hidden "閉じる(&C)": Escape closes the window
// Catalogue icons: the any-size one, then those drawn for S = 80 and S = 96
#define IDI_CATALOGUE_PARENT     167
#define IDI_CATALOGUE_PARENT_80  171
#define IDI_CATALOGUE_PARENT_96  174
#define IDI_CATALOGUE_FOLDER     169
#define IDI_CATALOGUE_FOLDER_80  172
#define IDI_CATALOGUE_FOLDER_96  176
#define IDI_CATALOGUE_ARCHIVE    177
#define IDI_CATALOGUE_ARCHIVE_80 178
#define IDI_CATALOGUE_ARCHIVE_96 179
#define IDI_CATALOGUE_PICTURE    181    // a picture without thumbnail
#define IDI_CATALOGUE_PICTURE_80 182
#define IDI_CATALOGUE_PICTURE_96 183
#define IDI_CATALOGUE_PICTURE_ROW 180   // a picture's row in report mode
// Messages a catalogue sends its owner; wParam is the address of a path text
#define WM_EDITOR_PICTURE        3042   // to the album layout editor
#define WM_DIRECT_PICTURE        3043   // to Wallpaper Direct
// Dialog 159: a calendar panel on the desktop, and its menu 137
#define IDD_CALENDAR_PANEL       159
#define IDR_PANEL_MENU           137   // one pop-up "CalenPopupMenu"
#define ID_PANEL_REMOVE          32849
// Commands a calendar panel reports to the calendar window
#define ID_PANEL_FOCUSED         3032
#define ID_PANEL_DRAG_START      3034
#define ID_PANEL_DRAG_END        3035
#define ID_PANEL_DRAGGED         3036   // posted
#define ID_PANEL_MOVED_UP        3037
#define ID_PANEL_MOVED_DOWN      3038
#define ID_PANEL_MOVED_LEFT      3039
#define ID_PANEL_MOVED_RIGHT     3040
// Dialog 157: the calendar mode's window "rudovuda", its toolbar 153 and menu 134
#define IDD_CALENDAR_WINDOW      157
#define IDB_CALENDAR_TOOLBAR     153   // three 38 x 30 button images
#define ID_CALENDAR_FUNCTIONS    32820 // toolbar: the function menu
#define ID_CALENDAR_CREATE       32821 // toolbar: bake the calendars into the wallpaper
#define ID_CALENDAR_CLOSE        32822 // toolbar and the window's cancel
#define IDR_CALENDAR_MENU        134   // one pop-up "CalenKinouMenu"
#define ID_CALENDAR_ADD_BATCH    32870
#define ID_CALENDAR_ADD_NUMBER   32828
#define ID_CALENDAR_THIS_YEAR    32826
#define ID_CALENDAR_NEXT_YEAR    32827
#define ID_CALENDAR_MONTH_1      32829 // to 32840: months 1 to 12 of this year
#define ID_CALENDAR_MONTH_12     32840
#define ID_CALENDAR_COLUMNS      32847
#define ID_CALENDAR_COLUMNS_2    32850
#define ID_CALENDAR_COLUMNS_3    32851
#define ID_CALENDAR_COLUMNS_4    32852
#define ID_CALENDAR_COLUMNS_5    32856
#define ID_CALENDAR_COLUMNS_6    32857
#define ID_CALENDAR_ROWS         32848
#define ID_CALENDAR_ROWS_2       32853
#define ID_CALENDAR_ROWS_3       32854
#define ID_CALENDAR_ROWS_4       32855
#define ID_CALENDAR_ROWS_5       32858
#define ID_CALENDAR_ROWS_6       32859
#define ID_CALENDAR_RESTORE      32844
#define ID_CALENDAR_DARKEN_50    32875
#define ID_CALENDAR_DARKEN_40    32874
#define ID_CALENDAR_DARKEN_30    32873
#define ID_CALENDAR_DARKEN_20    32872
#define ID_CALENDAR_DARKEN_10    32871
#define ID_CALENDAR_HSL          32846
#define ID_CALENDAR_SEPIA        32843
#define ID_CALENDAR_MONOCHROME   32842
#define ID_CALENDAR_FILL         32845
#define ID_CALENDAR_GUIDE        32841
#define ID_CALENDAR_LINKED_MOVE  32825
#define ID_CALENDAR_HOLIDAYS     32860
#define ID_CALENDAR_STYLE        32824
#define ID_CALENDAR_AUTO_REFRESH 32876 // "毎月自動更新"
// Dialog 161: one year and month
#define IDD_YEAR_MONTH           161
#define IDC_YEAR_MONTH_YEAR      1082
#define IDC_YEAR_MONTH_YEAR_SPIN 1086
#define IDC_YEAR_MONTH_MONTH     1084
#define IDC_YEAR_MONTH_MONTH_SPIN 1087
// Dialog 187: months of three years
#define IDD_YEAR_MONTH_BATCH     187
#define IDC_BATCH_YEAR_1         1219  // the three groups' titles: 1219 to 1221
#define IDC_BATCH_MONTH_1        1183  // twelve boxes a year: 1183 to 1194, 1195 to 1206, 1207 to 1218
#define IDC_BATCH_ALL_1          1222  // "全選択" 1222, 1224, 1226; "全解除" one above each
// Dialog 189: the desktop painted over the whole screen, to capture it
#define IDD_DESKTOP_CAPTURE      189
// Dialog 175: the wallpaper changer (its settings; the changes run in it unseen)
#define IDD_CHANGER              175
#define IDC_CHANGER_SOUND_FILE   1143
#define IDC_CHANGER_SOUND_BROWSE 1144
#define IDC_CHANGER_START_CHANGE 1145
#define IDC_CHANGER_COLOUR       1146
#define IDC_CHANGER_STEP_TIME    1147
#define IDC_CHANGER_FOLDER_ADD   1148
#define IDC_CHANGER_TIME_ADD     1149
#define IDC_CHANGER_TIME_DELETE  1150
#define IDC_CHANGER_VIEW_MODE    1151
#define IDC_CHANGER_ORDER        1152
#define IDC_CHANGER_FOLDER_ENTRY 1153
#define IDC_CHANGER_FOLDER_DELETE 1154
#define IDC_CHANGER_SHUFFLE      1155
#define IDC_CHANGER_FOLDER_UP    1156
#define IDC_CHANGER_FOLDER_DOWN  1157
#define IDC_CHANGER_LOAD_LIMIT   1158
#define IDC_CHANGER_SS_CHECK     1159
#define IDC_CHANGER_BACK_MODE    1160
#define IDC_CHANGER_SOUND_FLAG   1161
#define IDC_CHANGER_LOAD_CHECK   1162
#define IDC_CHANGER_LOAD_SPIN    1163
#define IDC_CHANGER_FOLDER_LABEL 1164
#define IDC_CHANGER_ORDER_LABEL  1165
#define IDC_CHANGER_VIEW_LABEL   1166
#define IDC_CHANGER_COLOUR_LABEL 1167
#define IDC_CHANGER_LOAD_PERCENT 1168
#define IDC_CHANGER_DAILY_TIME   1169
#define IDC_CHANGER_STEP_FLAG    1170
#define IDC_CHANGER_DAILY_FLAG   1171
#define IDC_CHANGER_STEP_NOTE    1172
#define IDC_CHANGER_FOLDERS      1173
#define IDC_CHANGER_DAILY_TIMES  1174
#define IDC_CHANGER_SWATCH       1175
#define IDC_CHANGER_RESTART      1182

// Menu 130: the tray icon's menu, one pop-up "TrayMenu"
#define IDR_TRAY_MENU            130
#define ID_TRAY_ALBUM_CREATE     32782
#define ID_TRAY_ALBUM_LIST       32781
#define ID_TRAY_CHANGER_ON_OFF   32864
#define ID_TRAY_CHANGER_NEXT     32866
#define ID_TRAY_CHANGER_PREVIOUS 32867
#define ID_TRAY_CHANGER_RANDOM   32868
#define ID_TRAY_CHANGER_REBUILD  32869
#define ID_TRAY_CHANGER_SETTINGS 32865
#define ID_TRAY_CALENDAR         32823
#define ID_TRAY_DIRECT           32799
#define ID_TRAY_ERASE_WALLPAPER  32798
#define ID_TRAY_ICON_COLOURS_ON  32863
#define ID_TRAY_ICON_COLOURS     32862
#define ID_TRAY_VERSION          32772
#define ID_TRAY_HELP             32790
#define ID_TRAY_SETTINGS         32789
#define ID_TRAY_EXIT             32771

// Tray window messages
#define WM_TRAY_CALLBACK         3024   // the icon's mouse messages, the mouse message in lParam

// Timers
#define IDT_ALBUM_KEY_SELECT     3025   // 100 ms after a key in the album list: take its selection
#define IDT_TRAY_BLINK           3026   // 500 ms: the tray icon's next blink image
#define IDT_HSL_PREVIEW          3027   // 200 ms: follow the track bars
#define IDT_CHANGER_STEP         3044   // the changer's step period: change the wallpaper
#define IDT_CHANGER_CLOCK        3045   // 1000 ms: has the changer's next daily change time come?
#define IDT_ICON_COLOURS         3046   // 500 ms: keep the desktop icon colours applied
#define IDT_CALENDAR_BUTTONS     3028   // 100 ms: the calendar window's create button follows the calendars
#define IDT_CALENDAR_BLINK       3029   // 500 ms: the calendar guides' next blink phase

// Application manifest
#define IDR_MANIFEST             1

// Dialog 103: the settings sheet's basic page
#define IDD_SETTINGS_BASIC       103
#define IDC_BASIC_SPLASH         1052
#define IDC_BASIC_ALBUM_HOKAN    1054
#define IDC_BASIC_DIRECT_HOKAN   1065
#define IDC_BASIC_GRAPH_HOKAN    1056
#define IDC_BASIC_KABE_HOKAN     1059
#define IDC_BASIC_IGNORE_XY      1055
#define IDC_BASIC_MOUSE_SIZE     1061
#define IDC_BASIC_MOUSE_RATIO    1063
#define IDC_BASIC_FRAME_SWATCH   1028
#define IDC_BASIC_FRAME_BUTTON   1022
#define IDC_BASIC_FRAME_WIDTH    1023
#define IDC_BASIC_FRAME_SPIN     1027
#define IDC_BASIC_CLICK_CREATE   1042   // the double-click radios, values 0 to 3
#define IDC_BASIC_CLICK_ALBUMS   1044
#define IDC_BASIC_CLICK_DIRECT   1006
#define IDC_BASIC_CLICK_CALENDAR 1009
#define IDC_BASIC_RUN_AT_LOGON   1300

// Dialog 166: the settings sheet's catalogue page
#define IDD_SETTINGS_CATALOGUE   166
#define IDC_CATPAGE_COLOUR_4     1120   // the colour depth radios, values 0 to 3
#define IDC_CATPAGE_COLOUR_8     1118
#define IDC_CATPAGE_COLOUR_16    1119
#define IDC_CATPAGE_COLOUR_24    1004
#define IDC_CATPAGE_SIZE         1117
#define IDC_CATPAGE_COLOUR_LABEL 1131   // these labels follow the thumbnail view
#define IDC_CATPAGE_SIZE_LABEL   1132
#define IDC_CATPAGE_TICK_32      1133
#define IDC_CATPAGE_TICK_48      1134
#define IDC_CATPAGE_TICK_64      1135
#define IDC_CATPAGE_TICK_80      1136
#define IDC_CATPAGE_TICK_96      1137
#define IDC_CATPAGE_THUMBNAILS   1129
#define IDC_CATPAGE_REPORT       1130
#define IDC_CATPAGE_FROM_FILE    1127
#define IDC_CATPAGE_FROM_MEMORY  1128
#define IDC_CATPAGE_NEW_WINDOW   1121
#define IDC_CATPAGE_SEPARATE     1123

// Dialog 105: the settings sheet's version page
#define IDD_SETTINGS_VERSION     105
#define IDC_VERSION_HOME_PAGE    1053
#define IDC_VERSION_PROGRAM      1301
#define IDC_VERSION_LIBRARIES    1302
#define IDC_VERSION_PICTURE      1303
#define IDB_VERSION_PICTURE      157   // the version page's picture (a bitmap; dialog 157 is another resource)

// Dialog 133: a photo panel of album creation on the desktop, and its menu 131
#define IDD_PHOTO_PANEL          133
#define IDR_PHOTO_MENU           131   // one pop-up "PanelMenu"
#define ID_PHOTO_FOCUSED         3030  // command to the layout editor: renumber, this panel first
#define ID_PHOTO_SENT_BACK       3031  // command to the layout editor: renumber, this panel last
#define ID_PHOTO_RESTORE         32804
#define ID_PHOTO_ORIGINAL_SIZE   32780
#define ID_PHOTO_PERCENT_200     32787
#define ID_PHOTO_PERCENT_150     32788
#define ID_PHOTO_PERCENT_100     32779
#define ID_PHOTO_PERCENT_75      32778
#define ID_PHOTO_PERCENT_50      32777
#define ID_PHOTO_PERCENT_25      32776
#define ID_PHOTO_FIT_SCREEN      32805
#define ID_PHOTO_FIT_HEIGHT      32797
#define ID_PHOTO_FIT_WIDTH       32796
#define ID_PHOTO_SIZE            32786
#define ID_PHOTO_CENTRE          32791
#define ID_PHOTO_TOP_LEFT        32792
#define ID_PHOTO_BOTTOM_LEFT     32793
#define ID_PHOTO_TOP_RIGHT       32794
#define ID_PHOTO_BOTTOM_RIGHT    32795
#define ID_PHOTO_FRAME           32785
#define ID_PHOTO_FRAME_OFF       32814
#define ID_PHOTO_HSL             32813
#define ID_PHOTO_SEPIA           32810
#define ID_PHOTO_MONOCHROME      32815
#define ID_PHOTO_CHANNELS        32817
#define ID_PHOTO_INVERT          32816
#define ID_PHOTO_MIRROR          32806
#define ID_PHOTO_FLIP            32807
#define ID_PHOTO_ROTATE_RIGHT    32808
#define ID_PHOTO_ROTATE_LEFT     32809
#define ID_PHOTO_ROTATE_180      32861
#define ID_PHOTO_FREE_MOVE       32812
#define ID_PHOTO_FREE_RESIZE     32811
#define ID_PHOTO_KEEP_RATIO      32818
#define ID_PHOTO_TO_BACK         32819
#define ID_PHOTO_REMOVE          32774

// Dialog 140: a photo panel's size
#define IDD_PHOTO_SIZE           140
#define IDC_PHOTO_BY_PERCENT     1000
#define IDC_PHOTO_BY_SIZE        1001
#define IDC_PHOTO_PERCENT        1002
#define IDC_PHOTO_PERCENT_SPIN   1005
#define IDC_PHOTO_WIDTH          1007
#define IDC_PHOTO_HEIGHT         1010
#define IDC_PHOTO_KEEP_RATIO     1011

// Dialog 141: a photo panel's frame
#define IDD_PHOTO_FRAME          141
#define IDC_PHOTO_FRAME_WIDTH    1012
#define IDC_PHOTO_FRAME_SPIN     1005
#define IDC_PHOTO_FRAME_SWATCH   1014
#define IDC_PHOTO_FRAME_COLOUR   1013

// Dialog 185: the settings sheet's hotkey page
#define IDD_SETTINGS_HOTKEYS     185
#define IDC_HOTKEY_LIST          1176
#define IDC_HOTKEY_INPUT         1177
#define IDC_HOTKEY_INPUT_LABEL   1178
#define IDC_HOTKEY_ASSIGN        1179
#define IDC_HOTKEY_ACTION        1180

// Dialog 104: the settings sheet's Susie plug-in page, its button icons and the kinds of its list
#define IDD_SETTINGS_PLUGINS     104
#define IDC_PLUGIN_FOLDER        1017
#define IDC_PLUGIN_BROWSE        1018
#define IDC_PLUGIN_SEARCH        1021
#define IDC_PLUGIN_LIST          1019
#define IDC_PLUGIN_COUNT         1031
#define IDI_PLUGIN_BROWSE        146
#define IDI_PLUGIN_SEARCH        139
#define IDI_PLUGIN_PICTURE       143   // image 0 of the list: a picture plug-in
#define IDI_PLUGIN_ARCHIVE       144   // image 1: an archive plug-in

// Dialogs 148 and 154 of the album layout editor: the background settings and the bulk edit
#define IDD_BACKGROUND           148
#define IDC_BACK_OWN_COLOUR      1024
#define IDC_BACK_DESKTOP_COLOUR  1025
#define IDC_BACK_OVER_WALLPAPER  1003
#define IDC_BACK_SWATCH          1026
#define IDC_BACK_CHOOSE_COLOUR   1020
#define IDC_BACK_GRID_STEP       1051
#define IDC_BACK_GRID_SPIN       1005
#define IDD_BULK_EDIT            154
#define IDC_BULK_CHANGE_SIZE     1045
#define IDC_BULK_PERCENT         1002
#define IDC_BULK_PERCENT_SPIN    1005
#define IDC_BULK_PERCENT_LABEL   1047
#define IDC_BULK_CHANGE_FRAME    1046
#define IDC_BULK_FRAME_COLOUR    1013
#define IDC_BULK_FRAME_SWATCH    1014
#define IDC_BULK_FRAME_WIDTH     1012
#define IDC_BULK_FRAME_SPIN      1008
#define IDC_BULK_COLOUR_LABEL    1048
#define IDC_BULK_WIDTH_LABEL     1049
#define IDC_BULK_PIXEL_LABEL     1050
#define IDC_BULK_ARRANGE         1052
#define IDC_BULK_ARRANGE_NOTE    1053

// Dialog 135: the album layout editor, its toolbar 152 and its button timer
#define IDD_LAYOUT_EDITOR        135
#define IDB_EDITOR_TOOLBAR       152   // four 30 x 30 button images
#define ID_EDITOR_BACKGROUND     32800 // toolbar: the background settings (command 3 too)
#define ID_EDITOR_EXIT           32801 // toolbar: exit
#define ID_EDITOR_COMPOSE        32802 // toolbar: compose the album
#define ID_EDITOR_BULK_EDIT      32803 // toolbar: bulk edit of every photo
#define ID_EDITOR_BACKGROUND_KEY 3     // the background settings as a dialog command
#define IDT_EDITOR_BUTTONS       3028  // 100 ms: the toolbar buttons follow the panels
