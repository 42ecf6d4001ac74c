# Installing on Linux as a desktop program (GNUInstallDirs): the executable,
# the menu entry with the launcher it runs, the icon in the hicolor theme,
# AppStream metadata and the manual page.
include(GNUInstallDirs)

# The desktop id of the menu entry and of the AppStream component, in the
# reverse-DNS form AppStream asks for.
set(YANITOR_APP_ID io.github.yanitor.Yanitor)
set(yanitor_data "${PROJECT_SOURCE_DIR}/data")
set(yanitor_uretilen "${PROJECT_BINARY_DIR}/install-data")
# The launcher runs the installed program by its path, single-quoted for sh.
string(REPLACE "'" "'\\''" YANITOR_PROGRAM_QUOTED "${CMAKE_INSTALL_FULL_BINDIR}/yanitor")
set(YANITOR_PROGRAM_QUOTED "'${YANITOR_PROGRAM_QUOTED}'")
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

configure_file("${yanitor_data}/linux/yanitor-desktop.in" "${yanitor_uretilen}/yanitor-desktop" @ONLY)
configure_file("${yanitor_data}/linux/yanitor.desktop.in" "${yanitor_uretilen}/${YANITOR_APP_ID}.desktop" @ONLY)
configure_file("${yanitor_data}/linux/yanitor.metainfo.xml.in" "${yanitor_uretilen}/${YANITOR_APP_ID}.metainfo.xml" @ONLY)

# Manual pages and changelogs are installed compressed, without a time stamp
# in the gzip header so that two builds give the same bytes.
function(yanitor_gzip girdi cikti)
  execute_process(COMMAND gzip -9 -n -c "${girdi}" OUTPUT_FILE "${cikti}" COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${girdi}")
endfunction()
yanitor_gzip("${yanitor_data}/linux/yanitor.1" "${yanitor_uretilen}/yanitor.1.gz")

install(TARGETS yanitor RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(PROGRAMS "${yanitor_uretilen}/yanitor-desktop" DESTINATION "${yanitor_launcher_dir}")
install(FILES "${yanitor_uretilen}/${YANITOR_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${yanitor_uretilen}/${YANITOR_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${yanitor_data}/icons/yanitor.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
# The PNGs at every size scripts/make-icons.sh renders.
install(DIRECTORY "${yanitor_data}/icons/hicolor" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")
install(FILES "${yanitor_uretilen}/yanitor.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
