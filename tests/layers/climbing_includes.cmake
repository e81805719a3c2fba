# Part of check_layers.cmake: no include climbs out of its folder. The
# compiler looks a quoted include up beside the including file before any
# include root, so "../window/note/feuille1.h" in a store source would reach the
# window layer whatever the store's root holds; and a path that climbs out of
# an include root leaves what that root lets its layer see.

# The include lines in `files` whose path climbs: a ".." part anywhere.
function(climbing_includes out_var)
  set(found "")
  foreach(file IN LISTS ARGN)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">]"
         AND CMAKE_MATCH_1 MATCHES "(^|/)\\.\\.(/|$)")
        file(RELATIVE_PATH shown ${SOURCE_ROOT} ${file})
        list(APPEND found "${shown}: ${line}")
      endif()
    endforeach()
  endforeach()
  set(${out_var} "${found}" PARENT_SCOPE)
endfunction()

# First on made-up files: every include that climbs is caught, and an
# include that only looks like one is not.
set(cases ${WORK}/climbing)
file(REMOVE_RECURSE ${cases})
file(WRITE ${cases}/up.cpp "#include \"store/ficheview.h\"\n#include \"../window/x.h\"\n")
file(WRITE ${cases}/within.h "#pragma once\n  #  include \"store/../window/x.h\"\n")
file(WRITE ${cases}/angled.cpp "#include <../x.h>\n")
file(WRITE ${cases}/plain.cpp "#include \"window/x.h\"\n#include \"text/v1..2.h\"\n// as in ../x.h\n")
climbing_includes(found ${cases}/up.cpp ${cases}/within.h ${cases}/angled.cpp ${cases}/plain.cpp)
file(RELATIVE_PATH at ${SOURCE_ROOT} ${cases})
set(expected "${at}/up.cpp: #include \"../window/x.h\""
             "${at}/within.h:   #  include \"store/../window/x.h\""
             "${at}/angled.cpp: #include <../x.h>")
if(NOT found STREQUAL expected)
  list(JOIN found "\n  " found)
  list(JOIN expected "\n  " expected)
  fail("the climbing-include check does not catch what it should:\nfound:\n  ${found}\nexpected:\n  ${expected}")
endif()

# Then on every source of the program and its tests.
file(GLOB_RECURSE sources ${SOURCE_ROOT}/src/*.cpp ${SOURCE_ROOT}/src/*.h
                          ${SOURCE_ROOT}/tests/*.cpp ${SOURCE_ROOT}/tests/*.h)
list(LENGTH sources scanned)
if(scanned EQUAL 0)
  fail("no source found under ${SOURCE_ROOT}/src or tests")
endif()
climbing_includes(found ${sources})
foreach(include IN LISTS found)
  fail("an include climbs out of its folder: ${include}")
endforeach()
