# Installation to standard paths and the Debian package ("cpack -G DEB" in the build directory).
include(GNUInstallDirs)

foreach(program jxc jxc-admin)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/jxc.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/jxc.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Scheduled backups: the script, and a systemd timer the administrator enables.
install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/jxc-backup-all DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/jxc-backup.service ${PROJECT_SOURCE_DIR}/packaging/jxc-backup.timer
        DESTINATION lib/systemd/system)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/jxc-backup.default DESTINATION /etc/default RENAME jxc-backup)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME jxc)
set(CPACK_PACKAGE_VENDOR "jxc")
set(CPACK_PACKAGE_CONTACT "jxc maintainers <jxc@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Purchase, sale and stock management for small trading companies")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the linker cannot see: Qt's database drivers and display plugins are loaded at run time, the
# Chinese font and Qt's own Chinese texts are data.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libqt6sql6-psql, qt6-qpa-plugins, qt6-translations-l10n, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "postgresql")
# The backup settings are the administrator's: an upgrade keeps his changes.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/conffiles)
include(CPack)
