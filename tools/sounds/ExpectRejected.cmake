# Runs `rivulet-sounds check` on a folder of faulty clips (made with sox: a damaged file, a
# near-silent one, a stereo one, one that clips, a loop whose ends do not meet) and checks
# that it fails and names every fault. Arguments: TOOL, FOLDER.
execute_process(COMMAND ${TOOL} check ${FOLDER} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0)
  message(FATAL_ERROR "check passed a folder of faulty clips:\n${out}${err}")
endif()
foreach(expected
    "damaged.ogg: not a readable Ogg Vorbis file"
    "silent.ogg: is silent"
    "stereo.ogg: has 2 channels, not 1"
    "too_loud.ogg: peaks at"
    "seam.ogg: jumps by")
  string(FIND "${err}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "check did not report \"${expected}\":\n${err}")
  endif()
endforeach()
