# Installation of the three programs with their desktop entry, icon, manual pages and shell
# completion, and the Debian package built from it by CPack (cpack -G DEB in the build folder).
include(GNUInstallDirs)

install(TARGETS krv740 krv740ctl krv740-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(DIST ${PROJECT_SOURCE_DIR}/dist)
install(FILES ${DIST}/krv740.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${DIST}/krv740.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${DIST}/bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME krv740ctl)
install(FILES ${DIST}/bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME krv740-sim)

# Manual pages go compressed, as Debian keeps them.
find_program(GZIP_EXECUTABLE gzip)
set(MAN_PAGES krv740.1 krv740ctl.1 krv740-sim.1)
set(MAN_OUTPUTS)
foreach(page ${MAN_PAGES})
  if(GZIP_EXECUTABLE)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.gz)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
      COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${DIST}/${page} > ${out}
      DEPENDS ${DIST}/${page} VERBATIM)
  else()
    set(out ${DIST}/${page})
  endif()
  list(APPEND MAN_OUTPUTS ${out})
endforeach()
add_custom_target(manpages ALL DEPENDS ${MAN_OUTPUTS})
install(FILES ${MAN_OUTPUTS} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package. Its dependencies are Debian 12 runtime packages: the libraries the
# programs link (a Qt module added to find_package needs its package here) and the plugins
# and data loaded at run time (platform plugins, the SQLite driver of the event history, a font
# for the Chinese captions; Qt's own Chinese texts are recommended).
set(KRV_DEB_DEPENDS
  "libc6 (>= 2.34)"
  "libstdc++6 (>= 12)"
  "libgcc-s1"
  "libqt6core6 (>= 6.4)"
  "libqt6gui6 (>= 6.4)"
  "libqt6widgets6 (>= 6.4)"
  "libqt6network6 (>= 6.4)"
  "libqt6serialport6 (>= 6.4)"
  "libqt6printsupport6 (>= 6.4)"
  "libqt6sql6 (>= 6.4)"
  "libqt6sql6-sqlite (>= 6.4)"
  "libqt6charts6 (>= 6.4)"
  "libssl3"
  "libmosquitto1"
  "libprotobuf-lite32"
  "qt6-qpa-plugins"
  "fonts-noto-cjk | fonts-wqy-microhei | fonts-wqy-zenhei")
set(KRV_DEB_RECOMMENDS "qt6-translations-l10n")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME krv740)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "KRV")
set(CPACK_PACKAGE_CONTACT "KRV740 Configurator maintainers <krv740@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configurator for the KRV740DC generator-set controller")
set(CPACK_PACKAGE_DESCRIPTION "Desktop program, command line and simulator for the KRV740DC generator-set controller.
krv740 configures and monitors the controller over a Modbus RTU serial line in
English and Chinese; krv740ctl scripts backups and checks; krv740-sim simulates
a controller on a pseudo-terminal.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS ${KRV_DEB_DEPENDS})
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ${KRV_DEB_RECOMMENDS})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
