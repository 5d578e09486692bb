# Runs the zqexport driver on sample job 2 in every format and compares each
# file with its golden file; a circuit the dialect has no type for must fail.
#   cmake -DEXE=zqexport -DDB=razodozudezi.mdb -DOUT=folder -DGOLDEN=folder -P RunZqexport.cmake
file(MAKE_DIRECTORY ${OUT})
foreach(pair "xml1;job2-xml1.xml" "xml2;job2-xml2.xml" "json;job2.json")
  list(GET pair 0 format)
  list(GET pair 1 golden)
  file(REMOVE ${OUT}/${golden})
  execute_process(COMMAND ${EXE} --db ${DB} 2 1 ${format} ${OUT}/${golden}
                  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "zqexport ${format} failed (${rc}): ${err}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${golden} ${GOLDEN}/${golden} RESULT_VARIABLE diff)
  if(NOT diff EQUAL 0)
    message(FATAL_ERROR "zqexport ${format} differs from ${GOLDEN}/${golden}")
  endif()
endforeach()
# Sample job 4 holds a photo duct detector, which the first dialect has no type for.
execute_process(COMMAND ${EXE} --db ${DB} 4 1 xml1 ${OUT}/refused.xml RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "input circuit 2 \\(DevType 2326" OR EXISTS ${OUT}/refused.xml)
  message(FATAL_ERROR "zqexport of sample job 4 as xml1 was not refused: ${rc} ${err}")
endif()
# A folder that is not there is named as missing.
execute_process(COMMAND ${EXE} --db ${DB} 2 1 json ${OUT}/no-such-folder/job2.json RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "The folder \"[^\"]*/no-such-folder\" does not exist")
  message(FATAL_ERROR "zqexport into a missing folder did not say so: ${rc} ${err}")
endif()
