# Installs the build in BUILD_DIR into a scratch prefix and checks what lands
# there: the programs, which must run; their manual pages, which must format
# without warnings where groff is at hand; and the example, from which the
# installed mivo_mkdb makes a database that the installed mivo_rg, started in
# tmux with the installed configuration, prints a report of, and the
# installed mivo_report, with no terminal, prints the same report of.
# Also given: BINDIR, MANDIR and DOCDIR (relative to the prefix), VERSION,
# and SOURCE_DIR, whose docs/ holds every manual page that must be installed.
set(prefix "${BUILD_DIR}/install-check")
file(REMOVE_RECURSE "${prefix}")

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

set(examples "${prefix}/${DOCDIR}/examples")
# Every manual page in docs/, so that a page added there and not installed fails.
file(GLOB pages RELATIVE "${SOURCE_DIR}/docs" "${SOURCE_DIR}/docs/*.1")
if(NOT pages)
  message(FATAL_ERROR "no manual pages in ${SOURCE_DIR}/docs")
endif()
list(TRANSFORM pages PREPEND "${MANDIR}/man1/" OUTPUT_VARIABLE installed_pages)
foreach(installed "${BINDIR}/mivo_rg" "${BINDIR}/mivo_mkdb" "${BINDIR}/mivo_select" "${BINDIR}/mivo_report"
                  "${BINDIR}/mivo_sheet" ${installed_pages}
                  "${DOCDIR}/examples/mivo.cfg" "${DOCDIR}/examples/customers.csv" "${DOCDIR}/examples/demo.rs"
                  "${DOCDIR}/examples/demo.rs.layout" "${DOCDIR}/examples/default.sheet"
                  "${DOCDIR}/examples/phone-list.sheet" "${DOCDIR}/examples/balance-letter.sheet"
                  "${DOCDIR}/examples/balance-list.sheet")
  if(NOT EXISTS "${prefix}/${installed}")
    message(FATAL_ERROR "cmake --install put no ${installed} under the prefix")
  endif()
endforeach()
set(mkdb "${prefix}/${BINDIR}/mivo_mkdb")
set(rg "${prefix}/${BINDIR}/mivo_rg")
set(report "${prefix}/${BINDIR}/mivo_report")

execute_process(COMMAND "${mkdb}" --help RESULT_VARIABLE status OUTPUT_VARIABLE output)
string(FIND "${output}" "Usage: mivo_mkdb [--tag all|none|N,M-K] [--pad] [--fields LIST] [--cut] [--append] file.csv... database\n" usage_at)
if(NOT status EQUAL 0 OR NOT usage_at EQUAL 0)
  message(FATAL_ERROR "the installed mivo_mkdb --help gave ${status}: ${output}")
endif()
execute_process(COMMAND "${mkdb}" --version RESULT_VARIABLE status OUTPUT_VARIABLE output)
if(NOT status EQUAL 0 OR NOT output STREQUAL "mivo_mkdb ${VERSION}\n")
  message(FATAL_ERROR "the installed mivo_mkdb --version gave ${status}: ${output}")
endif()

execute_process(COMMAND "${prefix}/${BINDIR}/mivo_select" --version RESULT_VARIABLE status OUTPUT_VARIABLE output)
if(NOT status EQUAL 0 OR NOT output STREQUAL "mivo_select ${VERSION}\n")
  message(FATAL_ERROR "the installed mivo_select --version gave ${status}: ${output}")
endif()

execute_process(COMMAND "${prefix}/${BINDIR}/mivo_sheet" --version RESULT_VARIABLE status OUTPUT_VARIABLE output)
if(NOT status EQUAL 0 OR NOT output STREQUAL "mivo_sheet ${VERSION}\n")
  message(FATAL_ERROR "the installed mivo_sheet --version gave ${status}: ${output}")
endif()

execute_process(COMMAND "${report}" --version RESULT_VARIABLE status OUTPUT_VARIABLE output)
if(NOT status EQUAL 0 OR NOT output STREQUAL "mivo_report ${VERSION}\n")
  message(FATAL_ERROR "the installed mivo_report --version gave ${status}: ${output}")
endif()

# Without a terminal mivo_rg can only say so.
execute_process(COMMAND "${rg}" demo mivo.cfg INPUT_FILE /dev/null
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 1 OR NOT errors MATCHES "^MIVO_RG: cannot initialise terminal\r?\n$")
  message(FATAL_ERROR "the installed mivo_rg gave ${status}: ${errors}")
endif()

find_program(GROFF groff)
if(GROFF)
  foreach(page IN LISTS pages)
    execute_process(COMMAND "${GROFF}" -man -Tutf8 -ww -z "${prefix}/${MANDIR}/man1/${page}"
                    RESULT_VARIABLE status ERROR_VARIABLE warnings)
    if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
      message(FATAL_ERROR "${page} does not format cleanly:\n${warnings}")
    endif()
  endforeach()
endif()

# The three commands of the manual pages, in a folder of the user's: the
# sheets copied, the database made, mivo_rg started.
set(work "${prefix}/work")
file(MAKE_DIRECTORY "${work}")
file(COPY "${examples}/demo.rs" "${examples}/demo.rs.layout" DESTINATION "${work}")
execute_process(COMMAND "${mkdb}" "${examples}/customers.csv" demo WORKING_DIRECTORY "${work}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0 OR NOT output MATCHES "^mivo_mkdb: demo.db, .x, .tg: 6 fields, 40 records, 40 tagged\n$")
  message(FATAL_ERROR "the installed mivo_mkdb on the installed CSV file gave ${status}: ${output}")
endif()

find_program(TMUX tmux)
if(NOT TMUX)
  message(FATAL_ERROR "the install check starts mivo_rg in tmux, which is not installed")
endif()
string(RANDOM LENGTH 8 socket)
set(socket "mivo-install-check-${socket}")
# Where tmux puts the server's socket, which it leaves behind when the server
# ends; noted in the tests' ledger, when there is one, before the server starts.
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
set(socket_folder "/tmp")
if(NOT "$ENV{TMUX_TMPDIR}" STREQUAL "")
  set(socket_folder "$ENV{TMUX_TMPDIR}")
endif()
set(socket_path "${socket_folder}/tmux-${uid}/${socket}")
if(NOT "$ENV{MIVO_TMUX_LEDGER}" STREQUAL "")
  file(WRITE "$ENV{MIVO_TMUX_LEDGER}/${socket}" "${socket_path}")
endif()
# Ends the server and removes its socket.
function(end_tmux)
  execute_process(COMMAND "${TMUX}" -L "${socket}" kill-server OUTPUT_QUIET ERROR_QUIET)
  file(REMOVE "${socket_path}")
endfunction()
# No status line, so that the pane has all 25 rows.
file(WRITE "${prefix}/tmux.conf" "set-option -g status off\n")
function(tmux)
  execute_process(COMMAND "${TMUX}" -L "${socket}" -f "${prefix}/tmux.conf" ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    end_tmux()
    message(FATAL_ERROR "tmux ${ARGN} failed: ${output}")
  endif()
  set(tmux_output "${output}" PARENT_SCOPE)
endfunction()
# Waits up to ten seconds for the text to show in the pane.
function(wait_for text)
  foreach(attempt RANGE 500)
    tmux(capture-pane -p -t 0)
    string(FIND "${tmux_output}" "${text}" at)
    if(NOT at EQUAL -1)
      return()
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 0.02)
  endforeach()
  end_tmux()
  message(FATAL_ERROR "the installed mivo_rg never showed \"${text}\":\n${tmux_output}")
endfunction()

# The pane runs a script of its own, with only PATH, HOME and TERM set.
file(WRITE "${prefix}/start" "cd '${work}' && '${rg}' demo '${examples}/mivo.cfg' 2>err\n"
                             "echo $? >rc.tmp && mv rc.tmp rc\n"
                             "sleep 30\n")
tmux(new-session -d -x 80 -y 25 "env -i PATH=/usr/bin:/bin HOME='${work}' TERM=tmux-256color sh '${prefix}/start'")
wait_for("[Arrow keys]=navigate, [ENTER]=edit, [ESC]=menu")
tmux(send-keys -t 0 Escape)
wait_for("Print report    [P]")
tmux(send-keys -t 0 p)
wait_for("Report complete. And now?")
tmux(send-keys -t 0 f)
wait_for("Report kept in .rpt file")
tmux(send-keys -t 0 Escape)
wait_for("Quit to Mivo    [Q]")
tmux(send-keys -t 0 q)
foreach(attempt RANGE 500)
  if(EXISTS "${work}/rc")
    break()
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 0.02)
endforeach()
end_tmux()
file(READ "${work}/rc" status)
file(READ "${work}/err" errors)
if(NOT status STREQUAL "0\n" OR NOT errors STREQUAL "")
  message(FATAL_ERROR "the installed mivo_rg ended with ${status}: ${errors}")
endif()
file(READ "${work}/demo.rpt" printed)
string(FIND "${printed}" "Clara Abernethy" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the report of the installed example has no \"Clara Abernethy\":\n${printed}")
endif()

# The same report from a script: mivo_report with only PATH set, no
# terminal on any stream, into a file of its own.
execute_process(COMMAND env -i PATH=/usr/bin:/bin "${report}" --output by-script.rpt demo "${examples}/mivo.cfg"
                WORKING_DIRECTORY "${work}" INPUT_FILE /dev/null
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT output STREQUAL "" OR NOT errors STREQUAL "")
  message(FATAL_ERROR "the installed mivo_report on the installed example gave ${status}: ${output}${errors}")
endif()
file(READ "${work}/by-script.rpt" scripted)
if(NOT scripted STREQUAL printed)
  message(FATAL_ERROR "the installed mivo_report wrote other bytes than Print report:\n${scripted}")
endif()

# The installed example's sheets are its templates: the installed
# mivo_sheet, with only PATH set, writes each one's.
foreach(pair "*default*=default" "Phone list=phone-list" "Balance letter=balance-letter" "Balance list=balance-list")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 sheet)
  list(GET pair 1 file)
  execute_process(COMMAND env -i PATH=/usr/bin:/bin "${prefix}/${BINDIR}/mivo_sheet" --export "${sheet}" demo
                  WORKING_DIRECTORY "${work}" INPUT_FILE /dev/null
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  file(READ "${examples}/${file}.sheet" shipped)
  if(NOT status EQUAL 0 OR NOT errors STREQUAL "" OR NOT output STREQUAL shipped)
    message(FATAL_ERROR "the installed mivo_sheet --export \"${sheet}\" gave ${status}: ${errors}${output}")
  endif()
endforeach()

file(REMOVE_RECURSE "${prefix}")
