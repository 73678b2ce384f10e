# The web page, built by emscripten (`make web`) into the build directory's top:
#   index.html  the page (the canvas, the slot controls, the fonts' acknowledgement)
#   page.js     the page's side of the program (canvas, keys, slots, PNG files)
#   layout.js   where the screen and the box view go in the window; Tab round the controls
#   touch.js    the on-screen keys, the box view's buttons and the live region
#   pako_deflate.min.js  the deflate of the PNG files (Debian's node-pako)
#   idealgas.js, idealgas.wasm  the program, with the two font files inside
set(web_dir ${CMAKE_CURRENT_SOURCE_DIR}/idealgas-web)
set(IDEALGAS_BITMAP_FONT /usr/share/consolefonts/Uni2-VGA8.psf.gz CACHE FILEPATH
    "the 8 x 8 console font (Debian: console-setup-linux)")
set(IDEALGAS_STROKE_FONT /usr/share/hershey-fonts/rowmant.jhf CACHE FILEPATH
    "the Hershey roman triplex font (Debian: hershey-fonts-data)")
set(IDEALGAS_STROKE_FONT_COPYRIGHT /usr/share/doc/hershey-fonts-data/copyright CACHE FILEPATH
    "the Hershey fonts' copyright file, whose acknowledgement the page shows")
set(IDEALGAS_PAKO /usr/share/nodejs/pako/dist/pako_deflate.min.js CACHE FILEPATH
    "pako's deflate for the browser (Debian: node-pako)")

# The font files as the desktop reads them, the console font unpacked (the page has
# no zlib: gzip does it here).
set(font_dir ${CMAKE_BINARY_DIR}/fonts)
add_custom_command(
  OUTPUT ${font_dir}/Uni2-VGA8.psf ${font_dir}/rowmant.jhf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${font_dir}
  COMMAND sh -c "gzip -dc \"$0\" > \"$1\"" ${IDEALGAS_BITMAP_FONT} ${font_dir}/Uni2-VGA8.psf
  COMMAND ${CMAKE_COMMAND} -E copy ${IDEALGAS_STROKE_FONT} ${font_dir}/rowmant.jhf
  DEPENDS ${IDEALGAS_BITMAP_FONT} ${IDEALGAS_STROKE_FONT}
  COMMENT "Fonts for the page"
  VERBATIM)
add_custom_target(idealgas_web_fonts DEPENDS ${font_dir}/Uni2-VGA8.psf ${font_dir}/rowmant.jhf)

add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${web_dir}/index.html.in
          -DCOPYRIGHT=${IDEALGAS_STROKE_FONT_COPYRIGHT} -DOUT=${CMAKE_BINARY_DIR}/index.html
          -DSCALAR_PROGRAM=$<$<BOOL:${IDEALGAS_WEB_SIMD}>:idealgas-scalar.js>
          -P ${web_dir}/page.cmake
  DEPENDS ${web_dir}/index.html.in ${web_dir}/page.cmake ${IDEALGAS_STROKE_FONT_COPYRIGHT}
  COMMENT "The page")
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/page.js ${CMAKE_BINARY_DIR}/layout.js ${CMAKE_BINARY_DIR}/touch.js
          ${CMAKE_BINARY_DIR}/pako_deflate.min.js
  COMMAND ${CMAKE_COMMAND} -E copy ${web_dir}/page.js ${CMAKE_BINARY_DIR}/page.js
  COMMAND ${CMAKE_COMMAND} -E copy ${web_dir}/layout.js ${CMAKE_BINARY_DIR}/layout.js
  COMMAND ${CMAKE_COMMAND} -E copy ${web_dir}/touch.js ${CMAKE_BINARY_DIR}/touch.js
  COMMAND ${CMAKE_COMMAND} -E copy ${IDEALGAS_PAKO} ${CMAKE_BINARY_DIR}/pako_deflate.min.js
  DEPENDS ${web_dir}/page.js ${web_dir}/layout.js ${web_dir}/touch.js ${IDEALGAS_PAKO})
add_custom_target(idealgas_web_page ALL DEPENDS ${CMAKE_BINARY_DIR}/index.html
                  ${CMAKE_BINARY_DIR}/page.js ${CMAKE_BINARY_DIR}/layout.js ${CMAKE_BINARY_DIR}/touch.js
                  ${CMAKE_BINARY_DIR}/pako_deflate.min.js)

add_executable(idealgas-web idealgas-web/main.cpp idealgas-web/PageConstants.cpp
               idealgas-web/SlotCheck.cpp idealgas-bench/RunLoopRate.cpp idealgas-bench/WebBench.cpp)
target_link_libraries(idealgas-web PRIVATE idealgas_control idealgas_web idealgas_headless idealgas_slots)
add_dependencies(idealgas-web idealgas_web_fonts idealgas_web_page)
set_target_properties(idealgas-web PROPERTIES OUTPUT_NAME ${IDEALGAS_WEB_NAME} SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# Asyncify: the program's waits for the browser (web/WebKeyboard.cpp) suspend it
# and resume it where it stood.
target_link_options(idealgas-web PRIVATE
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536 "-sASYNCIFY_REMOVE=[\"operator.new*\"]"
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
  -sEXPORTED_FUNCTIONS=_main,_idealgas_bench,_idealgas_page_constants,_idealgas_check_slot,_idealgas_check_lab,_idealgas_slot_refusal_text,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=FS,callMain,HEAPU8,UTF8ToString,addRunDependency,removeRunDependency
  --embed-file ${font_dir}@/fonts)

# The program once more without WebAssembly's vectors, as idealgas-scalar.js and .wasm
# beside the page: the page starts it where the browser cannot compile vector code (one
# without them, or whose WebAssembly runs without a compiler).  The same sources, the
# same bits; a build of its own in scalar/, as the vectors are an option of every object.
if(IDEALGAS_WEB_SIMD)
  include(ExternalProject)
  ExternalProject_Add(idealgas_web_scalar
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/scalar
    CMAKE_GENERATOR Ninja
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
               -DIDEALGAS_WEB_SIMD=OFF -DIDEALGAS_WEB_NAME=idealgas-scalar
               -DIDEALGAS_WERROR=${IDEALGAS_WERROR}
               -DIDEALGAS_BITMAP_FONT=${IDEALGAS_BITMAP_FONT} -DIDEALGAS_STROKE_FONT=${IDEALGAS_STROKE_FONT}
    BUILD_COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
                  ${CMAKE_COMMAND} --build <BINARY_DIR> --target idealgas-web
    INSTALL_COMMAND ${CMAKE_COMMAND} -E copy <BINARY_DIR>/idealgas-scalar.js
                    <BINARY_DIR>/idealgas-scalar.wasm ${CMAKE_BINARY_DIR}
    BUILD_ALWAYS ON
    EXCLUDE_FROM_ALL OFF)
  add_dependencies(idealgas-web idealgas_web_scalar)
endif()

# emcc's JavaScript tools find their modules (acorn) only in Debian's node path, whichever
# node comes first on the PATH: the link sets it whoever starts the build.
set_target_properties(idealgas-web PROPERTIES
  CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")

# The site to publish (`make site`): site/ of the build directory, written anew each
# time from the page's files, the desktop build's icon and the fonts' copyright notices
# (site.cmake), with nothing else of the build.
set(IDEALGAS_ICON_DIR ${PROJECT_SOURCE_DIR}/build/data/icons CACHE PATH
    "the icon in the desktop's sizes, as the desktop build paints it (its data/icons)")
set(IDEALGAS_BITMAP_FONT_COPYRIGHT /usr/share/doc/console-setup-linux/copyright.fonts.gz
    CACHE FILEPATH "the console fonts' copyright file (Debian: console-setup-linux)")
add_custom_target(site
  COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DSITE=${CMAKE_BINARY_DIR}/site
          -DICONS=${IDEALGAS_ICON_DIR} -DSOURCE=${web_dir} -DVERSION=${PROJECT_VERSION}
          -DBITMAP_COPYRIGHT=${IDEALGAS_BITMAP_FONT_COPYRIGHT}
          -DSTROKE_COPYRIGHT=${IDEALGAS_STROKE_FONT_COPYRIGHT}
          -P ${web_dir}/site.cmake
  COMMENT "The site to publish, in site/"
  VERBATIM)
add_dependencies(site idealgas-web idealgas_web_page)
