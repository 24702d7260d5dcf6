# Fails when a C++ source of the project differs from what clang-format makes of it (.clang-format),
# naming every such file. Run by ctest (test "clang_format") as
#   cmake -DROOT=<source> -DCLANG_FORMAT=<program> -P check_format.cmake
# The folders checked are those holding the project's own sources; the layout is Debian 12's
# clang-format 14 (installed by scripts/setup.sh): other versions may lay a few lines out otherwise.
cmake_minimum_required(VERSION 3.25)
set(files "")
foreach(folder app bench fuzz src tests tools)
  file(GLOB_RECURSE found ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.h)
  list(APPEND files ${found})
endforeach()
list(SORT files)

# One clang-format for all files: it names each file that differs in a "file:line:col: error" line.
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE report)
set(differing "")
if(NOT status EQUAL 0)
  string(REPLACE ";" "," report_lines "${report}")
  string(REPLACE "\n" ";" report_lines "${report_lines}")
  list(FILTER report_lines INCLUDE REGEX "^/.+[.](cpp|h):[0-9]+:[0-9]+: error")
  foreach(place IN LISTS report_lines)
    string(REGEX REPLACE ":[0-9]+:[0-9]+: error.*$" "" file "${place}")
    file(RELATIVE_PATH where ${ROOT} ${file})
    list(APPEND differing "${where}")
  endforeach()
  list(REMOVE_DUPLICATES differing)
  list(JOIN differing "\n  " differing)
  if(NOT differing)
    set(differing "${report}")
  endif()
  message(FATAL_ERROR "These files differ from their clang-format layout "
                      "(run clang-format -i on them):\n  ${differing}\n")
endif()

list(LENGTH files count)
message(STATUS "${count} files in the clang-format layout")
