# The layer order of src/: per folder, the folders it may use. Every build runs this check first
# (target nv_layers) as
#   cmake -DSRC=<source>/src -P check_layers.cmake
# and fails, naming both folders, when a folder
#   - includes a header of a folder it may not use ("grading/x.h" from src/run),
#   - names another folder's library in a target_link_libraries line of its CMakeLists.txt
#     (nv_grading or nv_grading_core from src/run), or links a library of the project whose
#     headers it never includes,
#   - forward-declares a class or struct defined in a folder it may not use ("class Base;" in
#     src/run, Base being defined in src/operations),
#   - or has no place in the order.
# A folder's core/ sub-folder is the Qt-free part that small programs (the grader programs) link:
# files there include no Qt header and no header of the project outside a core/ folder.
# app/ and tools/ (nvscore-batch among them) stand above every folder and may use them all.
# tests/layers/layers_test.cmake runs this check on small trees.
cmake_minimum_required(VERSION 3.25)

# platform <- run <- operations <- data <- grading <- operation_grading <- answers <- ui
#   <- report, online (which do not use each other) <- demos
set(may_use_platform "")
set(may_use_run platform)
set(may_use_operations run platform)
set(may_use_data operations run platform)
set(may_use_grading data operations run platform)
set(may_use_operation_grading grading data operations run platform)
set(may_use_answers operation_grading grading data operations run platform)
set(may_use_ui answers operation_grading grading data operations run platform)
set(may_use_report ui answers operation_grading grading data operations run platform)
set(may_use_online ui answers operation_grading grading data operations run platform)
set(may_use_demos report online ui answers operation_grading grading data operations run platform)

set(faults "")
macro(fault text)
  string(APPEND faults "  ${text}\n")
endmacro()

file(GLOB folders LIST_DIRECTORIES true RELATIVE ${SRC} ${SRC}/*)
list(FILTER folders EXCLUDE REGEX "[.]")
set(known "")
foreach(folder IN LISTS folders)
  if(NOT IS_DIRECTORY ${SRC}/${folder})
    continue()
  endif()
  if(NOT DEFINED may_use_${folder})
    fault("src/${folder} has no place in the layer order (cmake/check_layers.cmake)")
    continue()
  endif()
  list(APPEND known ${folder})
endforeach()

# Where each class or struct is defined: a name defined in one folder only.
foreach(folder IN LISTS known)
  file(GLOB_RECURSE headers ${SRC}/${folder}/*.h)
  foreach(header IN LISTS headers)
    file(STRINGS ${header} definitions REGEX "^[ \t]*(class|struct)[ \t]+[A-Za-z_0-9]+[ \t]*(final)?[ \t]*(:[^;]*)?([{][^;]*)?$")
    foreach(line IN LISTS definitions)
      string(REGEX REPLACE "^[ \t]*(class|struct)[ \t]+([A-Za-z_0-9]+).*" "\\2" name "${line}")
      if(DEFINED home_${name} AND NOT home_${name} STREQUAL folder)
        set(home_${name} "")
      elseif(NOT DEFINED home_${name})
        set(home_${name} ${folder})
      endif()
    endforeach()
  endforeach()
endforeach()

foreach(folder IN LISTS known)
  set(allowed ${may_use_${folder}})
  set(included_main "") # folders whose headers the folder's files include, core/ apart
  set(included_core "")
  file(GLOB_RECURSE files ${SRC}/${folder}/*.h ${SRC}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH where ${SRC}/.. ${file})
    if(file MATCHES "/core/[^/]+$")
      file(STRINGS ${file} outside REGEX "^[ \t]*#[ \t]*include[ \t]+(<Q|\"[a-z_]+/[a-z_]+\\.h\")")
      if(outside)
        fault("${where}: a core file includes Qt or a header outside core/")
      endif()
    endif()
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([a-z_]+)/.*" "\\1" used "${line}")
      if(file MATCHES "/core/[^/]+$")
        list(APPEND included_core ${used})
      else()
        list(APPEND included_main ${used})
      endif()
      if(used STREQUAL folder OR NOT used IN_LIST known)
        continue()
      endif()
      if(NOT used IN_LIST allowed)
        fault("${where}: src/${folder} includes \"${used}/...\" of src/${used}, which it may not use")
      endif()
    endforeach()
    file(STRINGS ${file} declarations REGEX "^[ \t]*(class|struct)[ \t]+[A-Za-z_0-9]+[ \t]*;")
    foreach(line IN LISTS declarations)
      string(REGEX REPLACE "^[ \t]*(class|struct)[ \t]+([A-Za-z_0-9]+).*" "\\2" name "${line}")
      set(home "${home_${name}}")
      if(home AND NOT home STREQUAL folder AND NOT home IN_LIST allowed)
        fault("${where}: src/${folder} declares class ${name} of src/${home}, which it may not use")
      endif()
    endforeach()
  endforeach()

  # The link lines: only libraries of folders it may use, and only those whose headers it includes.
  file(GLOB_RECURSE lists ${SRC}/${folder}/CMakeLists.txt)
  foreach(list_file IN LISTS lists)
    file(RELATIVE_PATH where ${SRC}/.. ${list_file})
    if(list_file MATCHES "/core/CMakeLists.txt$")
      set(included ${included_core})
    else()
      set(included ${included_main})
    endif()
    file(READ ${list_file} text)
    string(REGEX REPLACE "#[^\n]*" "" text "${text}")
    string(REGEX MATCHALL "target_link_libraries[ \t\n]*\\([^)]*\\)" links "${text}")
    foreach(link IN LISTS links)
      string(REGEX MATCHALL "[A-Za-z_0-9:]+" words "${link}")
      list(REMOVE_AT words 0 1) # target_link_libraries and the target
      foreach(word IN LISTS words)
        if(NOT word MATCHES "^nv_([a-z_]+)$")
          continue()
        endif()
        string(REGEX REPLACE "^nv_([a-z_]+)$" "\\1" used "${word}")
        string(REGEX REPLACE "_core$" "" used_folder "${used}")
        if(NOT used_folder IN_LIST known OR used_folder STREQUAL folder)
          continue()
        endif()
        if(NOT used_folder IN_LIST allowed)
          fault("${where}: src/${folder} links ${word} of src/${used_folder}, which it may not use")
        elseif(NOT used_folder IN_LIST included)
          fault("${where}: src/${folder} links ${word} but includes no header of src/${used_folder}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Layer order broken (platform <- run <- operations <- data <- grading <- "
                      "operation_grading <- answers <- ui <- report, online <- demos; see "
                      "cmake/check_layers.cmake):\n${faults}")
endif()
