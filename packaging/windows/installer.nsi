; The Windows installer of Korvane Dediri Pro: a 64-bit NSIS setup program.
;
; It installs for the user who runs it, with no administrator rights: the
; program and its notices into %LOCALAPPDATA%\Programs\Korvane Dediri Pro,
; a Start menu shortcut, and the entry in Apps and features
; (HKCU\...\Uninstall\KorvaneDediriPro). An earlier version found there is
; uninstalled first, so an upgrade leaves one entry and no stale file. The
; uninstaller removes what the installer made and nothing else.
;
;   setup.exe                 asks, with the usual pages
;   setup.exe /S              silently, for administrators
;   setup.exe /S /D=C:\Folder silently into another folder (/D= comes last)
;   uninstall.exe /S          removes it silently (add _?=FOLDER to wait for it)
;
; packaging/windows/make-downloads.sh compiles it with these defines:
;   VERSION      1.2.3            PUBLISHER, YEAR  from packaging/copyright
;   STAGE        the folder whose files are installed
;   FILES_IN     an include with the File lines, FILES_OUT one with the Deletes
;   ICON         the program's .ico   OUTFILE  the setup program to write
;   SIGN         (optional) a command that signs the file named by its argument

Unicode true
Target amd64-unicode
; One solid LZMA stream over everything: the exe is most of it, and a
; dictionary as large as the exe (more gains nothing: 16 MB to 64 MB, the
; same bytes; 8 MB, 1.4 kB more).
SetCompressor /SOLID /FINAL lzma
SetCompressorDictSize 16
; The files keep their dates: the commit's, which the stage carries.
SetDateSave on
RequestExecutionLevel user
ManifestSupportedOS all
ManifestDPIAware true

!define PRODUCT "Korvane Dediri Pro"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\KorvaneDediriPro"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PUBLISHER}"
; Per user, in the folder Windows keeps for programs installed that way.
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
; An upgrade goes where the earlier version is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) ${YEAR} ${PUBLISHER}"

!ifdef SIGN
  !finalize '${SIGN} "%1"'
  !uninstfinalize '${SIGN} "%1"'
!endif

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinVer.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_LICENSEPAGE_TEXT_TOP "${PRODUCT} is freeware. It contains Qt, under the GNU LGPL."
!define MUI_FINISHPAGE_RUN "$INSTDIR\korvane.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT}"

!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The file of a running program can be neither replaced nor deleted: the
; user is asked to close it, and a silent run stops (status 2) before it
; has changed anything.
!macro CLOSED_OR_ABORT FILE
  ${Do}
    ${IfNot} ${FileExists} "${FILE}"
      ${Break}
    ${EndIf}
    ClearErrors
    FileOpen $9 "${FILE}" a
    ${IfNot} ${Errors}
      FileClose $9
      ${Break}
    ${EndIf}
    ${If} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PRODUCT} is running. Close it, then choose Retry." /SD IDCANCEL IDCANCEL`
      Abort "${PRODUCT} is running."
    ${EndIf}
  ${Loop}
!macroend

Function .onInit
  ; Qt 6 runs on Windows 10 and later.
  ${IfNot} ${AtLeastWin10}
    MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} needs 64-bit Windows 10 or 11." /SD IDOK
    SetErrorLevel 1
    Quit
  ${EndIf}
FunctionEnd

Section "Install"
  ; An earlier version is taken out by its own uninstaller, which knows its
  ; own files; run in place (_?=) so that it finishes before this goes on.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
    !insertmacro CLOSED_OR_ABORT "$0\korvane.exe"
  ${EndIf}
  !insertmacro CLOSED_OR_ABORT "$INSTDIR\korvane.exe"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\uninstall.exe"
    ExecWait '"$0\uninstall.exe" /S /upgrade _?=$0'
    Delete "$0\uninstall.exe"
    RMDir "$0"
  ${EndIf}

  !include "${FILES_IN}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\korvane.exe" "" "$INSTDIR\korvane.exe" 0 \
    SW_SHOWNORMAL "" "Courtside tally of a tennis player's serves and points"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\korvane.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  ; In place (_?=), so that whoever starts it can wait for it to finish.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" _?=$INSTDIR'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${URL}"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $1 $2 $3
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $1
SectionEnd

Function un.onInit
  !insertmacro CLOSED_OR_ABORT "$INSTDIR\korvane.exe"
FunctionEnd

Section "Uninstall"
  !include "${FILES_OUT}"
  ; The uninstaller runs either in place (_?=, as Apps and features starts
  ; it) or, started without, from a copy in %TEMP%; the file that runs
  ; cannot delete itself.
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; The per-user programs folder exists once a first program is in it;
  ; left empty, it goes again.
  RMDir "$LOCALAPPDATA\Programs"
  Delete "${SHORTCUT}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; The user's list of uninstallers exists once a first program is in it.
  DeleteRegKey /ifempty HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
SectionEnd

; What is left is the running uninstaller and its folder: when it closes, a
; hidden command interpreter deletes them once it has ended, trying for ten
; seconds. Not when an upgrade runs it: the new version's files are about to
; go there.
Function un.onUninstSuccess
  ClearErrors
  ${un.GetOptions} $CMDLINE "/upgrade" $0
  ${IfNot} ${Errors}
    Return
  ${EndIf}
  SetOutPath "$TEMP"
  ExecShell "open" "$SYSDIR\cmd.exe" \
    '/c for /l %i in (1,1,10) do (ping -n 2 127.0.0.1 >nul & del "$EXEPATH" 2>nul & if not exist "$EXEPATH" (rd "$EXEDIR" 2>nul & rd "$LOCALAPPDATA\Programs" 2>nul & exit))' \
    SW_HIDE
FunctionEnd
