# Data built into the executable, so that a copied yanitor(.exe) needs no file
# beside it: the Turkish catalogue of Tk's dialogs and the icon's PNGs, written
# at configure time into a generated source (re-generated when they change).
set(_kaynaklar_cpp "${CMAKE_BINARY_DIR}/generated/resources.cpp")
set(_katalog "${PROJECT_SOURCE_DIR}/data/msgs/tr.msg")
set(_simge_boyutlari 16 32 48 64)

set(_metin "// Generated from data/ by cmake/Resources.cmake; do not edit.\n")
string(APPEND _metin "#include \"tk/resources.h\"\n\nnamespace yanitor {\nnamespace {\n\n")

file(READ "${_katalog}" _katalog_metni)
if(_katalog_metni MATCHES "\\)yanitor\"")
  message(FATAL_ERROR "${_katalog} holds the raw string's delimiter")
endif()
set(_ozet "constexpr std::string_view katalog = R\"yanitor(${_katalog_metni})yanitor\";\n\n")

set(_liste "")
foreach(_boyut IN LISTS _simge_boyutlari)
  set(_png "${PROJECT_SOURCE_DIR}/data/icons/hicolor/${_boyut}x${_boyut}/apps/yanitor.png")
  file(READ "${_png}" _onaltilik HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _baytlar "${_onaltilik}")
  string(REGEX REPLACE "(([^,]*,){16})" "\\1\n    " _baytlar "${_baytlar}")
  string(APPEND _ozet "constexpr unsigned char simge_${_boyut}[] = {\n    ${_baytlar}};\n")
  string(APPEND _liste "    GomuluSimge{${_boyut}, simge_${_boyut}, sizeof simge_${_boyut}},\n")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_png}")
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_katalog}")

string(APPEND _metin "${_ozet}\nconstexpr GomuluSimge simgeler[] = {\n${_liste}};\n\n")
string(APPEND _metin "}  // namespace\n\n")
string(APPEND _metin "std::string_view turkce_katalog() { return katalog; }\n")
string(APPEND _metin "std::span<const GomuluSimge> program_simgeleri() { return simgeler; }\n\n")
string(APPEND _metin "}  // namespace yanitor\n")
# Rewritten only when it changes, so that a re-configure rebuilds nothing.
file(CONFIGURE OUTPUT "${_kaynaklar_cpp}" CONTENT "${_metin}" @ONLY)

add_library(yanitor_resources STATIC "${_kaynaklar_cpp}")
target_include_directories(yanitor_resources PUBLIC src)
target_link_libraries(yanitor_resources PRIVATE yanitor_own_flags)
