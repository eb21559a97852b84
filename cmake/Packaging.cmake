# `make package`: two Debian packages. kelpra is the game, with its resources
# (and the materials of a first start) beside the program in /usr/lib/kelpra,
# where it looks for them; kelpra-material-server is the list server with its
# materials tree and a systemd unit.
include(GNUInstallDirs)

install(TARGETS kelpra RUNTIME DESTINATION lib/kelpra COMPONENT game)
install(DIRECTORY ${KELPRA_RESOURCES}/ DESTINATION lib/kelpra/resources COMPONENT game)
install(CODE "file(MAKE_DIRECTORY \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games)
  file(CREATE_LINK ../lib/kelpra/kelpra \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/kelpra SYMBOLIC)"
  COMPONENT game)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/kelpra.desktop DESTINATION share/applications COMPONENT game)
install(DIRECTORY ${KELPRA_ICONS} DESTINATION share/icons COMPONENT game)

install(TARGETS kelpra-material-server RUNTIME DESTINATION lib/kelpra-material-server COMPONENT server)
install(DIRECTORY ${KELPRA_MATERIALS} DESTINATION lib/kelpra-material-server COMPONENT server)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION lib/kelpra-material-server/resources/data
        COMPONENT server)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/kelpra-material-server.service DESTINATION lib/systemd/system
        COMPONENT server)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/kelpra-material-server.default DESTINATION /etc/default
        RENAME kelpra-material-server COMPONENT server)
install(FILES ${CMAKE_SOURCE_DIR}/docs/deploy.md ${CMAKE_SOURCE_DIR}/packaging/kelpra-materials.nginx
        DESTINATION share/doc/kelpra-material-server COMPONENT server)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kelpra developers <kelpra@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Kelpra, a fishing game")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME kelpra)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# Opened by name when needed, so the library scan cannot see them: libcurl
# with the first request, and the window's and the sound's back ends when SDL
# (linked into the game) starts them: the ones Debian's own SDL of the same
# version links.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "libcurl4, libx11-6, libxext6, libxcursor1, libxfixes3, libxi6, \
libxrandr2, libxss1, libxkbcommon0, libwayland-client0, libwayland-cursor0, libwayland-egl1, libdecor-0-0, \
libdrm2, libgbm1, libasound2, libpulse0, libsamplerate0")
set(CPACK_COMPONENT_GAME_DESCRIPTION "A fishing game for a phone or a computer.\n The player flies between the world's seas, casts, fights the fish and keeps\n a library of every species caught.")
set(CPACK_DEBIAN_SERVER_PACKAGE_NAME kelpra-material-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_COMPONENT_SERVER_DESCRIPTION "Serves Kelpra's area materials.\n The material lists and pictures the game downloads, with a systemd unit\n (kelpra-material-server.service) and the nginx example of deploy.md.")
include(CPack)
