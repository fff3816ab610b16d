# The ledger of the tmux servers a test run starts: a folder where each
# session, before its server starts, writes a file named for its socket and
# holding the socket's path (support/tmux.cpp; the install check does the
# same). Run by the tests with -DLEDGER=<folder> and -DMODE=:
#   clear  before the run: an empty ledger;
#   check  after the run: every noted socket must be gone. A server still
#          running is ended and a socket left behind removed, so that none
#          piles up, and the check fails naming them.
if(MODE STREQUAL "clear")
  file(REMOVE_RECURSE "${LEDGER}")
  file(MAKE_DIRECTORY "${LEDGER}")
  return()
endif()
if(NOT MODE STREQUAL "check")
  message(FATAL_ERROR "tmux_ledger.cmake: MODE is clear or check, not \"${MODE}\"")
endif()

file(GLOB notes "${LEDGER}/*")
list(LENGTH notes started)
set(left "")
foreach(note IN LISTS notes)
  file(READ "${note}" socket)
  if(EXISTS "${socket}")
    execute_process(COMMAND tmux -S "${socket}" kill-server RESULT_VARIABLE running OUTPUT_QUIET ERROR_QUIET)
    if(running EQUAL 0)
      list(APPEND left "${socket} (its server was still running)")
    else()
      list(APPEND left "${socket}")
    endif()
    file(REMOVE "${socket}")
  endif()
endforeach()
if(left)
  list(LENGTH left count)
  list(JOIN left "\n  " text)
  message(FATAL_ERROR "${count} of the ${started} tmux servers the tests started left their sockets:\n  ${text}")
endif()
message(STATUS "the ${started} tmux servers the tests started are gone, and their sockets with them")
