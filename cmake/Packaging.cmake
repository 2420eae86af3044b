# Installation and the Debian package (cpack -G DEB, or the `package` target): the programs in
# /usr/bin, the shipped templates and the schema in /usr/share/tavlora, a desktop entry, an
# icon, manual pages, and an example systemd timer for a nightly backup.
set(TAVLORA_PKG ${CMAKE_SOURCE_DIR}/packaging)
# Debian names the documentation folder after the package, not after the project.
set(TAVLORA_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/tavlora)

install(TARGETS tavlora tavlora-yedek tavlora-admin callsim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/raporlar/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tavlora/raporlar
    FILES_MATCHING PATTERN "*.fr3")
install(FILES ${CMAKE_SOURCE_DIR}/data/schema.sql DESTINATION ${CMAKE_INSTALL_DATADIR}/tavlora)
install(FILES ${TAVLORA_PKG}/tavlora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TAVLORA_PKG}/tavlora.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${TAVLORA_PKG}/systemd/tavlora-yedek.service ${TAVLORA_PKG}/systemd/tavlora-yedek.timer
    DESTINATION ${TAVLORA_DOCDIR}/examples)
install(FILES ${TAVLORA_PKG}/copyright DESTINATION ${TAVLORA_DOCDIR})

# Debian wants manual pages and the changelog compressed, reproducibly (no name, no time stamp).
find_program(TAVLORA_GZIP gzip REQUIRED)
set(gzipped)
foreach(page tavlora tavlora-yedek tavlora-admin callsim)
    set(out ${CMAKE_BINARY_DIR}/packaging/${page}.1.gz)
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
        COMMAND ${TAVLORA_GZIP} -9n -c ${TAVLORA_PKG}/man/${page}.1 > ${out}
        DEPENDS ${TAVLORA_PKG}/man/${page}.1 VERBATIM)
    list(APPEND gzipped ${out})
    install(FILES ${out} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
set(out ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND ${TAVLORA_GZIP} -9n -c ${TAVLORA_PKG}/changelog > ${out}
    DEPENDS ${TAVLORA_PKG}/changelog VERBATIM)
list(APPEND gzipped ${out})
install(FILES ${out} DESTINATION ${TAVLORA_DOCDIR})
add_custom_target(tavlora_packaging_files ALL DEPENDS ${gzipped})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavlora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Velorin)
set(CPACK_PACKAGE_CONTACT "Velorin <tavlora@velorin.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "telephone order desk with caller ID")
set(CPACK_PACKAGE_DESCRIPTION "Tavlora is a desktop order desk for restaurants and shops that take
orders by telephone. A caller-ID box on a serial port reports each call; the
program stores it in a MariaDB or MySQL database, finds the caller among the
customers, and lets the operator register a new customer or take an order on
one screen. Around that: customers, orders, calls, branches and users, printed
reports from editable templates, and backup and restore as SQL scripts
(also from the command line with tavlora-yedek).")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://velorin.invalid/tavlora")
# The libraries the programs link (Qt, libmariadb, libsodium, zlib) come from dpkg-shlibdeps;
# what Qt loads at run time is named here: the MySQL/MariaDB driver, the platform and image
# plugins, and Qt's Turkish texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-mysql, qt6-qpa-plugins, libqt6svg6, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "mariadb-server")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
