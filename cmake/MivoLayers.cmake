# The build's checks of the layer ladder in src/.
#
# mivo_check_layers(LAYERS <lowest> ... <highest> SCREENLESS <layer> ...)
#
# Adds two checks that run with every build:
# - mivo_layer_includes: every `#include "<folder>/..."` of a file in
#   src/<layer>/ must name a layer at or below <layer>, and no file of a
#   SCREENLESS layer may reach platform/terminal.h through its includes
#   (cmake/check_layers.cmake);
# - mivo_layer_link_<layer>: a program made of the whole of mivo_<layer>,
#   linked with only the libraries that layer links, so that a call into a
#   higher layer is an undefined reference.
function(mivo_check_layers)
  cmake_parse_arguments(PARSE_ARGV 0 ARG "" "" "LAYERS;SCREENLESS")
  set(sources "")
  foreach(layer IN LISTS ARG_LAYERS)
    file(GLOB layer_sources CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/src/${layer}/*.h ${PROJECT_SOURCE_DIR}/src/${layer}/*.cpp)
    list(APPEND sources ${layer_sources})
  endforeach()
  string(REPLACE ";" "," layers "${ARG_LAYERS}")
  string(REPLACE ";" "," screenless "${ARG_SCREENLESS}")
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/layer_includes.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}/src "-DLAYERS=${layers}"
            "-DSCREENLESS=${screenless}" -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
    DEPENDS ${sources} ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
    COMMENT "Checking the includes of src/ against the layer ladder"
    VERBATIM)
  add_custom_target(mivo_layer_includes ALL DEPENDS ${stamp})

  foreach(layer IN LISTS ARG_LAYERS)
    add_executable(mivo_layer_link_${layer} ${PROJECT_SOURCE_DIR}/cmake/layer_link_check.cpp)
    target_link_libraries(mivo_layer_link_${layer} PRIVATE -Wl,--whole-archive mivo_${layer} -Wl,--no-whole-archive)
  endforeach()
endfunction()
