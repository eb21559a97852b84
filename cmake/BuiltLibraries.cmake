# The SDL family as scripts/build-libs built it (static, from Debian's source
# packages), under the names the engine's and the game's own lists use, so that
# the same lists serve the desktop and the browser builds.
#
# kelpra_built_library(NAME PREFIX LIBRARY...) makes NAME an imported target
# linking each LIBRARY by path: a bare name is lib<name>.a in PREFIX/lib, a
# path or a -l flag is taken as it is.
function(kelpra_built_library name prefix)
  add_library(${name} INTERFACE IMPORTED)
  set(paths "")
  foreach(library IN LISTS ARGN)
    if(library MATCHES "^(/|-)")
      list(APPEND paths ${library})
    else()
      list(APPEND paths ${prefix}/lib/lib${library}.a)
    endif()
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${paths}"
    INTERFACE_INCLUDE_DIRECTORIES "${prefix}/include;${prefix}/include/SDL2")
endfunction()

# Debian's static build of a library the desktop links whole into the game.
function(kelpra_debian_archive variable name)
  find_library(${variable} NAMES lib${name}.a REQUIRED NO_CACHE)
  set(${variable} ${${variable}} PARENT_SCOPE)
endfunction()
