# Writes the site to publish (SITE) from the page's build (BUILD): the files the page
# loads, the icon in the desktop's sizes (ICONS: data/icons of the desktop build), the
# fonts' copyright notices, the web app manifest and the service worker, and nothing
# else.  The service worker's cache is named by the version and a hash of every other
# file, so that each new build replaces the cache of the one before.
#   cmake -DBUILD=... -DSITE=... -DICONS=... -DSOURCE=... -DVERSION=...
#         -DBITMAP_COPYRIGHT=... -DSTROKE_COPYRIGHT=... -P site.cmake
set(page_files index.html page.js layout.js touch.js pako_deflate.min.js idealgas.js idealgas.wasm)
if(EXISTS ${BUILD}/idealgas-scalar.wasm)  # the program without vectors, where it was built
  list(APPEND page_files idealgas-scalar.js idealgas-scalar.wasm)
endif()
set(icon_sizes 48 64 128 256)

file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE}/icons)
foreach(name IN LISTS page_files)
  configure_file(${BUILD}/${name} ${SITE}/${name} COPYONLY)
endforeach()

set(icon_entries "")
set(icon_files "")
foreach(size IN LISTS icon_sizes)
  set(icon ${ICONS}/${size}x${size}/idealgas.png)
  if(NOT EXISTS ${icon})
    message(FATAL_ERROR "no icon at ${icon}: the desktop build paints it (make build)")
  endif()
  configure_file(${icon} ${SITE}/icons/idealgas-${size}.png COPYONLY)
  list(APPEND icon_files icons/idealgas-${size}.png)
  if(NOT icon_entries STREQUAL "")
    string(APPEND icon_entries ",\n")
  endif()
  string(APPEND icon_entries "    { \"src\": \"icons/idealgas-${size}.png\", \"sizes\": \"${size}x${size}\", "
                             "\"type\": \"image/png\", \"purpose\": \"any\" }")
endforeach()

# The fonts are inside idealgas.wasm; their packages' copyright notices go with them.
set(notice "The fonts inside idealgas.wasm, with their packages' copyright notices.\n")
foreach(copyright ${BITMAP_COPYRIGHT} ${STROKE_COPYRIGHT})
  if(copyright MATCHES "\\.gz$")
    execute_process(COMMAND gzip -dc ${copyright} OUTPUT_VARIABLE text RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "cannot unpack ${copyright}")
    endif()
  else()
    file(READ ${copyright} text)
  endif()
  string(APPEND notice "\n==== ${copyright}\n\n${text}")
endforeach()
file(WRITE ${SITE}/fonts-copyright.txt "${notice}")

file(WRITE ${SITE}/manifest.webmanifest "{
  \"name\": \"idealgas\",
  \"short_name\": \"idealgas\",
  \"start_url\": \"index.html\",
  \"scope\": \"./\",
  \"display\": \"standalone\",
  \"background_color\": \"#000000\",
  \"theme_color\": \"#000000\",
  \"icons\": [
${icon_entries}
  ]
}
")

# Every file but the service worker, as the worker keeps them; their hash names the cache.
set(kept ${page_files} ${icon_files} fonts-copyright.txt manifest.webmanifest)
set(hashes "")
set(FILES "")
foreach(name IN LISTS kept)
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND hashes "${hash}  ${name}\n")
  string(APPEND FILES "  '${name}',\n")
endforeach()
string(SHA256 digest "${hashes}")
string(SUBSTRING ${digest} 0 16 digest)
set(CACHE_NAME "idealgas-${VERSION}-${digest}")
configure_file(${SOURCE}/sw.js.in ${SITE}/sw.js @ONLY)
