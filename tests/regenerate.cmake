# Runs a table generator on the installed data and fails on any difference
# from the committed tables.
#   cmake -DGENERATOR=... -DPACKAGE=... -DINPUT=... -DTABLES=... -DOUT=... -P regenerate.cmake
execute_process(COMMAND dpkg-query -W [=[-f=${Version}]=] ${PACKAGE}
                OUTPUT_VARIABLE version RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot read the version of ${PACKAGE}")
endif()
execute_process(COMMAND ${GENERATOR} ${INPUT} ${version} ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the generator failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${TABLES} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the regenerated tables differ from ${TABLES}: run\n"
                      "  ${GENERATOR} ${INPUT} ${version} ${TABLES}")
endif()
