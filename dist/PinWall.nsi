; The installer of Pinboard Wall, built by cmake/dist-build.cmake:
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.2.3 -DFILES=<folder of the two file lists> -DOUTFILE=<setup.exe> PinWall.nsi
; The program writes its settings and albums beside itself, so it goes into a
; folder of the user's own, and the installer needs no administrator.
; Silent use: setup.exe /S /D=<folder>; Uninstall.exe /S [/REMOVEDATA] [_?=<folder>].

Unicode true
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include nsDialogs.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define PRODUCT "Pinboard Wall"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\PinboardWall"
; The program's own autostart value (shell/BasicPage.h).
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define RUN_VALUE "PinboardWall"
!define MENU_FOLDER "$SMPROGRAMS\${PRODUCT}"
; Exit code of a silent run that met the running program.
!define EXIT_PROGRAM_RUNS 2

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1041 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1041 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "FileDescription" "${PRODUCT} セットアップ"
VIAddVersionKey /LANG=1041 "LegalCopyright" "${PRODUCT}"

!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\PinWall.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
UninstPage custom un.DataPage un.DataPageLeave
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Japanese"

; Waits until no Pinboard Wall runs: its resident tray window. Files of a
; running program cannot be replaced or removed, so a silent run ends with
; an exit code instead.
!macro WAIT_FOR_PROGRAM_END
  check_program:
    FindWindow $0 "PinboardWallWindow" "TrayIconHandler"
    StrCmp $0 0 program_ended
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "Pinboard Wall が動いています。$\r$\nトレイメニューの「終了(&X)」で終わらせてから「再試行」を押してください。" \
      /SD IDCANCEL IDRETRY check_program
    SetErrorLevel ${EXIT_PROGRAM_RUNS}
    Quit
  program_ended:
!macroend

Function .onInit
  !insertmacro WAIT_FOR_PROGRAM_END
FunctionEnd

Section
  SetShellVarContext current
  !include "${FILES}\install-files.nsh"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  CreateDirectory "${MENU_FOLDER}"
  CreateShortcut "${MENU_FOLDER}\${PRODUCT}.lnk" "$INSTDIR\PinWall.exe"
  CreateShortcut "${MENU_FOLDER}\${PRODUCT} ヘルプ.lnk" "$INSTDIR\PinWall.chm"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\PinWall.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; --- Uninstaller -------------------------------------------------------------

Var RemoveData
Var RemoveDataBox

Function un.onInit
  StrCpy $RemoveData ${BST_UNCHECKED}
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVEDATA" $1
  ${IfNot} ${Errors}
    StrCpy $RemoveData ${BST_CHECKED}
  ${EndIf}
  !insertmacro WAIT_FOR_PROGRAM_END
FunctionEnd

; The choice to remove what the program wrote too, unticked unless asked for.
Function un.DataPage
  !insertmacro MUI_HEADER_TEXT "アルバムと設定" "プログラムが作ったファイルを残すかどうかを選んでください。"
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 40u \
    "アルバム（ALBUM フォルダー）、設定（PinWall.ini）、祝日の一覧（Holiday.txt）、壁紙チェンジャーの一覧（CangerList.ini）と作業ファイルは、チェックしなければ残ります。"
  Pop $0
  ${NSD_CreateCheckbox} 0 48u 100% 12u "アルバムと設定も削除する"
  Pop $RemoveDataBox
  ${NSD_SetState} $RemoveDataBox $RemoveData
  nsDialogs::Show
FunctionEnd

Function un.DataPageLeave
  ${NSD_GetState} $RemoveDataBox $RemoveData
FunctionEnd

; Every file the program writes (docs/help/files.html), each by its name.
Function un.RemoveUserData
  Delete "$INSTDIR\PinWall.ini"
  Delete "$INSTDIR\Holiday.txt"
  Delete "$INSTDIR\CangerList.ini"
  Delete "$INSTDIR\PinboardWall_*.bmp"
  RMDir /r "$INSTDIR\ALBUM"
FunctionEnd

; The autostart value goes only when it starts this copy of the program.
Function un.RemoveAutostart
  ReadRegStr $0 HKCU "${RUN_KEY}" "${RUN_VALUE}"
  ${If} $0 == '"$INSTDIR\PinWall.exe"'
  ${OrIf} $0 == "$INSTDIR\PinWall.exe"
    DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
  ${EndIf}
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  !include "${FILES}\uninstall-files.nsh"
  ${If} $RemoveData == ${BST_CHECKED}
    Call un.RemoveUserData
  ${EndIf}
  Delete "${MENU_FOLDER}\${PRODUCT}.lnk"
  Delete "${MENU_FOLDER}\${PRODUCT} ヘルプ.lnk"
  RMDir "${MENU_FOLDER}"
  Call un.RemoveAutostart
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  Delete "$INSTDIR\Uninstall.exe"
  ; Only when nothing is left in it.
  RMDir "$INSTDIR"
SectionEnd
