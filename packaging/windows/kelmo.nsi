; The Windows installer kelmo-VERSION-setup.exe, built with makensis by the target
; kelmo_installer (cmake/windows-package.cmake), which defines VERSION, STAGE (the folder
; of the files to install) and OUTFILE.
;
; It installs for the current user (into %LOCALAPPDATA%\Programs\Kelmo) or for all users
; (into Program Files\Kelmo), adds a Start-menu entry and, when chosen, a desktop shortcut,
; opens .zzt, .sav and .brd files with the player, and registers its uninstaller in the
; system's list of programs. The uninstaller removes every file, shortcut and registry key
; it made. /S installs or uninstalls silently; /CurrentUser or /AllUsers chooses for whom.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define NAME "Kelmo"
!define PROGID "Kelmo.World"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelmo"
!define SETTINGS_KEY "Software\Kelmo"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${NAME}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${SETTINGS_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${SETTINGS_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallFolder"
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh

Name "${NAME}"
OutFile "${OUTFILE}"
BrandingText "${NAME} ${VERSION}"

!define MUI_ICON "${STAGE}\kelmo.ico"
!define MUI_UNICON "${STAGE}\kelmo.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\kelmo.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"

!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${NAME}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${NAME} ${VERSION} setup"
VIAddVersionKey "CompanyName" "The Kelmo developers"
VIAddVersionKey "LegalCopyright" "Copyright 2026 The Kelmo developers"

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

; The files, installed and removed by the same list.
!macro Files DO
  !insertmacro ${DO} "kelmo.exe"
  !insertmacro ${DO} "kelmo-world.exe"
  !insertmacro ${DO} "MODE437.cpi"
  !insertmacro ${DO} "demo.zzt"
  !insertmacro ${DO} "demo.kwt"
  !insertmacro ${DO} "README.txt"
  !insertmacro ${DO} "LICENSE.txt"
  !insertmacro ${DO} "FONT-LICENSE.txt"
!macroend
!macro Install FILE
  File "${STAGE}\${FILE}"
!macroend
!macro Remove FILE
  Delete "$INSTDIR\${FILE}"
!macroend

; A file type opened with the player; its old owner, if any, is kept for the uninstaller.
!macro Associate EXTENSION
  ReadRegStr $0 SHCTX "Software\Classes\${EXTENSION}" ""
  ${If} $0 != "${PROGID}"
  ${AndIf} $0 != ""
    WriteRegStr SHCTX "Software\Classes\${EXTENSION}" "Kelmo.Previous" "$0"
  ${EndIf}
  WriteRegStr SHCTX "Software\Classes\${EXTENSION}" "" "${PROGID}"
  WriteRegStr SHCTX "Software\Classes\${EXTENSION}\OpenWithProgids" "${PROGID}" ""
!macroend
; Gives the file type back to its old owner, or removes it when Kelmo made it.
!macro Dissociate EXTENSION
  DeleteRegValue SHCTX "Software\Classes\${EXTENSION}\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty SHCTX "Software\Classes\${EXTENSION}\OpenWithProgids"
  ReadRegStr $0 SHCTX "Software\Classes\${EXTENSION}" ""
  ReadRegStr $1 SHCTX "Software\Classes\${EXTENSION}" "Kelmo.Previous"
  DeleteRegValue SHCTX "Software\Classes\${EXTENSION}" "Kelmo.Previous"
  ${If} $0 == "${PROGID}"
    ${If} $1 == ""
      DeleteRegValue SHCTX "Software\Classes\${EXTENSION}" ""
    ${Else}
      WriteRegStr SHCTX "Software\Classes\${EXTENSION}" "" "$1"
    ${EndIf}
  ${EndIf}
  DeleteRegKey /ifempty SHCTX "Software\Classes\${EXTENSION}"
!macroend

Section "Kelmo" SectionMain
  SectionIn RO
  SetOutPath "$INSTDIR"
  !insertmacro Files Install
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; Started from the Start menu, the player saves its Print Screen pictures in Pictures.
  SetOutPath "$PICTURES"
  CreateShortCut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\kelmo.exe" "" "$INSTDIR\kelmo.exe" 0
  SetOutPath "$INSTDIR"

  WriteRegStr SHCTX "Software\Classes\${PROGID}" "" "Kelmo world"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\DefaultIcon" "" '"$INSTDIR\kelmo.exe",0'
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\kelmo.exe" "%1"'
  !insertmacro Associate ".zzt"
  !insertmacro Associate ".sav"
  !insertmacro Associate ".brd"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  WriteRegStr SHCTX "${SETTINGS_KEY}" "InstallMode" "$MultiUser.InstallMode"
  WriteRegStr SHCTX "${SETTINGS_KEY}" "InstallFolder" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "The Kelmo developers"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\kelmo.exe",0'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" 3000
SectionEnd

Section /o "Desktop shortcut" SectionDesktop
  SetOutPath "$PICTURES"
  CreateShortCut "$DESKTOP\${NAME}.lnk" "$INSTDIR\kelmo.exe" "" "$INSTDIR\kelmo.exe" 0
  SetOutPath "$INSTDIR"
SectionEnd

Section "Uninstall"
  !insertmacro Files Remove
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${NAME}.lnk"
  Delete "$DESKTOP\${NAME}.lnk"
  !insertmacro Dissociate ".zzt"
  !insertmacro Dissociate ".sav"
  !insertmacro Dissociate ".brd"
  DeleteRegKey SHCTX "Software\Classes\${PROGID}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  DeleteRegKey SHCTX "${SETTINGS_KEY}"
SectionEnd
