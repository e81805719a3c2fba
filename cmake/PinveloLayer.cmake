# One static library per layer of the program. Each layer compiles against an
# include root of its own that holds links to its folder and to the folders
# of the layers below it, and to nothing else: an include of a layer above
# (say "window/note/feuille1.h" from the note store) finds no such file, so the
# build refuses it instead of letting the layers grow into each other.
#
#   pinvelo_layer(TARGET FOLDER SEES folder... SOURCES file... LINKS target...)
#
# FOLDER is the layer's folder under src/; SEES the folders of the layers it
# may call; LINKS the libraries it links (the lower layers and Qt). The
# library keeps its SEES list (property PINVELO_SEES) for the layer's tests.
function(pinvelo_layer target folder)
  cmake_parse_arguments(L "" "" "SEES;SOURCES;LINKS" ${ARGN})
  set(src_root ${PINVELO_SOURCE_ROOT}/src)
  set(root ${CMAKE_BINARY_DIR}/layers/${folder})
  set(seen_folders ${folder} ${L_SEES})
  file(MAKE_DIRECTORY ${root})
  # A build folder keeps its roots from one configure to the next: a link
  # that an earlier SEES list made, or one into another source tree, would
  # stay and let the layer see what it may no longer see. Such links go; the
  # folders they point to are not touched.
  file(GLOB present LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
  foreach(name IN LISTS present)
    if(IS_SYMLINK ${root}/${name})
      file(READ_SYMLINK ${root}/${name} points_to)
      if(NOT name IN_LIST seen_folders OR NOT points_to STREQUAL "${src_root}/${name}")
        file(REMOVE ${root}/${name})
      endif()
    endif()
  endforeach()
  foreach(seen IN LISTS seen_folders)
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
