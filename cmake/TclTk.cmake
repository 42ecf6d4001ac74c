# Provides yanitor::tcltk, the Tcl and Tk 8.6 headers and libraries.
add_library(yanitor::tcltk INTERFACE IMPORTED)
if(NOT WIN32)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(TCLTK REQUIRED IMPORTED_TARGET tcl8.6 tk8.6)
  target_link_libraries(yanitor::tcltk INTERFACE PkgConfig::TCLTK)
endif()
