# Rasterises one expanded SVG at its frame size: cmake -DRSVG=... -DSVG=... -DPNG=...
# -DW=... -DH=... -DSOURCE=... -DFRAME=... -P rasterise.cmake
# A failure names the frame and its source, so a broken SVG is easy to find.
execute_process(
  COMMAND ${RSVG} --width=${W} --height=${H} --format=png --output=${PNG}.part ${SVG}
  RESULT_VARIABLE rc
  ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${PNG}.part)
  file(REMOVE ${PNG}.part)
  string(STRIP "${err}" err)
  message(FATAL_ERROR "art: ${FRAME}: cannot rasterise ${SOURCE} (expanded as ${SVG}): ${err}")
endif()
file(RENAME ${PNG}.part ${PNG})
