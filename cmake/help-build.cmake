# Compiles PinWall.chm: the pages of SOURCE are written into STAGE in
# Shift_JIS, the PICTURES beside them in images/, then chmcmd compiles the
# project there and the file is copied to OUTPUT.
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/images)
file(GLOB texts ${SOURCE}/*.html ${SOURCE}/*.hhc ${SOURCE}/*.hhk ${SOURCE}/*.hhp ${SOURCE}/*.css)
foreach(text ${texts})
  get_filename_component(name ${text} NAME)
  execute_process(COMMAND ${ICONV} -f UTF-8 -t CP932 ${text} OUTPUT_FILE ${STAGE}/${name} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${name} does not convert to Shift_JIS (a character outside code page 932?)")
  endif()
endforeach()
file(COPY ${PICTURES} DESTINATION ${STAGE}/images)
execute_process(COMMAND ${CHMCMD} --no-html-scan PinWall.hhp WORKING_DIRECTORY ${STAGE}
                OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE failed)
if(failed OR NOT EXISTS ${STAGE}/PinWall.chm)
  message(FATAL_ERROR "chmcmd could not compile the help file:\n${log}")
endif()
file(COPY_FILE ${STAGE}/PinWall.chm ${OUTPUT})
