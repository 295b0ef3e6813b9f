# A stage and a game folder as a build left them before one picture was taken
# out of the data: pruning takes the picture out of both and drops the packs;
# the files still made and the movies stay, and a stage with nothing stale
# keeps its packs. -DSOURCE=<source root> -DWORK=<empty work folder>
cmake_minimum_required(VERSION 3.25)
include(${SOURCE}/cmake/PruneStage.cmake)

function(expect_gone file what)
  if(EXISTS ${file})
    message(FATAL_ERROR "${what}")
  endif()
endfunction()
function(expect_there file what)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${what}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
set(stage ${WORK}/stage)
set(game ${WORK}/game)
foreach(name data/scenes/a/kept.png data/scenes/a/gone.png res/lang.ini)
  file(WRITE ${stage}/${name} "x")
  file(WRITE ${game}/${name} "x")
endforeach()
foreach(name main.pak game.dat res/movies/intro.ogv)
  file(WRITE ${game}/${name} "x")
endforeach()

moorglen_prune_stage(${stage} ${game} ${stage}/data/scenes/a/kept.png ${stage}/res/lang.ini)
expect_gone(${stage}/data/scenes/a/gone.png "the file no longer made stays in the stage")
expect_gone(${game}/data/scenes/a/gone.png "its loose copy stays in the game folder")
expect_gone(${game}/game.dat "the data pack that holds it is kept")
expect_gone(${game}/main.pak "the other pack is kept")
foreach(name data/scenes/a/kept.png res/lang.ini)
  expect_there(${stage}/${name} "${name} was taken out of the stage")
  expect_there(${game}/${name} "${name} was taken out of the game folder")
endforeach()
expect_there(${game}/res/movies/intro.ogv "a movie was taken out")

file(WRITE ${game}/game.dat "x")
moorglen_prune_stage(${stage} ${game} ${stage}/data/scenes/a/kept.png ${stage}/res/lang.ini)
expect_there(${game}/game.dat "a stage with nothing stale lost its pack")
file(REMOVE_RECURSE ${WORK})
