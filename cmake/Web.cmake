# The browser build (emscripten): the game as build/web/kelpra.js and .wasm,
# its resources staged in build/web/package, the icons; scripts/publish-web
# then writes the deployable tree (build/web/public) from them. The
# libraries come built by scripts/build-libs web (KELPRA_WEB_PREFIX); the pictures,
# sounds and icons come from a desktop build (KELPRA_HOST_BUILD), whose tools
# draw them.
set(KELPRA_WEB_PREFIX "" CACHE PATH "The browser's libraries, as scripts/build-libs web built them")
set(KELPRA_HOST_BUILD "" CACHE PATH "A desktop build folder with resources/ and icons/")
if(NOT EXISTS "${KELPRA_WEB_PREFIX}/lib/libSDL2.a" OR NOT EXISTS "${KELPRA_HOST_BUILD}/resources")
  message(FATAL_ERROR "The browser build needs KELPRA_WEB_PREFIX and KELPRA_HOST_BUILD (make web sets both)")
endif()

# Each library is linked by its path: emscripten turns -lSDL2_mixer and the
# like into its downloading ports.
include(BuiltLibraries)
kelpra_built_library(PkgConfig::SDL2 ${KELPRA_WEB_PREFIX} SDL2_mixer SDL2_ttf SDL2_image SDL2 freetype vorbisfile vorbis ogg png jpeg z)
kelpra_built_library(SQLite::SQLite3 ${KELPRA_WEB_PREFIX} sqlite3)
kelpra_built_library(CURL::libcurl ${KELPRA_WEB_PREFIX})
kelpra_built_library(Threads::Threads ${KELPRA_WEB_PREFIX})
# nlohmann-json is headers only: the desktop's copy, on a path of its own so
# that no other host header is seen.
file(COPY /usr/include/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/host-headers)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/host-headers)

# The game catches a few exceptions (a bad reply, a file it cannot read);
# emscripten otherwise aborts on every throw.
# Built for size: the page downloads every byte of it.
add_compile_options(-Oz -sDISABLE_EXCEPTION_CATCHING=0)
add_link_options(-sDISABLE_EXCEPTION_CATCHING=0)
add_subdirectory(engine)
add_subdirectory(game)

add_executable(kelpra app/main.cpp app/web/save_menu.cpp)
target_link_libraries(kelpra PRIVATE kelpra_game)
set_target_properties(kelpra PROPERTIES SUFFIX ".js")
# Linked to .js, not .html: Debian's HTML minifier fails on -O2 output, and
# the page is our own.
target_link_options(kelpra PRIVATE -Oz -sMALLOC=emmalloc -sENVIRONMENT=web -sFETCH=1 -lidbfs.js -sALLOW_MEMORY_GROWTH=1
  -sFORCE_FILESYSTEM=1 -sINITIAL_MEMORY=67108864 -sEXIT_RUNTIME=0 -sMODULARIZE=0
  # SDL's audio needs these; in a file, since their names begin with a "$".
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/app/web/library_functions.json
  "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','ccall']")

# The resources the browser reads: what the desktop ships, less the pictures'
# @2x copies (a phone's page is under twice the content size, so it draws the
# plain ones; a larger screen draws those too). scripts/publish-web packs them.
set(WEB_STAGE ${CMAKE_BINARY_DIR}/package)
add_custom_target(web_package ALL
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${WEB_STAGE}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${KELPRA_HOST_BUILD}/resources ${WEB_STAGE}/resources
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data ${WEB_STAGE}/resources/data
  COMMAND find ${WEB_STAGE}/resources/images -name "*@2x.*" -delete
  COMMENT "Staging the browser's resources"
  VERBATIM)

# The icons artgen drew for the desktop build.
add_custom_target(web_icons ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
  COMMAND ${CMAKE_COMMAND} -E copy ${KELPRA_HOST_BUILD}/icons/hicolor/192x192/apps/kelpra.png
    ${CMAKE_BINARY_DIR}/icons/icon-192.png
  COMMAND ${CMAKE_COMMAND} -E copy ${KELPRA_HOST_BUILD}/icons/hicolor/512x512/apps/kelpra.png
    ${CMAKE_BINARY_DIR}/icons/icon-512.png
  COMMENT "Copying the icons"
  VERBATIM)

# The fetch client's checks, run in the browser by tests/web/fetch_checks.mjs.
add_executable(fetch_client_checks tests/web/fetch_client_checks.cpp)
target_link_libraries(fetch_client_checks PRIVATE kelpra_engine)
set_target_properties(fetch_client_checks PROPERTIES SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/checks)
target_link_options(fetch_client_checks PRIVATE -O2 -sFETCH=1 -sEXIT_RUNTIME=0)
