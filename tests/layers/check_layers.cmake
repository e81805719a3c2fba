# Proves that the build keeps the layers apart:
#
# - A file of each layer and of each room of the window layer (command
#   table < note < commands < application), and a test of each layer's test
#   executable, is preprocessed with its own compile command and one include
#   of another layer's or room's header (for the tests, also of another
#   layer's test support). The include must be found for one below (or the
#   layer itself) and refused for one above.
# - No source under src/ or tests/ includes a path that climbs
#   ("../window/note/feuille1.h"): the compiler looks such a path up beside the
#   including file, past every include root.
# - Each include root under the build's layers/ folder holds links to its
#   layer's folder and the folders that layer sees, into this source tree,
#   and nothing else: a link left by an older build must not widen a layer.
#
# The last two are first run on made-up cases in WORK, to show that they
# catch what they look for.
#
#   cmake -DCOMPILE_COMMANDS=build/compile_commands.json -DSOURCE_ROOT=. \
#         -DLAYERS=build/layers -DWORK=dir -P check_layers.cmake

cmake_minimum_required(VERSION 3.25)

# A layer, or a room of the window layer, is named after its library less
# "pinvelo_"; its folder under src/ is its name unless set below. The window
# layer's library is its top room (the application) and sees the whole folder.
set(layers text platform shell store about window_table window_note window_commands window)
set(folder_window_table window/table)
set(folder_window_note window/note)
set(folder_window_commands window/commands)
# layer  a source of it (whose compile command stands for the layer)  a header of it
set(source_text src/text/inifile.cpp)
set(header_text text/inifile.h)
set(source_platform src/platform/qthelp.cpp)
set(header_platform platform/platform.h)
set(source_shell src/shell/appstate.cpp)
set(header_shell shell/appstate.h)
set(source_store src/store/fichesave.cpp)
set(header_store store/ficheview.h)
set(source_about src/about/feuille2.cpp)
set(header_about about/feuille2.h)
set(source_window_table src/window/table/commandtable.cpp)
set(header_window_table window/table/commandtable.h)
set(source_window_note src/window/note/feuille1.cpp)
set(header_window_note window/note/feuille1.h)
set(source_window_commands src/window/commands/notemenus.cpp)
set(header_window_commands window/commands/notemenus.h)
set(source_window src/window/app/notecollection.cpp)
set(header_window window/app/notecollection.h)
# A test of each layer, and the support its folder gives the layers above.
# The window layer's rooms share its tests.
set(test_text tests/text/test_inifile.cpp)
set(test_platform tests/platform/test_folderlock.cpp)
set(test_shell tests/shell/test_iniaccess.cpp)
set(test_store tests/store/test_fichesave.cpp)
set(test_about tests/about/test_feuille2.cpp)
set(test_window tests/window/test_commandtable.cpp)
set(support_shell testsupport.h)
set(support_store fakeficheview.h)
set(support_about aboutsupport.h)
set(support_window windowsupport.h)
# What each layer or room may include besides itself: the rooms of the
# window layer in the order command table < note < commands < application.
set(sees_text "")
set(sees_platform "")
set(sees_shell text platform)
set(sees_store shell text platform)
set(sees_about shell text platform)
set(window_below about store shell text platform)
set(sees_window_table ${window_below})
set(sees_window_note window_table ${window_below})
set(sees_window_commands window_note window_table ${window_below})
set(sees_window window_commands window_note window_table ${window_below})
foreach(layer IN LISTS layers)
  if(NOT DEFINED folder_${layer})
    set(folder_${layer} ${layer})
  endif()
endforeach()

get_filename_component(SOURCE_ROOT ${SOURCE_ROOT} ABSOLUTE)
file(MAKE_DIRECTORY ${WORK})

function(fail message)
  message(SEND_ERROR "${message}")
  set_property(GLOBAL APPEND PROPERTY layer_faults "${message}")
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/layer_includes.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/climbing_includes.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/include_roots.cmake)

get_property(faults GLOBAL PROPERTY layer_faults)
if(NOT faults)
  message(STATUS "every layer, every room of the window layer and every layer's tests include those "
                 "below and none above; no include climbs; every include root holds only what its layer sees")
endif()
