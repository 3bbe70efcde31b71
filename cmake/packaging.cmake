# `cpack` packs what `cmake --install` installs: on Windows a zip of the program folder
# (`cpack -G ZIP`: kiv-cheat-database-editor-VERSION-windows-x64.zip), on Linux a Debian package
# (`cpack -G DEB`) installing into /usr, its dependencies found from the programs' libraries.
set(CPACK_PACKAGE_NAME kiv-cheat-database-editor)
set(CPACK_PACKAGE_VENDOR "KIV Cheat Database Editor")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor for the plain-text cheat database of the KIV cheat tool")
set(CPACK_PACKAGE_CONTACT "KIV Cheat Database Editor developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-windows-x64)
    # The zip holds one folder of that name, the program folder.
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
