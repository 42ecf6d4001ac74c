; The Windows installer, built by scripts/windows/pack.sh with makensis:
;   makensis -INPUTCHARSET UTF8 -DKAYNAK=FOLDER -DSIMGE=ICO -DSURUM=VERSION -DCIKTI=SETUP installer.nsi
; FOLDER is the packed program (yanitor.exe, yanitor-bilgi.exe and lib/), as
; in the zip.
; A per-user install that needs no administrator: the programs go to
; %LOCALAPPDATA%\Programs\Yanitor, their knowledge base lives in
; %APPDATA%\Yanitor (the working folder of both Start-menu shortcuts, Yanitor
; and Yanitor Bilgi Tabanı), and the uninstaller removes the programs but
; never the knowledge base, which is the user's.
; A 64-bit installer, as the program is (a 64-bit-only Wine runs no other).
Target amd64-unicode
!ifndef KAYNAK | SIMGE | SURUM | CIKTI
  !error "KAYNAK, SIMGE, SURUM and CIKTI must be given with -D"
!endif

!include MUI2.nsh
!include FileFunc.nsh

!define KAYIT "Software\Microsoft\Windows\CurrentVersion\Uninstall\Yanitor"

Name "Yanitor"
OutFile "${CIKTI}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Yanitor"
SetCompressor /SOLID lzma

!define MUI_ICON "${SIMGE}"
!define MUI_UNICON "${SIMGE}"
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION baslat
!define MUI_UNCONFIRMPAGE_TEXT_TOP "$(bilgi_tabani_kalir)"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first language is the one used when the user's is neither.
!insertmacro MUI_LANGUAGE "Turkish"
!insertmacro MUI_LANGUAGE "English"

LangString bilgi_tabani_kalir ${LANG_TURKISH} "Yanitor bilgisayarınızdan kaldırılacak. Bilgi tabanınız ($APPDATA\Yanitor\veritabani.json) silinmez."
LangString bilgi_tabani_kalir ${LANG_ENGLISH} "Yanitor will be removed from your computer. Your knowledge base ($APPDATA\Yanitor\veritabani.json) is kept."

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  ; An earlier version's Tcl/Tk scripts go, so that none of them is left over.
  RMDir /r "$INSTDIR\lib"
  File /r "${KAYNAK}/*"
  File "/oname=yanitor.ico" "${SIMGE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; Yanitor keeps its knowledge base in the folder it is started in, and
  ; Bilgi Tabanı works on it there too.
  CreateDirectory "$APPDATA\Yanitor"
  SetOutPath "$APPDATA\Yanitor"
  CreateShortcut "$SMPROGRAMS\Yanitor.lnk" "$INSTDIR\yanitor.exe" "" "$INSTDIR\yanitor.ico" 0
  CreateShortcut "$SMPROGRAMS\Yanitor Bilgi Tabanı.lnk" "$INSTDIR\yanitor-bilgi.exe" "" "$INSTDIR\yanitor.ico" 0

  WriteRegStr HKCU "${KAYIT}" "DisplayName" "Yanitor"
  WriteRegStr HKCU "${KAYIT}" "DisplayVersion" "${SURUM}"
  WriteRegStr HKCU "${KAYIT}" "Publisher" "Yanitor"
  WriteRegStr HKCU "${KAYIT}" "DisplayIcon" "$INSTDIR\yanitor.ico"
  WriteRegStr HKCU "${KAYIT}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${KAYIT}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${KAYIT}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${KAYIT}" "NoModify" 1
  WriteRegDWORD HKCU "${KAYIT}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${KAYIT}" "EstimatedSize" $0
SectionEnd

; "Run Yanitor" on the last page: started as the shortcut starts it.
Function baslat
  SetOutPath "$APPDATA\Yanitor"
  Exec '"$INSTDIR\yanitor.exe"'
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Yanitor.lnk"
  Delete "$SMPROGRAMS\Yanitor Bilgi Tabanı.lnk"
  Delete "$INSTDIR\yanitor.exe"
  Delete "$INSTDIR\yanitor-bilgi.exe"
  Delete "$INSTDIR\yanitor.ico"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\NOTICES.txt"
  RMDir /r "$INSTDIR\lib"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${KAYIT}"
  ; $APPDATA\Yanitor stays, with the knowledge base in it.
SectionEnd
