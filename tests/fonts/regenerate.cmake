# Runs the font-table generator on the installed fonts and fails on any
# difference from the committed tables.
#   cmake -DGENERATOR=... -DFONTS=... -DTABLES=... -DOUT=... -P regenerate.cmake
execute_process(COMMAND dpkg-query -W [=[-f=${Version}]=] fonts-urw-base35
                OUTPUT_VARIABLE version RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot read the version of fonts-urw-base35")
endif()
execute_process(COMMAND ${GENERATOR} ${FONTS} ${version} ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the generator failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${TABLES} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the regenerated tables differ from ${TABLES}: run\n"
                      "  ${GENERATOR} ${FONTS} ${version} ${TABLES}")
endif()
