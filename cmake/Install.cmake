# Installing on Linux as a desktop program (GNUInstallDirs): the executables
# yanitor and yanitor-bilgi (Yanitor Bilgi Tabanı), a menu entry for each with
# the launcher both run, the icon in the hicolor theme, AppStream metadata and
# the manual pages.
include(GNUInstallDirs)

# The desktop id of the menu entry and of the AppStream component, in the
# reverse-DNS form AppStream asks for, and that of Bilgi Tabanı's menu entry,
# a second launchable of the same component.
set(YANITOR_APP_ID io.github.yanitor.Yanitor)
set(YANITOR_BILGI_APP_ID io.github.yanitor.YanitorBilgi)
set(yanitor_data "${PROJECT_SOURCE_DIR}/data")
set(yanitor_uretilen "${PROJECT_BINARY_DIR}/install-data")
# The launcher runs the installed programs by their paths, single-quoted for sh.
function(yanitor_sh_quoted degisken yol)
  string(REPLACE "'" "'\\''" tirnakli "${yol}")
  set(${degisken} "'${tirnakli}'" PARENT_SCOPE)
endfunction()
yanitor_sh_quoted(YANITOR_PROGRAM_QUOTED "${CMAKE_INSTALL_FULL_BINDIR}/yanitor")
yanitor_sh_quoted(YANITOR_BILGI_PROGRAM_QUOTED "${CMAKE_INSTALL_FULL_BINDIR}/yanitor-bilgi")
set(yanitor_launcher_dir "${CMAKE_INSTALL_LIBEXECDIR}/yanitor")
set(yanitor_launcher "${CMAKE_INSTALL_FULL_LIBEXECDIR}/yanitor/yanitor-desktop")

# The menu entry's Exec key is a path; one with a character the desktop entry
# format reserves is quoted and escaped as that format says (first for the
# argument, then for the string value).
if(yanitor_launcher MATCHES "^[A-Za-z0-9/._+-]+$")
  set(YANITOR_DESKTOP_EXEC "${yanitor_launcher}")
else()
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" yanitor_arg "${yanitor_launcher}")
  string(REPLACE "\\" "\\\\" yanitor_arg "${yanitor_arg}")
  string(REPLACE "%" "%%" yanitor_arg "${yanitor_arg}")
  set(YANITOR_DESKTOP_EXEC "\"${yanitor_arg}\"")
endif()
# Bilgi Tabanı's entry runs the same launcher, naming the program it starts.
set(YANITOR_BILGI_DESKTOP_EXEC "${YANITOR_DESKTOP_EXEC} yanitor-bilgi")

configure_file("${yanitor_data}/linux/yanitor-desktop.in" "${yanitor_uretilen}/yanitor-desktop" @ONLY)
configure_file("${yanitor_data}/linux/yanitor.desktop.in" "${yanitor_uretilen}/${YANITOR_APP_ID}.desktop" @ONLY)
configure_file("${yanitor_data}/linux/yanitor-bilgi.desktop.in" "${yanitor_uretilen}/${YANITOR_BILGI_APP_ID}.desktop" @ONLY)
configure_file("${yanitor_data}/linux/yanitor.metainfo.xml.in" "${yanitor_uretilen}/${YANITOR_APP_ID}.metainfo.xml" @ONLY)

# Manual pages and changelogs are installed compressed, without a time stamp
# in the gzip header so that two builds give the same bytes.
function(yanitor_gzip girdi cikti)
  execute_process(COMMAND gzip -9 -n -c "${girdi}" OUTPUT_FILE "${cikti}" COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${girdi}")
endfunction()
foreach(sayfa yanitor yanitor-bilgi)
  yanitor_gzip("${yanitor_data}/linux/${sayfa}.1" "${yanitor_uretilen}/${sayfa}.1.gz")
endforeach()

install(TARGETS yanitor yanitor-bilgi RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(PROGRAMS "${yanitor_uretilen}/yanitor-desktop" DESTINATION "${yanitor_launcher_dir}")
install(FILES "${yanitor_uretilen}/${YANITOR_APP_ID}.desktop" "${yanitor_uretilen}/${YANITOR_BILGI_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${yanitor_uretilen}/${YANITOR_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${yanitor_data}/icons/yanitor.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
# The PNGs at every size scripts/make-icons.sh renders.
install(DIRECTORY "${yanitor_data}/icons/hicolor" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")
install(FILES "${yanitor_uretilen}/yanitor.1.gz" "${yanitor_uretilen}/yanitor-bilgi.1.gz"
        DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
