# cmake/package.cmake: `cpack -G DEB` in the build folder makes a Debian package of what
# `cmake --install` puts in place (the desktop program, its menu entry, icon and settings).
set(CPACK_PACKAGE_NAME outbound-desktop)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Warehouse outbound stock: bills from notice to completion")
set(CPACK_PACKAGE_CONTACT "Warehouse systems <wms@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_STRIP_FILES ON)
# The libraries it links are found by dpkg-shlibdeps; the fonts the bills print in and Qt's own
# texts in the program's language are not linked, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, fonts-noto-cjk, qt6-translations-l10n")
# A site's changes to its settings survive an upgrade.
file(WRITE ${CMAKE_BINARY_DIR}/package/conffiles "/etc/outbound-desktop/settings.toml\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/package/conffiles)
include(CPack)
