; The Windows installer of Korvane Dediri Pro: a 64-bit NSIS setup program.
;
; It installs for the user who runs it, with no administrator rights: the
; program and its notices into %LOCALAPPDATA%\Programs\Korvane Dediri Pro,
; a Start menu shortcut, and the entry in Apps and features
; (HKCU\...\Uninstall\KorvaneDediriPro). An earlier version found there is
; uninstalled first, by its own uninstaller, so an upgrade leaves one entry
; and no stale file. The uninstaller removes what the installer made and
; nothing else.
;
;   setup.exe                 asks, with the usual pages
;   setup.exe /S              silently, for administrators
;   setup.exe /S /D=C:\Folder silently into another folder (/D= comes last)
;   uninstall.exe [/S]        removes it (silently with /S)
;
; The setup's exit status:
;   0  installed
;   1  not installed: Windows older than 10, or the user cancelled
;   2  not installed: the program is running (close it first)
;   3  not installed: the version already there could not be uninstalled
;      (its uninstaller is missing, damaged or failed); it is left as it was
;   4  not installed: a newer version is already there (silently always; in
;      the wizard when the user answers No)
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
!include WordFunc.nsh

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

!define STATUS_OLDER_WINDOWS 1
!define STATUS_RUNNING 2
!define STATUS_NOT_UNINSTALLED 3
!define STATUS_NEWER_INSTALLED 4

Function .onInit
  ; Qt 6 runs on Windows 10 and later.
  ${IfNot} ${AtLeastWin10}
    MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} needs 64-bit Windows 10 or 11." /SD IDOK
    SetErrorLevel ${STATUS_OLDER_WINDOWS}
    Quit
  ${EndIf}
  ; An older version over a newer one is most likely a mistake: a person is
  ; asked, a silent run leaves the newer one.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "DisplayVersion"
  ${If} $0 != ""
    ${VersionCompare} "$0" "${VERSION}" $1
    ${If} $1 == 1
      ${If} ${Cmd} `MessageBox MB_YESNO|MB_ICONEXCLAMATION|MB_DEFBUTTON2 "${PRODUCT} $0 is installed, which is newer than this ${VERSION}.$\n$\nReplace it with the older ${VERSION}?" /SD IDNO IDNO`
        SetErrorLevel ${STATUS_NEWER_INSTALLED}
        Quit
      ${EndIf}
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "Install"
  ; An earlier version is taken out by its own uninstaller, which knows its
  ; own files; run in place (_?=) so that this waits for it and learns how
  ; it ended. If it cannot do its work, nothing more is done: the earlier
  ; version stays as it was, still working, rather than half replaced.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
    !insertmacro CLOSED_OR_ABORT "$0\korvane.exe"
  ${EndIf}
  !insertmacro CLOSED_OR_ABORT "$INSTDIR\korvane.exe"
  ${If} $0 != ""
    ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "DisplayVersion"
    StrCpy $2 "missing"
    ${If} ${FileExists} "$0\uninstall.exe"
      ClearErrors
      ; /upgrade: 1.0.0's uninstaller then leaves its folder to this.
      ExecWait '"$0\uninstall.exe" /S /upgrade _?=$0' $2
      ${If} ${Errors}
        StrCpy $2 "not started"
      ${EndIf}
    ${EndIf}
    ${If} $2 != 0
      SetErrorLevel ${STATUS_NOT_UNINSTALLED}
      MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} $1 could not be uninstalled (its uninstaller in $0: $2), so ${VERSION} was not installed. $1 is still there." /SD IDOK
      Abort "${PRODUCT} $1 could not be uninstalled."
    ${EndIf}
    ; Run in place, it could not delete itself.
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
  ; Plain command lines, the path quoted: deployment scripts append their
  ; own options (/S) to them.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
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
  ; Started as Apps and features starts it, the uninstaller runs from NSIS's
  ; copy of it in %TEMP%, and the one in the folder goes with the rest once
  ; the process that made the copy has ended (at once, but it need not have
  ; yet). Run in place by an upgrade (_?=), it cannot delete its own file:
  ; the installer that ran it does.
  ${If} $EXEDIR != $INSTDIR
    StrCpy $1 0
    ${Do}
      ClearErrors
      Delete "$INSTDIR\uninstall.exe"
      ${IfNot} ${Errors}
        ${Break}
      ${EndIf}
      Sleep 100
      IntOp $1 $1 + 1
    ${LoopUntil} $1 >= 300
  ${EndIf}
  RMDir "$INSTDIR"
  Delete "${SHORTCUT}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
