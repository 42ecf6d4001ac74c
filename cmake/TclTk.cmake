# Provides yanitor::tcltk, the Tcl and Tk 8.6 headers and libraries.
add_library(yanitor::tcltk INTERFACE IMPORTED)
if(NOT WIN32)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(TCLTK REQUIRED IMPORTED_TARGET tcl8.6 tk8.6)
  target_link_libraries(yanitor::tcltk INTERFACE PkgConfig::TCLTK)
else()
  # Windows: the static Tcl/Tk that scripts/windows/build-deps.sh cross-builds,
  # found through the toolchain's root path. Tk's resources (cursors, dialog
  # templates) go in as an object file; its stub libraries and the Win32
  # system libraries complete the static link.
  find_path(TCLTK_INCLUDE_DIR tk.h REQUIRED)
  find_library(TCL_LIBRARY tcl86 REQUIRED)
  find_library(TCL_STUB_LIBRARY tclstub86 REQUIRED)
  find_library(TK_LIBRARY tk86 REQUIRED)
  find_library(TK_STUB_LIBRARY tkstub86 REQUIRED)
  get_filename_component(_tk_lib_dir "${TK_LIBRARY}" DIRECTORY)
  find_file(TK_RESOURCE_OBJECT tk_base.res.o HINTS "${_tk_lib_dir}" NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  target_include_directories(yanitor::tcltk SYSTEM INTERFACE ${TCLTK_INCLUDE_DIR})
  target_compile_definitions(yanitor::tcltk INTERFACE STATIC_BUILD)
  target_link_libraries(yanitor::tcltk INTERFACE
    ${TK_RESOURCE_OBJECT} ${TK_LIBRARY} ${TK_STUB_LIBRARY} ${TCL_LIBRARY} ${TCL_STUB_LIBRARY}
    netapi32 kernel32 user32 advapi32 userenv ws2_32 gdi32 comdlg32 imm32 comctl32 shell32 uuid ole32 oleaut32)
endif()
