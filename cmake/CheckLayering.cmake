# Fails when a source file includes a header from a layer it must not know.
# Run as a script:  cmake -DSOURCE_DIR=<repository> -P cmake/CheckLayering.cmake
#
# Every `#include "folder/..."` line under src/ is read; the folder names the
# layer the header belongs to. A file may include its own layer and the layers
# listed for it below, nothing else, and a folder missing from the table fails
# too, so a new folder has to be given its place. Includes without a folder
# ("cli_support.h") are the file's own neighbours and are not checked.
#
# The order (ARCHITECTURE.md, "Layers"), lowest first:
#   common < color_science < imaging < palette_mixer < spectral   (src/core)
#   core_reference (the literal references; tests and benchmarks only)
#   imageio < app < host,   imageio < cli,   core < service
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayering: pass -DSOURCE_DIR=<repository root>")
endif()

set(core_layers common color_science imaging palette_mixer spectral)

# Which layer a header folder belongs to.
foreach(folder IN LISTS core_layers)
  set(layer_of_folder_${folder} ${folder})
endforeach()
set(layer_of_folder_core_reference core_reference)
foreach(folder platform services screens theme views)
  set(layer_of_folder_${folder} app)
endforeach()

# What each layer may include besides itself.
set(allowed_common "")
set(allowed_color_science common)
set(allowed_imaging common color_science)
set(allowed_palette_mixer common color_science imaging)
set(allowed_spectral common color_science imaging palette_mixer)
set(allowed_core_reference ${core_layers})
set(allowed_imageio ${core_layers})
set(allowed_app ${core_layers} imageio)
set(allowed_cli ${core_layers} imageio)
# The web service shares the engine and nothing of the application.
set(allowed_service ${core_layers})
set(allowed_host app)

# The layer of a source file from where it sits under src/.
function(layer_of_file relative out)
  if(relative MATCHES "^core/([^/]+)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  elseif(relative MATCHES "^([^/]+)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}/src
     ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.hpp ${SOURCE_DIR}/src/*.cpp)
list(SORT sources)
set(violations 0)
foreach(relative IN LISTS sources)
  layer_of_file(${relative} layer)
  if(NOT DEFINED allowed_${layer})
    message(NOTICE "src/${relative}: folder \"${layer}\" has no place in the layer order")
    math(EXPR violations "${violations} + 1")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/src/${relative} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    string(REGEX REPLACE "/.*" "" folder "${header}")
    set(target_layer "${layer_of_folder_${folder}}")
    if(target_layer STREQUAL "")
      message(NOTICE "src/${relative}: includes \"${header}\" from folder \"${folder}\", which has no place in the layer order")
      math(EXPR violations "${violations} + 1")
    elseif(NOT target_layer STREQUAL layer AND NOT target_layer IN_LIST allowed_${layer})
      list(JOIN allowed_${layer} ", " allowed_text)
      message(NOTICE "src/${relative}: includes \"${header}\" (${target_layer}), but ${layer} may include only ${allowed_text}")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH sources checked)
if(violations GREATER 0)
  message(FATAL_ERROR "CheckLayering: ${violations} include(s) against the layer order in ${checked} files")
endif()
message(STATUS "CheckLayering: ${checked} files follow the layer order")
