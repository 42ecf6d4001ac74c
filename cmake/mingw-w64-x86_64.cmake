# Cross-build for 64-bit Windows with Debian's mingw-w64, e.g.
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DYANITOR_WINDOWS_DEPS=build-windows/deps/prefix
# YANITOR_WINDOWS_DEPS is where scripts/windows/build-deps.sh installed Tcl/Tk,
# GoogleTest and the RapidJSON headers. Programs run under Wine (tests too).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_uclu x86_64-w64-mingw32)
# The posix-thread variant: the win32 one has no std::mutex, which GoogleTest needs.
set(CMAKE_C_COMPILER ${_uclu}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_uclu}-g++-posix)
set(CMAKE_RC_COMPILER ${_uclu}-windres)
set(CMAKE_AR ${_uclu}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${_uclu}-ranlib CACHE FILEPATH "")

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES YANITOR_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/${_uclu})
if(YANITOR_WINDOWS_DEPS)
  get_filename_component(YANITOR_WINDOWS_DEPS "${YANITOR_WINDOWS_DEPS}" ABSOLUTE)
  list(APPEND CMAKE_FIND_ROOT_PATH "${YANITOR_WINDOWS_DEPS}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes and winpthread linked in: the programs need no DLL
# beyond Windows' own.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Wine runs the test programs (CTest, and GoogleTest's discovery at build
# time) through scripts/windows/wine.sh, in a prefix of the build tree's own.
if(NOT YANITOR_WINE_PREFIX)
  set(YANITOR_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine")
endif()
# In-process tests start Tcl themselves: they take its scripts from the
# dependencies' prefix, through Wine's Z: drive.
set(_tcl_library)
if(YANITOR_WINDOWS_DEPS)
  set(_tcl_library "TCL_LIBRARY=Z:${YANITOR_WINDOWS_DEPS}/lib/tcl8.6")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR
    env ${_tcl_library} "${CMAKE_CURRENT_LIST_DIR}/../scripts/windows/wine.sh" "${YANITOR_WINE_PREFIX}")
