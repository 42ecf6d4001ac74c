# The Debian package (make deb): CPack's DEB generator on the install rules of
# cmake/Install.cmake, configured with CMAKE_INSTALL_PREFIX=/usr so that the
# paths written into the menu entries are the package's own. Its dependencies
# come from the executables (dpkg-shlibdeps), not from a list written here.
set(YANITOR_MAINTAINER "Yanitor maintainers <maintainers@users.noreply.c-seed-75ebf8ef.example>"
    CACHE STRING "Maintainer named in the Debian package and its changelog")

# The package's documentation: the copyright notice and a changelog, which
# Debian's policy asks for in every package.
string(TIMESTAMP yanitor_tarih "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file("${yanitor_data}/linux/changelog.in" "${yanitor_uretilen}/changelog" @ONLY)
yanitor_gzip("${yanitor_uretilen}/changelog" "${yanitor_uretilen}/changelog.gz")
install(FILES "${yanitor_data}/linux/copyright" "${yanitor_uretilen}/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME yanitor)
set(CPACK_PACKAGE_VENDOR "Yanitor")
set(CPACK_PACKAGE_CONTACT "${YANITOR_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chat program that learns from you, in Turkish")
set(CPACK_PACKAGE_DESCRIPTION_FILE "${yanitor_data}/linux/package-description.txt")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
include(CPack)
