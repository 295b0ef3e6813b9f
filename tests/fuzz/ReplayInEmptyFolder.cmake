# Runs a fuzz target's replay program over its seed corpus from a fresh empty
# folder, and fails when the program fails or leaves anything in that folder:
# a target works in a scratch folder of its own and writes nothing beside its
# caller's, up to and including the program's exit.
#   cmake -DPROGRAM=<replay> -DCORPUS=<folder> -DSTART=<folder> -P ReplayInEmptyFolder.cmake
foreach(required PROGRAM CORPUS START)
  if(NOT ${required})
    message(FATAL_ERROR "ReplayInEmptyFolder.cmake needs -D${required}=...")
  endif()
endforeach()
file(REMOVE_RECURSE "${START}")
file(MAKE_DIRECTORY "${START}")
execute_process(COMMAND "${PROGRAM}" "${CORPUS}" WORKING_DIRECTORY "${START}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${result}")
endif()
file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE "${START}" "${START}/*")
if(left)
  list(JOIN left ", " named)
  message(FATAL_ERROR "the replay left in the folder it was started from (${START}): ${named}")
endif()
file(REMOVE_RECURSE "${START}")
