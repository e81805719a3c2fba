# Part of check_layers.cmake: each include root under the build's layers/
# folder holds what its layer sees and no more. Configuring takes away the
# links that a layer no longer sees (cmake/PinveloLayer.cmake); a build folder
# that was not configured again, or was copied from another tree, may still
# hold them.

# The folders a layer's include root links: its own and those of what it
# sees, less a room inside a folder already linked whole (the window layer's
# root links all of window/, its rooms with it).
function(root_folders layer out_var)
  set(wanted ${folder_${layer}})
  foreach(seen IN LISTS sees_${layer})
    list(APPEND wanted ${folder_${seen}})
  endforeach()
  set(kept "")
  foreach(folder IN LISTS wanted)
    set(inside FALSE)
    foreach(other IN LISTS wanted)
      if(folder MATCHES "^${other}/")
        set(inside TRUE)
      endif()
    endforeach()
    if(NOT inside)
      list(APPEND kept ${folder})
    endif()
  endforeach()
  set(${out_var} "${kept}" PARENT_SCOPE)
endfunction()

# The entries of an include root: its links, and the links inside a real
# folder of rooms ("window/note"); anything else by its name.
function(root_entries dir out_var)
  set(names "")
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${dir} ${dir}/*)
  foreach(name IN LISTS entries)
    if(NOT IS_SYMLINK ${dir}/${name} AND IS_DIRECTORY ${dir}/${name})
      file(GLOB inner LIST_DIRECTORIES true RELATIVE ${dir} ${dir}/${name}/*)
      list(APPEND names ${inner})
    else()
      list(APPEND names ${name})
    endif()
  endforeach()
  set(${out_var} "${names}" PARENT_SCOPE)
endfunction()

# What is wrong with the include roots in `layers_dir`, one line a fault.
function(root_faults layers_dir out_var)
  set(faults "")
  file(GLOB roots LIST_DIRECTORIES true RELATIVE ${layers_dir} ${layers_dir}/*)
  foreach(root IN LISTS roots)
    if(NOT root IN_LIST layers)
      list(APPEND faults "${root}: the root of no layer")
    endif()
  endforeach()
  foreach(layer IN LISTS layers)
    set(dir ${layers_dir}/${layer})
    root_folders(${layer} may)
    root_entries(${dir} entries)
    foreach(name IN LISTS entries)
      if(NOT name IN_LIST may)
        list(APPEND faults "${layer}/${name}: a folder the ${layer} layer does not see")
      elseif(NOT IS_SYMLINK ${dir}/${name})
        list(APPEND faults "${layer}/${name}: not a link")
      else()
        file(READ_SYMLINK ${dir}/${name} points_to)
        if(NOT points_to STREQUAL "${SOURCE_ROOT}/src/${name}")
          list(APPEND faults "${layer}/${name}: a link to ${points_to}")
        endif()
      endif()
    endforeach()
    foreach(name IN LISTS may)
      if(NOT IS_SYMLINK ${dir}/${name})
        list(APPEND faults "${layer}/${name}: missing")
      endif()
    endforeach()
  endforeach()
  set(${out_var} "${faults}" PARENT_SCOPE)
endfunction()

# First on roots made here as configuring makes them, then each given one
# fault that a build folder can keep: the check must find nothing in the
# sound roots, and in each spoilt set that fault alone.
set(made ${WORK}/roots)
set(elsewhere ${WORK}/elsewhere/src)
file(MAKE_DIRECTORY ${elsewhere}/text)
function(make_roots)
  file(REMOVE_RECURSE ${made})
  foreach(layer IN LISTS layers)
    file(MAKE_DIRECTORY ${made}/${layer})
    root_folders(${layer} folders)
    foreach(folder IN LISTS folders)
      get_filename_component(parent ${made}/${layer}/${folder} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${SOURCE_ROOT}/src/${folder} ${made}/${layer}/${folder} SYMBOLIC)
    endforeach()
  endforeach()
endfunction()
make_roots()
root_faults(${made} found)
if(found)
  fail("the include-root check finds faults in sound roots: ${found}")
endif()
set(plants "store/window" "window_note/window/commands" "text/text" "core")
set(faults_planted "store/window: a folder the store layer does not see"
                   "window_note/window/commands: a folder the window_note layer does not see"
                   "text/text: a link to ${elsewhere}/text"
                   "core: the root of no layer")
foreach(plant fault IN ZIP_LISTS plants faults_planted)
  make_roots()
  if(plant STREQUAL "store/window")
    # SEES once held the window layer.
    file(CREATE_LINK ${SOURCE_ROOT}/src/window ${made}/store/window SYMBOLIC)
  elseif(plant STREQUAL "window_note/window/commands")
    # The note room once saw the commands above it.
    file(CREATE_LINK ${SOURCE_ROOT}/src/window/commands ${made}/window_note/window/commands SYMBOLIC)
  elseif(plant STREQUAL "text/text")
    # The folder was configured from another source tree.
    file(REMOVE ${made}/text/text)
    file(CREATE_LINK ${elsewhere}/text ${made}/text/text SYMBOLIC)
  else()
    # A layer of that name was renamed.
    file(MAKE_DIRECTORY ${made}/core)
    file(CREATE_LINK ${SOURCE_ROOT}/src/window ${made}/core/window SYMBOLIC)
  endif()
  root_faults(${made} found)
  if(NOT found STREQUAL fault)
    fail("the include-root check misses ${plant}:\nfound:    ${found}\nexpected: ${fault}")
  endif()
endforeach()
file(REMOVE_RECURSE ${made})

# Then on the build's own roots.
root_faults(${LAYERS} faults)
foreach(fault IN LISTS faults)
  fail("an include root of ${LAYERS} is wrong: ${fault}")
endforeach()
