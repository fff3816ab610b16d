cmake_minimum_required(VERSION 3.20)
# Runs the include check of the layer graph (cmake/check_layers.cmake) over
# small trees: a sound one, which passes, and the same tree with one fault
# each, which must be refused with the fault's message.
# Given: SOURCE_DIR (the project's top folder), SCRATCH (a folder for the trees).

# The sound tree, a file a line: "path|what it includes|...". The ladder puts
# ui below db, as the program's once did, and tools/report shares its
# folder's name with the report layer.
set(SOUND_FILES
  "src/platform/terminal.h|"
  "src/platform/files.h|"
  "src/platform/screen_char.h|platform/terminal.h"
  "src/config/settings.h|platform/files.h"
  "src/text/characters.h|platform/files.h"
  "src/ui/menu_item.h|"
  "src/ui/menu.h|ui/menu_item.h|platform/terminal.h|text/characters.h|config/settings.h"
  "src/db/records.h|text/characters.h|platform/files.h"
  "src/report/generator.h|db/records.h"
  "src/app/app.cpp|ui/menu.h|db/records.h|platform/screen_char.h"
  "tools/common/reason.h|db/records.h"
  "tools/mkdb/csv.h|common/reason.h|text/characters.h"
  "tools/mivo_mkdb.cpp|mkdb/csv.h|platform/files.h"
  "tools/report/output.h|common/reason.h"
  "tools/report/command.cpp|report/output.h|report/generator.h")
set(SOUND_GRAPH
  "LAYERS=platform,config,text,ui,db,report,app"
  "SCREENLESS=config,text,db,report"
  "PARTS=common,mkdb,report"
  "USES_platform="
  "USES_config=platform"
  "USES_text=platform"
  "USES_ui=text,config,platform"
  "USES_db=text,platform"
  "USES_report=db"
  "USES_app=ui,db,platform"
  "USES_tools/common=db"
  "USES_tools/mkdb=tools/common,text,platform"
  "USES_tools/report=tools/common,report")

# Each case: its name, then "file:path|includes..." for a file added to the
# tree, "graph:VARIABLE=value,..." for a setting that replaces the sound one, and
# "refused:text", the message it must give (none: the tree passes).
set(CASES
  "the sound tree"
  "an include from a layer its layer does not link"
  "  file:src/db/index.h|config/settings.h"
  "  refused:src/db/index.h includes \"config/settings.h\" from config, which db does not link"
  "a link to a layer that no file includes from"
  "  graph:USES_text=platform,config"
  "  refused:text links config, but none of its files includes from config"
  "a link to a layer above"
  "  file:src/db/view.h|app/app.h"
  "  graph:USES_db=text,platform,app"
  "  refused:db links app, which is not below it"
  "a layer without a screen linking the toolkit for a menu entry"
  "  file:src/db/catalogue.h|ui/menu_item.h"
  "  graph:USES_db=text,platform,ui"
  "  refused:db links ui, which has a screen (db has none)"
  "a layer without a screen reaching the terminal through a platform header"
  "  file:src/text/cells.h|platform/screen_char.h"
  "  refused:src/text/cells.h includes \"platform/screen_char.h\", which reaches the terminal (text has no screen)"
  "a link to something that is no unit"
  "  graph:USES_db=text,platform,query"
  "  refused:db links query, which is not a layer or a part of tools/"
  "an include without a folder"
  "  file:src/db/records.cpp|records.h"
  "  refused:src/db/records.cpp includes \"records.h\", which names no layer"
  "an include from a folder that is no layer"
  "  file:src/db/select.h|query/condition.h"
  "  refused:src/db/select.h includes \"query/condition.h\", which is not in a layer"
  "a folder of sources that is not a layer"
  "  file:src/query/condition.h|db/records.h"
  "  refused:src/query/condition.h belongs to no layer of src/ and no part of tools/"
  "a program in tools/ that is no part's"
  "  file:tools/mivo_label.cpp|platform/files.h"
  "  refused:tools/mivo_label.cpp belongs to no layer of src/ and no part of tools/"
  "a tool including from a layer it does not link"
  "  file:tools/mkdb/image.h|db/records.h"
  "  refused:tools/mkdb/image.h includes \"db/records.h\" from db, which tools/mkdb does not link"
  "a tool including from another tool"
  "  file:tools/report/rows.h|mkdb/csv.h"
  "  refused:tools/report/rows.h includes \"mkdb/csv.h\" from tools/mkdb, which tools/report does not link"
  "the program of a tool including from a layer its tool does not link"
  "  file:tools/mivo_mkdb.cpp|mkdb/csv.h|db/records.h"
  "  refused:tools/mivo_mkdb.cpp includes \"db/records.h\" from db, which tools/mkdb does not link"
  "a tool linking a layer with a screen"
  "  file:tools/mkdb/progress.h|ui/menu_item.h"
  "  graph:USES_tools/mkdb=tools/common,text,platform,ui"
  "  refused:tools/mkdb links ui, which has a screen (tools/mkdb has none)"
  "a tool including the terminal"
  "  file:tools/mkdb/progress.h|platform/terminal.h"
  "  refused:tools/mkdb/progress.h includes \"platform/terminal.h\", which reaches the terminal (tools/mkdb has no screen)"
  "a part of tools/ linking a part after it"
  "  file:tools/common/rows.h|mkdb/csv.h"
  "  graph:USES_tools/common=db,tools/mkdb"
  "  refused:tools/common links tools/mkdb, which is not below it"
  "an include that names a file of a tool and of the layer of the same name"
  "  file:tools/report/generator.h|"
  "  refused:tools/report/command.cpp includes \"report/generator.h\", which is both tools/report/generator.h and src/report/generator.h")

# Writes the tree and the graph of one case into `folder`.
function(write_case folder files graph)
  file(REMOVE_RECURSE ${folder})
  foreach(entry IN LISTS files)
    string(REPLACE "|" ";" parts "${entry}")
    list(POP_FRONT parts path)
    set(text "// ${path}\n")
    foreach(included IN LISTS parts)
      if(NOT included STREQUAL "")
        string(APPEND text "#include \"${included}\"\n")
      endif()
    endforeach()
    file(WRITE ${folder}/${path} "${text}")
  endforeach()
  set(text "")
  foreach(setting IN LISTS graph)
    string(REGEX MATCH "^([^=]*)=(.*)$" _ "${setting}")
    string(REPLACE "," ";" value "${CMAKE_MATCH_2}")
    string(APPEND text "set(${CMAKE_MATCH_1} \"${value}\")\n")
  endforeach()
  file(WRITE ${folder}/graph.cmake "${text}")
endfunction()

# Runs the check on one case; a mismatch is an error of the test.
function(run_case name files graph refused)
  string(MAKE_C_IDENTIFIER "${name}" folder)
  set(folder ${SCRATCH}/${folder})
  write_case(${folder} "${files}" "${graph}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${folder} -DGRAPH=${folder}/graph.cmake
                          -DSTAMP=${folder}/checked -P ${SOURCE_DIR}/cmake/check_layers.cmake
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  # The message wraps nothing but its lines: compare on one line.
  string(REGEX REPLACE "[ \n]+" " " flat "${output}")
  if(refused STREQUAL "")
    if(NOT status EQUAL 0 OR NOT EXISTS ${folder}/checked)
      message(SEND_ERROR "${name}: refused (${status}):\n${output}")
    endif()
  elseif(status EQUAL 0 OR EXISTS ${folder}/checked)
    message(SEND_ERROR "${name}: passed, but should be refused with: ${refused}")
  else()
    string(FIND "${flat}" "${refused}" at)
    if(at LESS 0)
      message(SEND_ERROR "${name}: refused without \"${refused}\":\n${output}")
    endif()
  endif()
endfunction()

file(REMOVE_RECURSE ${SCRATCH})
set(name "")
foreach(line IN LISTS CASES)
  if(NOT line MATCHES "^  ")
    if(NOT name STREQUAL "")
      run_case("${name}" "${files}" "${graph}" "${refused}")
    endif()
    set(name "${line}")
    set(files ${SOUND_FILES})
    set(graph ${SOUND_GRAPH})
    set(refused "")
  elseif(line MATCHES "^  file:(.*)$")
    list(APPEND files "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  graph:([^=]*)=(.*)$")
    set(variable "${CMAKE_MATCH_1}")
    set(value "${CMAKE_MATCH_2}")
    list(FILTER graph EXCLUDE REGEX "^${variable}=")
    list(APPEND graph "${variable}=${value}")
  elseif(line MATCHES "^  refused:(.*)$")
    set(refused "${CMAKE_MATCH_1}")
  endif()
endforeach()
run_case("${name}" "${files}" "${graph}" "${refused}")
file(REMOVE_RECURSE ${SCRATCH})
