# Runs the art generator into a scratch tree and fails unless it writes
# exactly the 27 tiles, the icon PNGs and the window icon table, and each
# one matches the file shipped at the same place byte for byte.
# Arguments: GENERATOR, SHIPPED (the source tree), SCRATCH.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(COMMAND ${GENERATOR} ${SCRATCH} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "farbstapel-tiles failed: ${status}")
endif()

set(expected data/b1.bmp data/b2.bmp data/b3.bmp data/icons/window_icon_pixels.inc)
foreach(colour RANGE 1 8)
  list(APPEND expected data/${colour}.bmp data/a${colour}.bmp data/c${colour}.bmp)
endforeach()
foreach(size 16 24 32 48 64 128 256)
  list(APPEND expected data/icons/farbstapel-${size}.png)
endforeach()
list(SORT expected)

file(GLOB_RECURSE written LIST_DIRECTORIES false RELATIVE ${SCRATCH} ${SCRATCH}/*)
list(SORT written)
if(NOT written STREQUAL expected)
  message(FATAL_ERROR "the generator wrote ${written}\nexpected ${expected}")
endif()

set(differing "")
foreach(name ${expected})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
    ${SCRATCH}/${name} ${SHIPPED}/${name} RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    list(APPEND differing ${name})
  endif()
endforeach()
if(differing)
  message(FATAL_ERROR "shipped files differ from the generator's output: ${differing}\n"
    "Regenerate them with: farbstapel-tiles ${SHIPPED}")
endif()
