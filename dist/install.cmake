# System-wide install:  cmake --install build --prefix /usr   (or /opt/korvan-config)
#
# The program finds everything beside its executable, so it and its run-time
# tree stay together in <prefix>/lib/korvan-config; <prefix>/bin/korvan-config
# is a link to it. Installed by root, that folder is read-only to users: the
# program then keeps each user's settings, profiles and macros under
# $XDG_DATA_HOME/korvan-config/ (see stores/UserFiles.h). `make install`
# (scripts/install-user) remains the per-user install.
set(KORVAN_INSTALL_APPDIR "lib/korvan-config" CACHE STRING
  "Folder under the prefix that holds the program and its run-time tree")
set(KORVAN_INSTALL_UDEVDIR "lib/udev/rules.d" CACHE STRING
  "Folder under the prefix for the udev rule (udev reads /usr/lib/udev/rules.d)")

install(TARGETS korvan-config korvanctl RUNTIME DESTINATION ${KORVAN_INSTALL_APPDIR})
# The scene's library, beside the program, which loads it from there.
install(TARGETS korvan-scene LIBRARY DESTINATION ${KORVAN_INSTALL_APPDIR})
# The manual beside the program, where the About dialog points.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${KORVAN_INSTALL_APPDIR})
install(FILES ${PROJECT_SOURCE_DIR}/dist/linux/korvanctl.bash-completion
  DESTINATION share/bash-completion/completions RENAME korvanctl)
install(DIRECTORY
    ${PROJECT_SOURCE_DIR}/modules/setting ${PROJECT_SOURCE_DIR}/modules/macro
    ${PROJECT_SOURCE_DIR}/modules/i18n ${PROJECT_SOURCE_DIR}/modules/media
    ${PROJECT_SOURCE_DIR}/modules/img
  DESTINATION ${KORVAN_INSTALL_APPDIR}/modules)
# Marks the tree as installed system-wide: the program never writes into it,
# even when run by root (stores/UserFiles.h).
install(FILES ${PROJECT_SOURCE_DIR}/dist/linux/system-wide DESTINATION ${KORVAN_INSTALL_APPDIR}/modules)
install(FILES ${PROJECT_SOURCE_DIR}/dist/linux/70-korvan-keyboard.rules
  DESTINATION ${KORVAN_INSTALL_UDEVDIR})
install(FILES ${PROJECT_SOURCE_DIR}/dist/linux/korvan-config.png
  DESTINATION share/icons/hicolor/256x256/apps)
# Software centres find the program, and the keyboard it serves, by this.
install(FILES ${PROJECT_SOURCE_DIR}/dist/linux/org.korvan.Config.metainfo.xml
  DESTINATION share/metainfo)
# The manual pages; their header names the project's version.
foreach(page korvan-config.1 korvanctl.1)
  configure_file(${PROJECT_SOURCE_DIR}/dist/linux/${page}.in ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page} DESTINATION share/man/man1)
endforeach()

# The link in bin, and a desktop entry that starts the program by its full
# path (a prefix such as /opt is on nobody's PATH). Both at install time, when
# the prefix and DESTDIR are known.
install(CODE "
  set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  file(MAKE_DIRECTORY \"\${root}/bin\" \"\${root}/share/applications\")
  file(CREATE_LINK \"../${KORVAN_INSTALL_APPDIR}/korvan-config\" \"\${root}/bin/korvan-config\" SYMBOLIC)
  file(CREATE_LINK \"../${KORVAN_INSTALL_APPDIR}/korvanctl\" \"\${root}/bin/korvanctl\" SYMBOLIC)
  file(READ \"${PROJECT_SOURCE_DIR}/dist/linux/org.korvan.Config.desktop\" entry)
  string(REGEX REPLACE \"\\nExec=[^\\n]*\" \"\\nExec=\\\"\${CMAKE_INSTALL_PREFIX}/bin/korvan-config\\\"\" entry \"\${entry}\")
  file(WRITE \"\${root}/share/applications/org.korvan.Config.desktop\" \"\${entry}\")
  message(STATUS \"Installing: \${root}/bin/korvan-config -> ../${KORVAN_INSTALL_APPDIR}/korvan-config\")
")

# Profiles by application: the KWin script the program loads from beside
# itself, and the GNOME Shell extension (enabled by the user).
install(FILES ${PROJECT_SOURCE_DIR}/dist/kwin/korvan-focus.js DESTINATION ${KORVAN_INSTALL_APPDIR}/kwin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/dist/gnome-shell/korvan-focus@korvan.example
  DESTINATION share/gnome-shell/extensions)
