# Writes the page (OUT) from TEMPLATE, with the Hershey fonts' licence text, which asks
# for its acknowledgements to go with the font data, taken from the package's copyright
# file (COPYRIGHT): the paragraph "License: hershey-license".
# SCALAR_PROGRAM names the program built without vectors, for a browser that cannot
# compile them (empty: the program has none).
#   cmake -DTEMPLATE=... -DCOPYRIGHT=... -DOUT=... [-DSCALAR_PROGRAM=...] -P page.cmake
file(STRINGS ${COPYRIGHT} lines)
set(inside OFF)
set(text "")
foreach(line IN LISTS lines)
  if(line MATCHES "^License: hershey-license")
    set(inside ON)
  elseif(inside AND line MATCHES "^ ")
    string(REGEX REPLACE "^ " "" line "${line}")
    string(REPLACE "\t" "  " line "${line}")
    string(APPEND text "${line}\n")
  elseif(inside)
    break()
  endif()
endforeach()
if(text STREQUAL "")
  message(FATAL_ERROR "${COPYRIGHT} has no paragraph License: hershey-license")
endif()
string(REPLACE "&" "&amp;" text "${text}")
string(REPLACE "<" "&lt;" text "${text}")
string(REPLACE ">" "&gt;" text "${text}")
set(HERSHEY_ACKNOWLEDGEMENT "${text}")
configure_file(${TEMPLATE} ${OUT} @ONLY)
