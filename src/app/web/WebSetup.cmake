# Settings for a build with emscripten (`emcmake cmake`, see scripts/web): WebAssembly with
# C++ exceptions on, and the header-only libraries taken from the system without putting all
# of /usr/include on the include path (its C headers would shadow emscripten's).

# Without exceptions the first thrown error would end the program silently with status 0.
add_compile_options(-fwasm-exceptions)
# emscripten's libc++ has only the experimental coroutines, which its clang calls deprecated.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

set(ZEL_DESKTOP OFF CACHE BOOL "" FORCE)
set(ZEL_BENCH OFF CACHE BOOL "" FORCE)

# One folder holding links to just the system's header-only libraries.
set(ZEL_HOST_INCLUDE "${CMAKE_BINARY_DIR}/host-include")
file(MAKE_DIRECTORY "${ZEL_HOST_INCLUDE}")
foreach(dir nlohmann glm stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "the web build needs /usr/include/${dir} "
                        "(Debian: nlohmann-json3-dev libglm-dev libstb-dev)")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${ZEL_HOST_INCLUDE}/${dir}" SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${ZEL_HOST_INCLUDE}")
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${ZEL_HOST_INCLUDE}")
