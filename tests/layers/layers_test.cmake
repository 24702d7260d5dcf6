# Runs cmake/check_layers.cmake on small copied trees: a tree in the layer order passes; a lower
# folder that includes a header of a higher one, names its library in a link line, or
# forward-declares its class fails, and the message names both folders. Run by ctest as
#   cmake -DROOT=<source> -DWORK=<scratch folder> -P layers_test.cmake
cmake_minimum_required(VERSION 3.25)

set(failures "")

# A tree of three folders in the order: operations uses run, run uses platform.
function(make_tree tree)
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/src/platform/paths.h "#pragma once\nnamespace nv {\nclass Paths {\n};\n}\n")
  file(WRITE ${tree}/src/platform/CMakeLists.txt "add_library(nv_platform STATIC paths.h)\n")
  file(WRITE ${tree}/src/run/logs.h "#pragma once\n#include \"platform/paths.h\"\nnamespace nv {\nclass Database;\nstruct RunLogs {\n};\n}\n")
  file(WRITE ${tree}/src/run/CMakeLists.txt "add_library(nv_run STATIC logs.h)\ntarget_link_libraries(nv_run PUBLIC nv_platform)\n")
  file(WRITE ${tree}/src/operations/base.h "#pragma once\n#include \"platform/paths.h\"\n#include \"run/logs.h\"\nnamespace nv {\nclass Base : public RunLogs {\n};\n}\n")
  file(WRITE ${tree}/src/operations/CMakeLists.txt "add_library(nv_operations STATIC base.h)\ntarget_link_libraries(nv_operations\n  PUBLIC nv_run\n  PRIVATE nv_platform)\n")
endfunction()

# check(<name> <expect: pass or a regular expression the failure must match>)
function(check name expect)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${WORK}/${name}/src -P ${ROOT}/cmake/check_layers.cmake
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect STREQUAL "pass")
    if(NOT status EQUAL 0)
      set(failures "${failures}${name}: expected to pass, failed with\n${err}\n" PARENT_SCOPE)
    endif()
  elseif(status EQUAL 0)
    set(failures "${failures}${name}: expected to fail, passed\n" PARENT_SCOPE)
  elseif(NOT err MATCHES "${expect}")
    set(failures "${failures}${name}: the message does not match \"${expect}\":\n${err}\n" PARENT_SCOPE)
  endif()
endfunction()

make_tree(${WORK}/ordered)
check(ordered pass)

make_tree(${WORK}/include_up)
file(APPEND ${WORK}/include_up/src/run/logs.h "#include \"operations/base.h\"\n")
check(include_up "src/run/logs.h: src/run includes \"operations/...\" of src/operations")

make_tree(${WORK}/link_up)
file(WRITE ${WORK}/link_up/src/run/CMakeLists.txt "add_library(nv_run STATIC logs.h)\ntarget_link_libraries(nv_run PUBLIC nv_platform\n  PRIVATE nv_operations)\n")
check(link_up "src/run/CMakeLists.txt: src/run links nv_operations of src/operations")

make_tree(${WORK}/declare_up)
file(APPEND ${WORK}/declare_up/src/run/logs.h "namespace nv {\nclass Base;\n}\n")
check(declare_up "src/run/logs.h: src/run declares class Base of src/operations")

make_tree(${WORK}/link_unused)
file(WRITE ${WORK}/link_unused/src/operations/base.h "#pragma once\n#include \"run/logs.h\"\n")
check(link_unused "src/operations links nv_platform but includes no header of src/platform")

make_tree(${WORK}/unranked)
file(WRITE ${WORK}/unranked/src/extras/x.h "#pragma once\n")
check(unranked "src/extras has no place in the layer order")

make_tree(${WORK}/core_qt)
file(WRITE ${WORK}/core_qt/src/platform/core/utf.h "#pragma once\n#include <QString>\n")
check(core_qt "src/platform/core/utf.h: a core file includes Qt")

# The tree of the project itself is in order.
execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${ROOT}/src -P ${ROOT}/cmake/check_layers.cmake
                RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  set(failures "${failures}src/: ${err}\n")
endif()

file(REMOVE_RECURSE ${WORK})
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
