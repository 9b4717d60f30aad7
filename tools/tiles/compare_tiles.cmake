# Runs the tile generator into a scratch folder and fails unless it writes
# exactly the 27 tiles and each one matches the shipped file byte for byte.
# Arguments: GENERATOR, SHIPPED (the data folder), SCRATCH.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(COMMAND ${GENERATOR} ${SCRATCH} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "farbstapel-tiles failed: ${status}")
endif()

set(names b1 b2 b3)
foreach(colour RANGE 1 8)
  list(APPEND names ${colour} a${colour} c${colour})
endforeach()

file(GLOB written RELATIVE ${SCRATCH} ${SCRATCH}/*)
list(LENGTH written writtenCount)
if(NOT writtenCount EQUAL 27)
  message(FATAL_ERROR "expected 27 tiles, the generator wrote ${writtenCount}: ${written}")
endif()

set(differing "")
foreach(name ${names})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
    ${SCRATCH}/${name}.bmp ${SHIPPED}/${name}.bmp RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    list(APPEND differing ${name}.bmp)
  endif()
endforeach()
if(differing)
  message(FATAL_ERROR "shipped tiles differ from the generator's output: ${differing}\n"
    "Regenerate them with: farbstapel-tiles ${SHIPPED}")
endif()
