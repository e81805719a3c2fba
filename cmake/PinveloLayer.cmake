# One static library per layer of the program, and one per room of a layer
# whose folder has rooms of its own (window/note, window/commands...). Each
# compiles against an include root of its own that holds links to its folder
# and to the folders of the layers and rooms below it, and to nothing else:
# an include of one above (say "window/note/feuille1.h" from the note store,
# or "window/commands/notemenus.h" from the note window) finds no such file,
# so the build refuses it instead of letting them grow into each other.
#
#   pinvelo_layer(TARGET FOLDER SEES folder... SOURCES file... LINKS target...)
#
# FOLDER is the folder under src/ ("store", "window/note"); SEES the folders
# it may call; LINKS the libraries it links (those below, and Qt). The root is
# named after the target less its "pinvelo_" (layers/window_note). A room's
# folder is linked inside a real folder of its layer's name, so that includes
# name the room ("window/note/..."). The library keeps its SEES list
# (property PINVELO_SEES) for the layer's tests.
function(pinvelo_layer target folder)
  cmake_parse_arguments(L "" "" "SEES;SOURCES;LINKS" ${ARGN})
  set(src_root ${PINVELO_SOURCE_ROOT}/src)
  string(REGEX REPLACE "^pinvelo_" "" root_name ${target})
  set(root ${CMAKE_BINARY_DIR}/layers/${root_name})
  set(seen_folders ${folder} ${L_SEES})
  file(MAKE_DIRECTORY ${root})
  pinvelo_prune_root(${root} "${seen_folders}")
  foreach(seen IN LISTS seen_folders)
    get_filename_component(parent ${root}/${seen} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${root}/${seen})
      file(CREATE_LINK ${src_root}/${seen} ${root}/${seen} SYMBOLIC)
    endif()
  endforeach()
  list(TRANSFORM L_SOURCES PREPEND ${src_root}/${folder}/)
  add_library(${target} STATIC ${L_SOURCES})
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${L_LINKS})
  set_target_properties(${target} PROPERTIES PINVELO_SEES "${L_SEES}")
endfunction()

# A build folder keeps its roots from one configure to the next: a link that
# an earlier SEES list made, or one into another source tree, would stay and
# let the layer see what it may no longer see. Such links go, at the top of
# the root and inside a layer's folder of rooms; the folders they point to are
# not touched.
function(pinvelo_prune_root root seen_folders)
  set(src_root ${PINVELO_SOURCE_ROOT}/src)
  file(GLOB present LIST_DIRECTORIES true RELATIVE ${root} ${root}/* ${root}/*/*)
  foreach(name IN LISTS present)
    if(IS_SYMLINK ${root}/${name})
      file(READ_SYMLINK ${root}/${name} points_to)
      if(NOT name IN_LIST seen_folders OR NOT points_to STREQUAL "${src_root}/${name}")
        file(REMOVE ${root}/${name})
      endif()
    endif()
  endforeach()
endfunction()
