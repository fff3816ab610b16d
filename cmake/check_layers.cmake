cmake_minimum_required(VERSION 3.20)
# Checks the includes of src/ and tools/ against the layer graph; run by the
# build (cmake/MivoLayers.cmake) with -DSOURCE_DIR, the top folder, -DGRAPH,
# a CMake file that sets the graph, and -DSTAMP, the file written when the
# tree holds to it. The graph file sets
#   LAYERS        the layers of src/, lowest first; the first is the platform
#   SCREENLESS    the layers whose code never sees a terminal or the screen
#   PARTS         the parts of tools/, each built from tools/<part>/ and
#                 tools/mivo_<part>.cpp, in the order they may use each other
#   USES_<unit>   what unit links: layers by name, parts as tools/<part>
# where a unit is a layer (its name) or a part of tools/ (tools/<part>).
#
# A unit includes from itself and from what it links, and links nothing it
# does not include from: each unit's link line names exactly the units it
# uses. A layer links only layers below it, a part only layers and the parts
# before it. The layers without a screen, and every part of tools/, link
# only the platform and layers without a screen, and include no header that
# reaches platform/terminal.h.
include(${GRAPH})
list(GET LAYERS 0 platform)
set(problems "")

# The units' files, by their paths below the top folder, and which unit each
# belongs to. A folder of sources that is no unit's is refused.
set(files "")
foreach(layer IN LISTS LAYERS)
  file(GLOB_RECURSE paths RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/${layer}/*.h ${SOURCE_DIR}/src/${layer}/*.cpp)
  foreach(path IN LISTS paths)
    set("unit_of_${path}" ${layer})
  endforeach()
  list(APPEND files ${paths})
endforeach()
foreach(part IN LISTS PARTS)
  file(GLOB_RECURSE paths RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/tools/${part}/*.h ${SOURCE_DIR}/tools/${part}/*.cpp)
  if(EXISTS ${SOURCE_DIR}/tools/mivo_${part}.cpp)
    list(APPEND paths tools/mivo_${part}.cpp)
  endif()
  foreach(path IN LISTS paths)
    set("unit_of_${path}" tools/${part})
  endforeach()
  list(APPEND files ${paths})
endforeach()
foreach(top IN ITEMS src tools)
  file(GLOB_RECURSE paths RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${top}/*.h ${SOURCE_DIR}/${top}/*.cpp)
  foreach(path IN LISTS paths)
    if(NOT DEFINED "unit_of_${path}")
      list(APPEND problems "${path} belongs to no layer of src/ and no part of tools/")
    endif()
  endforeach()
endforeach()

# Every project include of every file, with the file it names and that
# file's unit. In src/ the folder of an include is its layer; in tools/ it is
# the part of tools/ that holds the file, else the layer of that name.
foreach(path IN LISTS files)
  set(unit ${unit_of_${path}})
  file(STRINGS ${SOURCE_DIR}/${path} lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
  set(texts "")
  set(targets "")
  set(target_units "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]*)\".*$" "\\1" included "${line}")
    if(NOT included MATCHES "^([^/]+)/")
      list(APPEND problems "${path} includes \"${included}\", which names no layer")
      continue()
    endif()
    set(folder ${CMAKE_MATCH_1})
    set(in_part FALSE)
    set(in_layer FALSE)
    if(unit MATCHES "^tools/" AND folder IN_LIST PARTS AND EXISTS ${SOURCE_DIR}/tools/${included})
      set(in_part TRUE)
    endif()
    if(folder IN_LIST LAYERS AND (NOT in_part OR EXISTS ${SOURCE_DIR}/src/${included}))
      set(in_layer TRUE)
    endif()
    if(in_part AND in_layer)
      list(APPEND problems "${path} includes \"${included}\", which is both tools/${included} and src/${included}")
    elseif(in_part)
      list(APPEND texts "${included}")
      list(APPEND targets tools/${included})
      list(APPEND target_units tools/${folder})
    elseif(in_layer)
      list(APPEND texts "${included}")
      list(APPEND targets src/${included})
      list(APPEND target_units ${folder})
    else()
      list(APPEND problems "${path} includes \"${included}\", which is not in a layer")
    endif()
  endforeach()
  set("texts_of_${path}" ${texts})
  set("targets_of_${path}" ${targets})
  set("units_of_${path}" ${target_units})
endforeach()

# The units in the order they may use each other, and those without a screen.
set(units ${LAYERS})
set(no_screen ${SCREENLESS})
foreach(part IN LISTS PARTS)
  list(APPEND units tools/${part})
  list(APPEND no_screen tools/${part})
endforeach()

# What each unit links: only units before it, none with a screen when it has
# none, and none it does not include from.
foreach(unit IN LISTS units)
  set("used_by_${unit}" "")
endforeach()
foreach(path IN LISTS files)
  list(APPEND "used_by_${unit_of_${path}}" ${units_of_${path}})
endforeach()
foreach(unit IN LISTS units)
  list(FIND units ${unit} rank)
  foreach(used IN LISTS "USES_${unit}")
    list(FIND units ${used} used_rank)
    if(used_rank LESS 0)
      list(APPEND problems "${unit} links ${used}, which is not a layer or a part of tools/")
    elseif(NOT used_rank LESS rank)
      list(APPEND problems "${unit} links ${used}, which is not below it")
    elseif(unit IN_LIST no_screen AND NOT used IN_LIST no_screen AND NOT used STREQUAL platform)
      list(APPEND problems "${unit} links ${used}, which has a screen (${unit} has none)")
    elseif(NOT used IN_LIST "used_by_${unit}")
      list(APPEND problems "${unit} links ${used}, but none of its files includes from ${used}")
    endif()
  endforeach()
endforeach()

# A file includes from its own unit and from the units its unit links.
foreach(path IN LISTS files)
  set(unit ${unit_of_${path}})
  foreach(included target_unit IN ZIP_LISTS "texts_of_${path}" "units_of_${path}")
    if(NOT target_unit STREQUAL unit AND NOT target_unit IN_LIST "USES_${unit}")
      list(APPEND problems "${path} includes \"${included}\" from ${target_unit}, which ${unit} does not link")
    endif()
  endforeach()
endforeach()

# The files that see the terminal through their includes, found until no more join.
set(sees_terminal "src/${platform}/terminal.h")
set(grew TRUE)
while(grew)
  set(grew FALSE)
  foreach(path IN LISTS files)
    if(path IN_LIST sees_terminal)
      continue()
    endif()
    foreach(target IN LISTS "targets_of_${path}")
      if(target IN_LIST sees_terminal)
        list(APPEND sees_terminal ${path})
        set(grew TRUE)
        break()
      endif()
    endforeach()
  endforeach()
endwhile()
# A file of a unit without a screen may not include such a header; only the
# include where the terminal comes in from outside those units is named.
foreach(path IN LISTS files)
  set(unit ${unit_of_${path}})
  if(NOT unit IN_LIST no_screen)
    continue()
  endif()
  foreach(included target target_unit IN ZIP_LISTS "texts_of_${path}" "targets_of_${path}" "units_of_${path}")
    if(target IN_LIST sees_terminal AND NOT target_unit IN_LIST no_screen)
      list(APPEND problems "${path} includes \"${included}\", which reaches the terminal (${unit} has no screen)")
    endif()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "The layer graph is broken:\n  ${text}")
endif()
file(WRITE ${STAMP} "")
