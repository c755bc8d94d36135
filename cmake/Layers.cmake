# The layers' include scopes. Every include in src/ is written from src/ ("platform/Engine.h",
# "board/Tower.h"), so a plain include directory of src/ would let any file reach any folder.
# Instead each target gets an include root in the build tree that holds links to its own
# folders only; a target sees its own root and the roots of the targets it links, nothing else:
#
#   platform <- board <- levels
#   board, feedback, levels <- game (controller skills game) <- scene
#   platform <- render
#   scene <- app (what the front ends share) <- headless, desktop, web, sim
#   platform <- openal (the sound of the desktop and the web page)
#
# zel_layer_includes(<target> <PUBLIC|PRIVATE> <folder>...) lets <target> (and, when PUBLIC,
# what links it) include "<folder>/File.h" for the named folders of src/. A folder may be a
# subfolder ("app/headless"): the root then holds that subfolder and not its parent.
function(zel_layer_includes target scope)
  set(root "${CMAKE_BINARY_DIR}/include/${target}")
  foreach(folder IN LISTS ARGN)
    if(NOT IS_DIRECTORY "${CMAKE_SOURCE_DIR}/src/${folder}")
      message(FATAL_ERROR "zel_layer_includes(${target}): src/${folder} is not a folder")
    endif()
    zel_layer_link("${root}" "${folder}")
  endforeach()
  target_include_directories(${target} ${scope} "${root}")
endfunction()

# zel_layer_headers(<target> <PUBLIC|PRIVATE> <folder>) lets <target> include the headers that
# stand in <folder> itself ("app/AppOptions.h"), and none of its subfolders ("app/desktop/...").
function(zel_layer_headers target scope folder)
  set(root "${CMAKE_BINARY_DIR}/include/${target}")
  file(GLOB headers RELATIVE "${CMAKE_SOURCE_DIR}/src/${folder}" CONFIGURE_DEPENDS
       "${CMAKE_SOURCE_DIR}/src/${folder}/*.h")
  if(NOT headers)
    message(FATAL_ERROR "zel_layer_headers(${target}): src/${folder} holds no headers")
  endif()
  foreach(header IN LISTS headers)
    zel_layer_link("${root}" "${folder}/${header}")
  endforeach()
  target_include_directories(${target} ${scope} "${root}")
endfunction()

# <root>/<path> becomes a symbolic link to src/<path>, made once. A link left where the root
# now needs a folder of its own (a root that once held all of "app") is taken away first, so
# that nothing is ever written into the sources through it.
function(zel_layer_link root path)
  set(source "${CMAKE_SOURCE_DIR}/src/${path}")
  set(link "${root}/${path}")
  string(REPLACE "/" ";" parts "${path}")
  list(POP_BACK parts)
  set(parent "${root}")
  foreach(part IN LISTS parts)
    set(parent "${parent}/${part}")
    if(IS_SYMLINK "${parent}")
      file(REMOVE "${parent}")
    endif()
  endforeach()
  file(MAKE_DIRECTORY "${parent}")
  if(IS_SYMLINK "${link}")
    file(READ_SYMLINK "${link}" current)
    if(current STREQUAL source)
      return()
    endif()
    file(REMOVE "${link}")
  endif()
  file(CREATE_LINK "${source}" "${link}" SYMBOLIC)
endfunction()
