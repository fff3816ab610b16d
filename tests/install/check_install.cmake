# Installs the build in BUILD_DIR into a scratch prefix and checks what lands
# there: the programs, which must run, and their manual pages, which must
# format without warnings where groff is at hand.
set(prefix "${BUILD_DIR}/install-check")
file(REMOVE_RECURSE "${prefix}")

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

foreach(installed bin/mivo_rg bin/mivo_mkdb bin/mivo_select share/man/man1/mivo_rg.1 share/man/man1/mivo_mkdb.1
                  share/man/man1/mivo_select.1)
  if(NOT EXISTS "${prefix}/${installed}")
    message(FATAL_ERROR "cmake --install put no ${installed} under the prefix")
  endif()
endforeach()

execute_process(COMMAND "${prefix}/bin/mivo_mkdb" --help RESULT_VARIABLE status OUTPUT_VARIABLE output)
if(NOT status EQUAL 0 OR NOT output STREQUAL "Usage: mivo_mkdb [--tag all|none|N,M-K] file.csv database\n")
  message(FATAL_ERROR "the installed mivo_mkdb --help gave ${status}: ${output}")
endif()

execute_process(COMMAND "${prefix}/bin/mivo_select" --version RESULT_VARIABLE status OUTPUT_VARIABLE output)
if(NOT status EQUAL 0 OR NOT output STREQUAL "mivo_select (mivo_rg) 1.0\n")
  message(FATAL_ERROR "the installed mivo_select --version gave ${status}: ${output}")
endif()

# Without a terminal mivo_rg can only say so, which shows that it runs.
execute_process(COMMAND "${prefix}/bin/mivo_rg" demo mivo.cfg INPUT_FILE /dev/null
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 1 OR NOT errors MATCHES "^MIVO_RG: cannot initialise terminal\r?\n$")
  message(FATAL_ERROR "the installed mivo_rg gave ${status}: ${errors}")
endif()

find_program(GROFF groff)
if(GROFF)
  foreach(page mivo_rg.1 mivo_mkdb.1 mivo_select.1)
    execute_process(COMMAND "${GROFF}" -man -Tutf8 -ww -z "${prefix}/share/man/man1/${page}"
                    RESULT_VARIABLE status ERROR_VARIABLE warnings)
    if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
      message(FATAL_ERROR "${page} does not format cleanly:\n${warnings}")
    endif()
  endforeach()
endif()

file(REMOVE_RECURSE "${prefix}")
