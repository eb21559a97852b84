# `make package`: two Debian packages, built against Debian's shared SDL family
# (KELPRA_SYSTEM_LIBS). kelpra is the game, with its resources (and the
# materials of a first start) beside the program in /usr/lib/kelpra, where it
# looks for them; its fonts are Debian's font packages', linked in place.
# kelpra-material-server is the list server with its materials tree and a
# systemd unit, enabled on install as Debian's helpers do.
include(GNUInstallDirs)

install(TARGETS kelpra RUNTIME DESTINATION lib/kelpra COMPONENT game)
install(DIRECTORY ${KELPRA_RESOURCES}/ DESTINATION lib/kelpra/resources COMPONENT game
        PATTERN fonts EXCLUDE)
# The font files of Debian's font packages, under the names the game looks for.
foreach(font IN LISTS KELPRA_FONT_PATHS)
  get_filename_component(name ${font} NAME_WE)
  file(RELATIVE_PATH target /usr/lib/kelpra/resources/fonts ${font})
  install(CODE "file(MAKE_DIRECTORY \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/kelpra/resources/fonts)
    file(CREATE_LINK ${target} \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/kelpra/resources/fonts/${name}.ttf SYMBOLIC)"
    COMPONENT game)
endforeach()
install(CODE "file(MAKE_DIRECTORY \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games)
  file(CREATE_LINK ../lib/kelpra/kelpra \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/kelpra SYMBOLIC)"
  COMPONENT game)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/kelpra.desktop DESTINATION share/applications COMPONENT game)
install(CODE "file(MAKE_DIRECTORY \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/sbin)
  file(CREATE_LINK ../lib/kelpra-material-server/kelpra-material-server
    \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/sbin/kelpra-material-server SYMBOLIC)"
  COMPONENT server)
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

# Debian's documents of each package: its copyright, its changelog (compressed
# as Debian's tools do) and its manual page.
set(KELPRA_DEBIAN_DOCS ${CMAKE_BINARY_DIR}/debian-docs)
file(MAKE_DIRECTORY ${KELPRA_DEBIAN_DOCS})
foreach(file changelog:changelog.gz kelpra.6:kelpra.6.gz kelpra-material-server.8:kelpra-material-server.8.gz)
  string(REPLACE ":" ";" pair ${file})
  list(GET pair 0 source)
  list(GET pair 1 packed)
  execute_process(COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/${source}
    OUTPUT_FILE ${KELPRA_DEBIAN_DOCS}/${packed} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set(KELPRA_DEBIAN_PACKAGES game kelpra server kelpra-material-server)
while(KELPRA_DEBIAN_PACKAGES)
  list(POP_FRONT KELPRA_DEBIAN_PACKAGES component package)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${KELPRA_DEBIAN_DOCS}/changelog.gz
          DESTINATION share/doc/${package} COMPONENT ${component})
endwhile()
install(FILES ${KELPRA_DEBIAN_DOCS}/kelpra.6.gz DESTINATION share/man/man6 COMPONENT game)
install(FILES ${KELPRA_DEBIAN_DOCS}/kelpra-material-server.8.gz DESTINATION share/man/man8 COMPONENT server)

set(KELPRA_MAINTAINER "Kelpra developers <developers@kelpra.games>" CACHE STRING
  "The Maintainer field of the Debian packages")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KELPRA_MAINTAINER})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE kelpra)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME kelpra)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# libcurl is opened by name with the first request, so the library scan cannot
# see it; the fonts are linked from Debian's font packages.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "libcurl4, fonts-dejavu-core, fonts-comfortaa, fonts-ipafont-gothic")
set(CPACK_DEBIAN_GAME_DESCRIPTION "fishing game for phones and computers
Fly between the fishing areas of the world, pay the fee to go out on the
water, cast, wait for a bite, set the hook and fight the fish while you watch
the line's tension. Keep a record book of every species, buy tackle in each
area's store, and earn gold and diamonds. Each area's pictures come from the
game's material server.")
set(CPACK_DEBIAN_SERVER_PACKAGE_NAME kelpra-material-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "init-system-helpers (>= 1.54~)")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/packaging/server-scripts/conffiles
  ${CMAKE_SOURCE_DIR}/packaging/server-scripts/postinst ${CMAKE_SOURCE_DIR}/packaging/server-scripts/prerm
  ${CMAKE_SOURCE_DIR}/packaging/server-scripts/postrm)
set(CPACK_DEBIAN_SERVER_DESCRIPTION "material server for the Kelpra fishing game
Answers the game's material list requests and serves the pictures of each
fishing area that the game downloads. It runs as the systemd unit
kelpra-material-server.service, with its options in
/etc/default/kelpra-material-server; the nginx example in its documents
serves the same tree without it.")
include(CPack)
