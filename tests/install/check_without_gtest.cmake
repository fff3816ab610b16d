# Configures the project in a scratch folder as if GoogleTest were not
# installed: asking for the tests must fail at once; by default the configure
# step must say that the tests are off and why, and the programs must build.
# Given: SOURCE_DIR, BUILD_DIR (the scratch folder), GENERATOR, CXX,
# BUILD_TYPE, WERROR, JOBS.
file(REMOVE_RECURSE "${BUILD_DIR}")
set(common -G "${GENERATOR}" -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DMIVO_WERROR=${WERROR}
           -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON)

execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${BUILD_DIR}/asked" ${common} -DMIVO_TESTS=ON
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0 OR NOT output MATCHES "GTest")
  message(FATAL_ERROR "-DMIVO_TESTS=ON without GoogleTest configured (${status}):\n${output}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${BUILD_DIR}/plain" ${common}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0 OR NOT output MATCHES "the tests are off: GoogleTest was not found")
  message(FATAL_ERROR "configuring without GoogleTest gave ${status}:\n${output}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}/plain" -j ${JOBS}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "building without GoogleTest failed:\n${output}")
endif()
foreach(program mivo_rg mivo_mkdb)
  if(NOT EXISTS "${BUILD_DIR}/plain/${program}")
    message(FATAL_ERROR "building without GoogleTest made no ${program}")
  endif()
endforeach()
file(REMOVE_RECURSE "${BUILD_DIR}")
