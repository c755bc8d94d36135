# The layers' include scopes. Every include in src/ is written from src/ ("platform/Engine.h",
# "board/Tower.h"), so a plain include directory of src/ would let any file reach any folder.
# Instead each layer gets an include root in the build tree that holds links to its own folders
# only; a target sees its own root and the roots of the layers it links, and nothing else:
#
#   platform            <- game (board controller skills game levels feedback) <- scene
#   platform            <- render
#   scene, render, app  <- the front ends (headless, desktop, web, sim)
#
# zel_layer_includes(<target> <PUBLIC|PRIVATE> <folder>...) lets <target> (and, when PUBLIC,
# what links it) include "<folder>/File.h" for the named folders of src/.
function(zel_layer_includes target scope)
  set(root "${CMAKE_BINARY_DIR}/include/${target}")
  file(MAKE_DIRECTORY "${root}")
  foreach(folder IN LISTS ARGN)
    if(NOT IS_DIRECTORY "${CMAKE_SOURCE_DIR}/src/${folder}")
      message(FATAL_ERROR "zel_layer_includes(${target}): src/${folder} is not a folder")
    endif()
    if(NOT IS_SYMLINK "${root}/${folder}")
      file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${folder}" "${root}/${folder}" SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${scope} "${root}")
endfunction()
