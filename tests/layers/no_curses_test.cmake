cmake_minimum_required(VERSION 3.20)
# Configures the project in no_curses/, whose programs each reach a curses
# library another way (or none), and wants the check to find each one; then
# configures it again with one program's check left to stop the configure,
# which it must.
# Given: SOURCE_DIR (the project's top folder), BUILD_DIR (a scratch folder),
# GENERATOR, CXX.
file(REMOVE_RECURSE "${BUILD_DIR}")
set(configure ${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/layers/no_curses -B ${BUILD_DIR} -G "${GENERATOR}"
              -DCMAKE_CXX_COMPILER=${CXX} -DMIVO_SOURCE_DIR=${SOURCE_DIR})

execute_process(COMMAND ${configure} -DUNCHECKED= RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the check did not find what each program links (${status}):\n${output}")
endif()

execute_process(COMMAND ${configure} -DUNCHECKED=private_library
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REGEX REPLACE "[ \n]+" " " flat "${output}")
string(FIND "${flat}" "A link line without a screen names a curses library: private_library links /usr/lib/libncursesw.so" at)
if(status EQUAL 0 OR at LESS 0)
  message(FATAL_ERROR "a program that links curses did not stop the configure (${status}):\n${output}")
endif()
file(REMOVE_RECURSE "${BUILD_DIR}")
