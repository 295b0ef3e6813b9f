# moorglen_prune_stage(<stage folder> <game folder> <kept files>...): takes
# out of the stage every file the data no longer makes, with its loose copy
# in the game folder, and drops both packs when it took anything out, so that
# a build folder made before a data file was removed packs and copies what a
# fresh build would. Movies are not staged and stay untouched.
function(moorglen_prune_stage stage game)
  if(NOT IS_DIRECTORY ${stage})
    return()
  endif()
  file(GLOB_RECURSE staged LIST_DIRECTORIES false ${stage}/*)
  set(pruned FALSE)
  foreach(file IN LISTS staged)
    if(NOT file IN_LIST ARGN)
      file(RELATIVE_PATH name ${stage} ${file})
      file(REMOVE ${file} ${game}/${name})
      message(STATUS "No longer made, taken out of the game: ${name}")
      set(pruned TRUE)
    endif()
  endforeach()
  if(pruned)
    file(REMOVE ${game}/main.pak ${game}/game.dat)
  endif()
endfunction()
