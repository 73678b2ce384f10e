# The rooms of the house and who may use whom, written once: the build (CMakeLists.txt)
# makes a library of each room that links exactly the rooms named here, and the layering
# test (tests/layering.cmake) checks every include line against the same graph.
#
# A room is the folder src/<room>/.  IDEALGAS_USES_<room> names the rooms it uses
# directly (what they use comes with them).  A folder's place says who may call it:
#   pure        numeric model dynamics measure lab  no drawing, no files
#   services    screen texts                        what every screen draws with and says
#   screens     charts panel slots setup boxview    the program's screens and its slot files
#   program     control                             the program cycle and the run's owner
#   backends    headless desktop web                only the programs (tools/) link them
set(IDEALGAS_ROOMS
    numeric model dynamics measure lab
    screen texts
    charts panel slots setup boxview
    control
    headless desktop web)

set(IDEALGAS_USES_numeric)
set(IDEALGAS_USES_model numeric)
set(IDEALGAS_USES_dynamics model)
set(IDEALGAS_USES_measure model)
# The experiments during a run (heat and cool): what they do to the particles only; the
# run's owner (control) brings the search, bins and measurements up to date after them.
set(IDEALGAS_USES_lab model)
set(IDEALGAS_USES_screen numeric)
set(IDEALGAS_USES_texts model)
set(IDEALGAS_USES_charts model screen texts)
set(IDEALGAS_USES_panel model screen texts)
set(IDEALGAS_USES_slots model)
set(IDEALGAS_USES_setup model screen texts slots)
set(IDEALGAS_USES_boxview model measure screen texts)
set(IDEALGAS_USES_control model dynamics measure lab screen texts charts panel slots setup boxview)
set(IDEALGAS_USES_headless screen lab)
set(IDEALGAS_USES_desktop screen)
set(IDEALGAS_USES_web screen headless)

# The only rooms that include a system library (a regular expression of the headers each
# may include), and the builds that have the backends: the desktop's window, keys and
# files where SDL2, X11, libpng and zlib are (not in the browser), the page's only in the
# browser (emscripten).  The screen services read Debian's gzip-compressed font files
# with zlib, natively; the page gets them uncompressed.
set(IDEALGAS_SYSTEM_HEADERS_desktop
    "^(SDL[^/]*\\.h|SDL2/.*|png\\.h|pngconf\\.h|zlib\\.h|zconf\\.h|X11/.*)$")
set(IDEALGAS_SYSTEM_HEADERS_web "^(emscripten\\.h|emscripten/.*)$")
set(IDEALGAS_SYSTEM_HEADERS_screen "^(zlib\\.h|zconf\\.h)$")
set(IDEALGAS_BUILT_desktop native)
set(IDEALGAS_BUILT_web browser)

# idealgas_rooms_below(<room> <var>): every room that <room> uses, directly or through
# another, into <var>.
function(idealgas_rooms_below room var)
  set(below)
  set(todo ${IDEALGAS_USES_${room}})
  while(todo)
    list(POP_FRONT todo next)
    if(NOT next IN_LIST below)
      list(APPEND below ${next})
      list(APPEND todo ${IDEALGAS_USES_${next}})
    endif()
  endwhile()
  set(${var} ${below} PARENT_SCOPE)
endfunction()
