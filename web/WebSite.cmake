# The page and its files in ${CMAKE_BINARY_DIR}/site/: endzone.js and endzone.wasm from the app
# core (the sounds and the font atlas are baked in), our own index.html, manifest, service worker
# and icons.
if(NOT ENDZONE_SINGLE_THREADED OR NOT ENDZONE_HOST_TOOLS)
  message(FATAL_ERROR "the web build needs -DENDZONE_SINGLE_THREADED=ON and -DENDZONE_HOST_TOOLS=native build folder")
endif()
set(ENDZONE_SITE ${CMAKE_BINARY_DIR}/site)

add_executable(endzone_web ${CMAKE_SOURCE_DIR}/web/WebMain.cpp)
set_target_properties(endzone_web PROPERTIES OUTPUT_NAME endzone SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${ENDZONE_SITE})
target_compile_options(endzone_web PRIVATE ${ENDZONE_WARNINGS})
target_link_libraries(endzone_web PRIVATE app idbfs.js)
target_link_options(endzone_web PRIVATE
  ${ENDZONE_WEB_CFLAGS}
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sEXIT_RUNTIME=0
  -sFORCE_FILESYSTEM=1
  # The page reaches the file system (the script, the preferences folder in IndexedDB).
  "-sEXPORTED_RUNTIME_METHODS=[FS,addRunDependency,removeRunDependency]")

file(GLOB ENDZONE_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*)
set(ENDZONE_ICONS ${ENDZONE_SITE}/icon-192.png ${ENDZONE_SITE}/icon-512.png)
add_custom_command(
  OUTPUT ${ENDZONE_ICONS}
  COMMAND node ${CMAKE_SOURCE_DIR}/web/draw_icons.mjs ${ENDZONE_SITE}
  DEPENDS ${CMAKE_SOURCE_DIR}/web/draw_icons.mjs
  COMMENT "Drawing the app icons")
# The service worker's cache is named after the files' hash, so a new build replaces the old.
add_custom_command(
  OUTPUT ${ENDZONE_SITE}/index.html ${ENDZONE_SITE}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/web/page -DSITE=${ENDZONE_SITE} -P ${CMAKE_SOURCE_DIR}/web/CopyPage.cmake
  DEPENDS ${ENDZONE_PAGE_FILES} ${CMAKE_SOURCE_DIR}/web/CopyPage.cmake endzone_web ${ENDZONE_ICONS}
  COMMENT "Writing the page")
add_custom_target(site ALL DEPENDS ${ENDZONE_SITE}/index.html ${ENDZONE_SITE}/sw.js)
