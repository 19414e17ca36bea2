# Install rules and the Debian package (make package). Everything goes below one prefix: the
# programs in bin/, their data in share/soltarin/, which the programs find from their own place,
# so an installed tree still works after it is moved.
set(SOLTARIN_DATADIR ${CMAKE_INSTALL_DATADIR}/soltarin)
set(SOLTARIN_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/soltarin)
# The release the metainfo, the man pages and the package name.
set(SOLTARIN_RELEASE_DATE 2027-01-02)

install(TARGETS soltarin soltarin-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/Assets/ DESTINATION ${SOLTARIN_DATADIR}/Assets)
install(DIRECTORY ${CMAKE_BINARY_DIR}/server-data/ DESTINATION ${SOLTARIN_DATADIR}/server-data)

# Desktop integration, under the maker's application id.
install(FILES ${CMAKE_SOURCE_DIR}/desktop/${SOLTARIN_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_SOURCE_DIR}/desktop/${SOLTARIN_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/desktop/${SOLTARIN_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${SOLTARIN_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${SOLTARIN_ICON_ROOT}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# Man pages and the changelog compressed as Debian wants them (gzip -9n: no name, no date), so
# the bytes never vary.
find_program(GZIP gzip REQUIRED)
set(compressed "")
foreach(page soltarin.1 soltarin-server.1)
  configure_file(${CMAKE_SOURCE_DIR}/desktop/${page}.in ${CMAKE_BINARY_DIR}/desktop/${page} @ONLY)
  list(APPEND compressed ${page})
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/desktop/changelog.in ${CMAKE_BINARY_DIR}/desktop/changelog @ONLY)
list(APPEND compressed changelog)
set(compressed_outputs "")
foreach(f ${compressed})
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/desktop/${f}.gz
    COMMAND ${GZIP} -9nkf ${CMAKE_BINARY_DIR}/desktop/${f}
    DEPENDS ${CMAKE_BINARY_DIR}/desktop/${f}
    VERBATIM)
  list(APPEND compressed_outputs ${CMAKE_BINARY_DIR}/desktop/${f}.gz)
endforeach()
add_custom_target(desktop_files ALL DEPENDS ${compressed_outputs})
install(FILES ${CMAKE_BINARY_DIR}/desktop/soltarin.1.gz ${CMAKE_BINARY_DIR}/desktop/soltarin-server.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/desktop/changelog.gz DESTINATION ${SOLTARIN_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/desktop/copyright DESTINATION ${SOLTARIN_DOCDIR})
# The JPEG decoder is linked in on purpose (one shared library fewer at every start).
install(FILES ${CMAKE_SOURCE_DIR}/desktop/lintian-overrides DESTINATION
        ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME soltarin)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/resources/fonts/Cinzel-OFL.txt
              ${CMAKE_SOURCE_DIR}/resources/fonts/LiberationSerif-LICENSE.txt
        DESTINATION ${SOLTARIN_DOCDIR})

# The package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME soltarin)
set(CPACK_PACKAGE_VENDOR Larkmoss)
set(CPACK_PACKAGE_CONTACT "Larkmoss <support@larkmoss.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "oracle cards: a deck of 44, guided readings and a journal")
# CPack indents each line by one space, as the control file wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "An illustrated deck of 44 oracle cards with guided readings of one,
three or five cards, the whole deck to browse, a journal of saved
readings and sharing through the maker's web server, in a desktop
window that can also emulate the phones and tablets it was made for.
The package also holds soltarin-server, the maker's web server.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://larkmoss.example/soltarin/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# The libraries the programs link are found by dpkg-shlibdeps; those the program opens while
# running (the window, vector drawings, dates and upper case, HTTP) are named here, by the
# packages of the versions it was built against.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
string(REGEX MATCH "^[0-9]+" icu_major "${ICU_icu-i18n_VERSION}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-2.0-0 (>= ${SDL2_VERSION}), librsvg2-2, libicu${icu_major}, libcurl4")
include(CPack)
