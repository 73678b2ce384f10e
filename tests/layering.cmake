# The layering of the rooms, checked on the include lines of src/ and tools/:
#   cmake -DSOURCE_DIR=<project> -P tests/layering.cmake
# The graph is the build's own (cmake/Rooms.cmake).  A room includes its own headers and
# those of the rooms below it, each by its room's name ("room/Header.h", never a path
# with ".."); a system library's headers only in the backend that the graph gives them
# (SDL, X11, libpng and zlib in desktop, the browser's in web).  Fails with one line per
# offending include.
cmake_minimum_required(VERSION 3.20)
include(${SOURCE_DIR}/cmake/Rooms.cmake)

set(every_system_header)
foreach(room ${IDEALGAS_ROOMS})
  idealgas_rooms_below(${room} uses_${room})
  if(DEFINED IDEALGAS_SYSTEM_HEADERS_${room})
    list(APPEND every_system_header "${IDEALGAS_SYSTEM_HEADERS_${room}}")
  endif()
endforeach()
set(uses_tools ${IDEALGAS_ROOMS})  # the programs: any room, but no system library directly

set(faults)
foreach(part ${IDEALGAS_ROOMS} tools)
  if(part STREQUAL "tools")
    file(GLOB_RECURSE files ${SOURCE_DIR}/tools/*.h ${SOURCE_DIR}/tools/*.cpp)
  else()
    file(GLOB files ${SOURCE_DIR}/src/${part}/*.h ${SOURCE_DIR}/src/${part}/*.cpp)
  endif()
  set(allowed ${part} ${uses_${part}})
  foreach(f ${files})
    file(RELATIVE_PATH name ${SOURCE_DIR} ${f})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
      if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]*)\"")
        set(path ${CMAKE_MATCH_1})
        get_filename_component(here ${f} DIRECTORY)
        if(path MATCHES "\\.\\.")
          list(APPEND faults "${name}: ${line}  (a path out of the room)")
        elseif(part STREQUAL "tools" AND NOT path MATCHES "/" AND
               (EXISTS ${here}/${path} OR EXISTS ${SOURCE_DIR}/tools/${path}))
          # a program's own header beside it, or one the programs share in tools/
        elseif(NOT path MATCHES "^([a-z]+)/")
          list(APPEND faults "${name}: ${line}  (name the room: \"room/Header.h\")")
        else()
          set(room ${CMAKE_MATCH_1})
          if(NOT room IN_LIST allowed)
            list(JOIN uses_${part} ", " may)
            list(APPEND faults "${name}: ${line}  (${part} may use: ${may})")
          endif()
        endif()
      elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]*)>")
        set(header ${CMAKE_MATCH_1})
        foreach(pattern ${every_system_header})
          if(header MATCHES "${pattern}" AND NOT (DEFINED IDEALGAS_SYSTEM_HEADERS_${part} AND
                                                   header MATCHES "${IDEALGAS_SYSTEM_HEADERS_${part}}"))
            list(APPEND faults "${name}: ${line}  (a system library's header outside its backend)")
          endif()
        endforeach()
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "Includes across the layering:\n${text}")
endif()
list(LENGTH IDEALGAS_ROOMS n)
message(STATUS "layering: ${n} rooms and the tools include only what they may use")
