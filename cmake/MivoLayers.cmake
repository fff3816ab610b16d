# The layer graph of src/ and tools/, and the build's checks of it.
#
# mivo_layer(<name> [SCREENLESS])
#   In src/CMakeLists.txt, lowest layer first. Adds src/<name>, whose
#   CMakeLists.txt defines the library mivo_<name> (and any library that must
#   stay off other link lines, as the platform's curses terminal does), each
#   linking with target_link_libraries exactly the layers its files include
#   from. SCREENLESS marks a layer whose code never sees a terminal or the
#   screen.
#
# mivo_tool_part(<name> <library> [PROGRAM <program>])
#   In tools/CMakeLists.txt, each part after the parts it uses. <library> is
#   built from tools/<name>/ and links exactly the layers and the parts of
#   tools/ that those files and tools/mivo_<name>.cpp, the entry point of
#   <program>, include from. No part of tools/ has a screen.
#
# mivo_check_layers()
#   Once src/ and tools/ are added. Adds the checks:
#   - mivo_layer_includes, with every build: each include of src/ and tools/
#     names its own unit or one that its unit links, each unit links only
#     what it includes from and only units below it, and the units without a
#     screen link none that has one and include no header that reaches
#     platform/terminal.h (cmake/check_layers.cmake);
#   - mivo_layer_link_<library>, for every library of the layers and of
#     tools/: a program made of the whole library with only what it links,
#     so that a call into something it does not link is an undefined
#     reference;
#   - while configuring: no link line of a layer without a screen, of a part
#     of tools/ or of a tool's program reaches a curses library
#     (mivo_check_no_curses).

# Adds src/<name> as the next layer of the ladder.
function(mivo_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "SCREENLESS" "" "")
  add_subdirectory(${name})
  if(NOT TARGET mivo_${name})
    message(FATAL_ERROR "src/${name}/CMakeLists.txt defines no library mivo_${name}")
  endif()
  set_property(GLOBAL APPEND PROPERTY MIVO_LAYERS ${name})
  set_property(GLOBAL PROPERTY MIVO_LAYER_DIRECTORY_${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  if(ARG_SCREENLESS)
    set_property(GLOBAL APPEND PROPERTY MIVO_SCREENLESS_LAYERS ${name})
  endif()
  _mivo_layer_libraries(libraries ${name})
  foreach(library IN LISTS libraries)
    target_link_libraries(${library} PRIVATE mivo_warnings)
  endforeach()
endfunction()

# Names the library built from tools/<name>/ and the program it is the logic of.
function(mivo_tool_part name library)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "PROGRAM" "")
  set_property(GLOBAL APPEND PROPERTY MIVO_TOOL_PARTS ${name})
  set_property(GLOBAL PROPERTY MIVO_TOOL_LIBRARY_${name} ${library})
  if(ARG_PROGRAM)
    set_property(GLOBAL APPEND PROPERTY MIVO_TOOL_PROGRAMS ${ARG_PROGRAM})
  endif()
endfunction()

# The static libraries that the folder of a layer defines.
function(_mivo_layer_libraries out layer)
  get_property(directory GLOBAL PROPERTY MIVO_LAYER_DIRECTORY_${layer})
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  set(libraries "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND libraries ${target})
    endif()
  endforeach()
  set(${out} ${libraries} PARENT_SCOPE)
endfunction()

# The units (layers, and parts of tools/ as tools/<part>) that the libraries
# link directly, each once, less `self`; what is not a unit's library is left out.
function(_mivo_linked_units out self)
  get_property(owners GLOBAL PROPERTY MIVO_LIBRARY_UNITS)
  set(units "")
  foreach(library IN LISTS ARGN)
    get_target_property(linked ${library} LINK_LIBRARIES)
    if(NOT linked)
      continue()
    endif()
    foreach(item IN LISTS linked)
      foreach(owner IN LISTS owners)
        string(REPLACE "=" ";" pair "${owner}")
        list(GET pair 0 owner_library)
        list(GET pair 1 owner_unit)
        if(item STREQUAL owner_library AND NOT owner_unit STREQUAL self)
          list(APPEND units ${owner_unit})
        endif()
      endforeach()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES units)
  set(${out} ${units} PARENT_SCOPE)
endfunction()

# Refuses, while configuring, a curses library anywhere on the link lines of
# the targets: in what each links, what that links in turn, their link
# options and the build's own link flags. A library counts as curses when it
# is one of FORBIDDEN or its name holds "curses" or "tinfo". With RESULT,
# the lines that say what was found go into that variable instead.
#   mivo_check_no_curses(TARGETS <target>... [FORBIDDEN <library>...] [RESULT <variable>])
function(mivo_check_no_curses)
  cmake_parse_arguments(PARSE_ARGV 0 ARG "" "RESULT" "TARGETS;FORBIDDEN")
  set(problems "")
  foreach(flags IN ITEMS CMAKE_EXE_LINKER_FLAGS CMAKE_CXX_STANDARD_LIBRARIES)
    if("${${flags}}" MATCHES "curses|tinfo")
      list(APPEND problems "${flags} names a curses library: ${${flags}}")
    endif()
  endforeach()
  foreach(root IN LISTS ARG_TARGETS)
    # A walk over the link closure, each item once; via_<item> (the item as a
    # C identifier) is the chain of targets that reached it.
    set(queue "")
    get_target_property(linked ${root} LINK_LIBRARIES)
    get_target_property(options ${root} LINK_OPTIONS)
    foreach(item IN LISTS linked options)
      if(NOT item MATCHES "-NOTFOUND$|^::@" AND NOT item IN_LIST queue)
        list(APPEND queue "${item}")
        string(MAKE_C_IDENTIFIER "${item}" key)
        set(via_${key} "${root}")
      endif()
    endforeach()
    set(reached ${queue})
    while(queue)
      list(POP_FRONT queue item)
      string(MAKE_C_IDENTIFIER "${item}" key)
      # What a static library links privately comes along as $<LINK_ONLY:...>.
      set(name "${item}")
      if(name MATCHES "^\\$<LINK_ONLY:(.*)>$")
        set(name "${CMAKE_MATCH_1}")
      endif()
      set(texts "${name}")
      if(TARGET "${name}")
        get_target_property(aliased "${name}" ALIASED_TARGET)
        if(aliased)
          set(name "${aliased}")
        endif()
        get_target_property(imported "${name}" IMPORTED)
        if(imported)
          get_target_property(configurations "${name}" IMPORTED_CONFIGURATIONS)
          foreach(suffix IN ITEMS "" LISTS configurations)
            if(suffix)
              string(TOUPPER "_${suffix}" suffix)
            endif()
            get_target_property(location "${name}" IMPORTED_LOCATION${suffix})
            list(APPEND texts "${location}")
          endforeach()
        endif()
      endif()
      # A curses library is named once, by the first chain that reaches it;
      # what it links in turn is not named again.
      set(found FALSE)
      foreach(text IN LISTS texts)
        if(text IN_LIST ARG_FORBIDDEN OR text MATCHES "curses|tinfo")
          list(APPEND problems "${root} links ${text} (through ${via_${key}})")
          set(found TRUE)
        endif()
      endforeach()
      if(TARGET "${name}" AND NOT found)
        get_target_property(next "${name}" INTERFACE_LINK_LIBRARIES)
        get_target_property(next_options "${name}" INTERFACE_LINK_OPTIONS)
        foreach(next_item IN LISTS next next_options)
          if(NOT next_item MATCHES "-NOTFOUND$|^::@" AND NOT next_item IN_LIST reached)
            list(APPEND reached "${next_item}")
            list(APPEND queue "${next_item}")
            string(MAKE_C_IDENTIFIER "${next_item}" next_key)
            set(via_${next_key} "${via_${key}} -> ${name}")
          endif()
        endforeach()
      endif()
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES problems)
  if(ARG_RESULT)
    set(${ARG_RESULT} ${problems} PARENT_SCOPE)
  elseif(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "A link line without a screen names a curses library:\n  ${text}")
  endif()
endfunction()

function(mivo_check_layers)
  get_property(layers GLOBAL PROPERTY MIVO_LAYERS)
  get_property(screenless GLOBAL PROPERTY MIVO_SCREENLESS_LAYERS)
  get_property(parts GLOBAL PROPERTY MIVO_TOOL_PARTS)
  get_property(programs GLOBAL PROPERTY MIVO_TOOL_PROGRAMS)

  # Which unit each library belongs to, as library=unit.
  set_property(GLOBAL PROPERTY MIVO_LIBRARY_UNITS "")
  set(all_libraries "")
  set(no_screen_libraries "")
  foreach(layer IN LISTS layers)
    _mivo_layer_libraries(libraries_${layer} ${layer})
    foreach(library IN LISTS libraries_${layer})
      set_property(GLOBAL APPEND PROPERTY MIVO_LIBRARY_UNITS "${library}=${layer}")
      if(layer IN_LIST screenless)
        list(APPEND no_screen_libraries ${library})
      endif()
    endforeach()
    list(APPEND all_libraries ${libraries_${layer}})
  endforeach()
  foreach(part IN LISTS parts)
    get_property(library GLOBAL PROPERTY MIVO_TOOL_LIBRARY_${part})
    set(libraries_tools/${part} ${library})
    set_property(GLOBAL APPEND PROPERTY MIVO_LIBRARY_UNITS "${library}=tools/${part}")
    list(APPEND all_libraries ${library})
    list(APPEND no_screen_libraries ${library})
  endforeach()

  # The graph, for the include check: what each unit's libraries link.
  set(graph "set(LAYERS ${layers})\nset(SCREENLESS ${screenless})\nset(PARTS ${parts})\n")
  set(units ${layers})
  foreach(part IN LISTS parts)
    list(APPEND units tools/${part})
  endforeach()
  foreach(unit IN LISTS units)
    _mivo_linked_units(used ${unit} ${libraries_${unit}})
    string(APPEND graph "set(USES_${unit} ${used})\n")
  endforeach()
  set(graph_file ${PROJECT_BINARY_DIR}/layer_graph.cmake)
  file(CONFIGURE OUTPUT ${graph_file} CONTENT "${graph}" @ONLY)

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/*.h ${PROJECT_SOURCE_DIR}/src/*.cpp
    ${PROJECT_SOURCE_DIR}/tools/*.h ${PROJECT_SOURCE_DIR}/tools/*.cpp)
  set(stamp ${PROJECT_BINARY_DIR}/layer_includes.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DGRAPH=${graph_file} -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
    DEPENDS ${sources} ${graph_file} ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
    COMMENT "Checking the includes of src/ and tools/ against the layer graph"
    VERBATIM)
  add_custom_target(mivo_layer_includes ALL DEPENDS ${stamp})

  foreach(library IN LISTS all_libraries)
    string(REGEX REPLACE "^mivo_" "" short ${library})
    add_executable(mivo_layer_link_${short} ${PROJECT_SOURCE_DIR}/cmake/layer_link_check.cpp)
    target_link_libraries(mivo_layer_link_${short} PRIVATE -Wl,--whole-archive ${library} -Wl,--no-whole-archive)
  endforeach()

  mivo_check_no_curses(TARGETS ${no_screen_libraries} ${programs} FORBIDDEN ${CURSES_LIBRARIES})
endfunction()
