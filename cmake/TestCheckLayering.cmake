# Holds CheckLayering.cmake to its job on small scratch trees: a tree that
# follows the order passes, and each kind of wrong include fails with the file
# and the include named.
# Run as a script:  cmake -DWORK_DIR=<scratch folder> -P cmake/TestCheckLayering.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT WORK_DIR)
  message(FATAL_ERROR "TestCheckLayering: pass -DWORK_DIR=<scratch folder>")
endif()
set(checker ${CMAKE_CURRENT_LIST_DIR}/CheckLayering.cmake)

# Every scratch tree starts from these files, which follow the order.
set(clean_files
    "core/common/log.h|#pragma once"
    "core/color_science/conversions.cpp|#include \"common/log.h\""
    "core/imaging/filter.cpp|#include \"color_science/conversions.h\"\n#include \"imaging/filter.h\""
    "core/palette_mixer/neural/mixer.cpp|#include \"imaging/filter.h\"\n#include \"palette_mixer/neural/mixer.h\""
    "core/spectral/model.cpp|#include \"palette_mixer/neural/mixer.h\""
    "core_reference/literal.cpp|#include \"imaging/filter.h\""
    "imageio/reader.cpp|#include \"imaging/filter.h\"\n#include \"reader.h\""
    "app/screens/screen.cpp|#include \"palette_mixer/neural/mixer.h\"\n#include \"services/store.h\""
    "app/app_entry.cpp|#include \"screens/screen.h\""
    "cli/command.cpp|#include \"spectral/model.h\"\n#include \"cli_support.h\""
    "host/main.cpp|#include \"app_entry.h\"\n#include \"platform/service.h\"")

# name | file added to the clean tree | its text | what the failure must name
set(cases
    "clean|||"
    "science_reaches_up|core/color_science/bad.cpp|#include \"imaging/color_index.h\"|src/core/color_science/bad.cpp: includes \"imaging/color_index.h\""
    "imaging_reaches_palette|core/imaging/proposal.h|  #  include \"palette_mixer/paint_catalog.h\"|src/core/imaging/proposal.h: includes \"palette_mixer/paint_catalog.h\""
    "common_reaches_science|core/common/bad.cpp|#include \"color_science/conversions.h\"|src/core/common/bad.cpp: includes \"color_science/conversions.h\""
    "core_uses_reference|core/imaging/bad.cpp|#include \"core_reference/literal.h\"|src/core/imaging/bad.cpp: includes \"core_reference/literal.h\""
    "host_reaches_core|host/bad.cpp|#include \"common/memory_reuse.h\"|src/host/bad.cpp: includes \"common/memory_reuse.h\""
    "imageio_reaches_app|imageio/bad.cpp|#include \"screens/screen.h\"|src/imageio/bad.cpp: includes \"screens/screen.h\""
    "cli_reaches_app|cli/bad.cpp|#include \"services/store.h\"|src/cli/bad.cpp: includes \"services/store.h\""
    "unknown_folder|core/imaging/bad.cpp|#include \"widgets/knob.h\"|src/core/imaging/bad.cpp: includes \"widgets/knob.h\" from folder \"widgets\""
    "unplaced_source_folder|core/gadgets/thing.cpp|#include \"common/log.h\"|src/core/gadgets/thing.cpp: folder \"gadgets\"")

set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 added)
  list(GET fields 2 text)
  list(GET fields 3 expected)
  set(root ${WORK_DIR}/${name})
  file(REMOVE_RECURSE ${root})
  foreach(entry IN LISTS clean_files)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 path)
    list(GET parts 1 content)
    string(REPLACE "\\n" "\n" content "${content}")
    file(WRITE ${root}/src/${path} "${content}\n")
  endforeach()
  if(added)
    file(WRITE ${root}/src/${added} "${text}\n")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${root} -P ${checker}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(output "${out}${err}")
  if(expected STREQUAL "")
    if(NOT status EQUAL 0)
      message(NOTICE "${name}: a tree that follows the order was refused:\n${output}")
      math(EXPR failures "${failures} + 1")
    endif()
  else()
    string(FIND "${output}" "${expected}" at)
    if(status EQUAL 0)
      message(NOTICE "${name}: the check passed a tree with ${added} including \"${text}\"")
      math(EXPR failures "${failures} + 1")
    elseif(at EQUAL -1)
      message(NOTICE "${name}: the failure does not name \"${expected}\":\n${output}")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "TestCheckLayering: ${failures} case(s) failed")
endif()
message(STATUS "TestCheckLayering: every case behaved")
