# The test suites that need no window, built once into one program for node
# (build-web/zelvora-tests.js), on the machine's real files like the native suites.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
if(NOT EXISTS /usr/src/googletest/CMakeLists.txt)
  message(FATAL_ERROR "the web tests need GoogleTest's sources (Debian: googletest)")
endif()
# GoogleTest's own warnings are not ours to fix.
set(CMAKE_COMPILE_WARNING_AS_ERROR OFF)
add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
set(CMAKE_COMPILE_WARNING_AS_ERROR ${ZEL_WERROR})

file(GLOB ZEL_TEST_SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
file(GLOB ZEL_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
# These draw, run the zelvora program or play on threads: they need a window, a process of
# their own or threads, which the web build has not.
# The fuzz corpus replay goes with the fuzz targets, which are native tools.
foreach(needs_window RenderTest ScreenshotTest AppOptionsTest HeadlessScriptTest SimTest
        FuzzCorpusTest)
  list(REMOVE_ITEM ZEL_TEST_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${needs_window}.cpp)
endforeach()

add_executable(zelvora-tests ${ZEL_TEST_SUPPORT_SOURCES} ${ZEL_TEST_SOURCES})
# stb (support/Picture.cpp) from the links to the system's header-only libraries.
target_include_directories(zelvora-tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
target_include_directories(zelvora-tests SYSTEM PRIVATE ${ZEL_HOST_INCLUDE})
target_compile_definitions(zelvora-tests PRIVATE
  ZEL_FIXTURES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
target_link_libraries(zelvora-tests PRIVATE zel_app zel_headless gtest gtest_main gmock)
# What single suites need beyond the support library (as tests/CMakeLists.txt gives them).
add_subdirectory(${CMAKE_CURRENT_SOURCE_DIR}/fuzz ${CMAKE_CURRENT_BINARY_DIR}/fuzz)
target_link_libraries(zelvora-tests PRIVATE zel_fuzz_targets)
target_compile_definitions(zelvora-tests PRIVATE
  ZEL_FUZZ_CORPUS_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus")
set_target_properties(zelvora-tests PROPERTIES SUFFIX ".js"
                                               RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
target_link_options(zelvora-tests PRIVATE
  -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
  -sWASM_ASYNC_COMPILATION=0 "--pre-js=${CMAKE_SOURCE_DIR}/src/app/web/node-env.js")
add_test(NAME web-suites COMMAND node "$<TARGET_FILE:zelvora-tests>")
