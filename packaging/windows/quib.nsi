; The Windows installer: one step, for the current user alone, no administrator rights.
; makensis is given VERSION (the project's version), EXE (the quib.exe to install), README (the
; readme text in Windows' form), LICENSE (the licence page's text) and OUTFILE.
; Built by tools/windows/build-release.sh.

Unicode true
; A 64-bit installer for a 64-bit program; the 32-bit stub would also not run under wine64.
Target amd64-unicode
RequestExecutionLevel user
ManifestSupportedOS all
ManifestDPIAware true
SetCompressor /SOLID lzma
; No file's build time is stored: the installer's bytes depend on the files' contents alone.
SetDateSave off

!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quib"

Name "Quib"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Quib"
BrandingText "Quib ${VERSION}"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=0 "ProductName" "Quib"
VIAddVersionKey /LANG=0 "CompanyName" "Yalt"
VIAddVersionKey /LANG=0 "LegalCopyright" "Yalt"
VIAddVersionKey /LANG=0 "FileDescription" "Quib Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The pages speak the user's language: Japanese, else English (the first one inserted).
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "Quib"
  SetOutPath "$INSTDIR"
  ; Over an earlier install these replace its files; Birth.txt is in the profile folder and
  ; is never touched.
  File "/oname=quib.exe" "${EXE}"
  File "/oname=readme.txt" "${README}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The shortcut's working folder is the one the shortcut is made in: the profile folder, where
  ; the program then keeps Birth.txt.
  SetOutPath "$PROFILE"
  CreateShortcut "$SMPROGRAMS\Quib.lnk" "$INSTDIR\quib.exe" "" "$INSTDIR\quib.exe" 0

  WriteRegStr HKCU "${UNINST_KEY}" "DisplayName" "Quib"
  WriteRegStr HKCU "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINST_KEY}" "Publisher" "Yalt"
  WriteRegStr HKCU "${UNINST_KEY}" "DisplayIcon" "$INSTDIR\quib.exe,0"
  WriteRegStr HKCU "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINST_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINST_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINST_KEY}" "NoRepair" 1
  ; In kilobytes, as "Apps & features" reads it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINST_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  ; Only the files the installer wrote: anything else in the folder (a Birth.txt of the user's)
  ; stays, and so does the folder then.
  Delete "$INSTDIR\quib.exe"
  Delete "$INSTDIR\readme.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Quib.lnk"
  DeleteRegKey HKCU "${UNINST_KEY}"
SectionEnd
