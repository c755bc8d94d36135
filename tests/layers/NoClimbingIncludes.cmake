# Fails, naming each file and line, when a file of src/ includes a path that climbs out of its
# folder ("../InputMapping.h"): such an include is found next to the file, whatever scope its
# target has. Run as `cmake -DZEL_SOURCE_DIR=<source tree> -P NoClimbingIncludes.cmake`.
file(GLOB_RECURSE files "${ZEL_SOURCE_DIR}/src/*.h" "${ZEL_SOURCE_DIR}/src/*.cpp")
set(found "")
foreach(file IN LISTS files)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*\\.\\./")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH where "${ZEL_SOURCE_DIR}" "${file}")
    string(APPEND found "\n  ${where}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "includes that climb out of their folder (write them from src/):${found}")
endif()
