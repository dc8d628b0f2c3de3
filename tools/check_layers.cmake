# Refuses includes that cross design.md's layering. The compiler cannot: GL, AL and SDL headers
# live in /usr/include, and every library sees the repository root, so only a scan can tell
# game code from renderer code. Run by the build (see CMakeLists.txt) and by tests/layering.
#
#   cmake -DLAYER=game -DFILES="a.cpp;b.h" [-DSTAMP=file] -P tools/check_layers.cmake
#   cmake -DLAYER=game -DFILE_LIST=listfile [-DSTAMP=file] -P tools/check_layers.cmake
#
# FILES are absolute paths; FILE_LIST names a file holding one path a line. Every refused include
# is printed as file:line, then the script fails; on success it touches STAMP (when given) so the
# build runs it again only when one of the files changes.

# Headers of the platform libraries, by the include spellings their packages allow.
set(gl_headers "GLES[0-9]*/" "GL/" "EGL/" "KHR/")
set(al_headers "AL/" "alc?\\.h" "alext\\.h" "efx\\.h")
set(sdl_headers "SDL2?/" "SDL[A-Za-z0-9_]*\\.h")

# What each layer may not include. The engine core stays free of the platform so it runs headless
# and in any test; the backends each own one platform library; game and content sit on the core.
set(forbidden_engine ${gl_headers} ${al_headers} ${sdl_headers}
    "engine/render/gl/" "engine/audio/openal/" "game/" "content/" "app/")
# Render components are drawn by the renderer and used by the UI, never the other way round.
set(forbidden_engine_render ${forbidden_engine} "engine/ui/")
set(forbidden_engine_gl ${al_headers} ${sdl_headers} "engine/audio/openal/" "game/" "content/" "app/")
set(forbidden_engine_openal ${gl_headers} ${sdl_headers} "engine/render/gl/" "game/" "content/" "app/")
set(forbidden_game ${gl_headers} ${al_headers} ${sdl_headers}
    "engine/render/gl/" "engine/audio/openal/" "content/" "app/")
set(forbidden_content ${gl_headers} ${al_headers} ${sdl_headers}
    "engine/render/gl/" "engine/audio/openal/" "app/")

if(NOT DEFINED LAYER OR NOT DEFINED forbidden_${LAYER})
  message(FATAL_ERROR "check_layers: LAYER must be one of engine, engine_render, engine_gl, "
                      "engine_openal, game, content (got '${LAYER}')")
endif()
if(DEFINED FILE_LIST)
  file(STRINGS "${FILE_LIST}" FILES)
endif()
if(NOT FILES)
  message(FATAL_ERROR "check_layers: no files given for layer ${LAYER}")
endif()

# One alternation, anchored on the include's target, so each file is matched once.
list(JOIN forbidden_${LAYER} "|" alternatives)
set(refused "^(${alternatives})")

set(violations 0)
foreach(file IN LISTS FILES)
  if(NOT EXISTS "${file}")
    # A file deleted since the last configure: nothing of it can cross a layer.
    continue()
  endif()
  file(READ "${file}" text)
  # Leading newline so the first line matches like any other.
  string(PREPEND text "\n")
  string(REGEX MATCHALL "\n[ \t]*#[ \t]*include[ \t]*[<\"][^>\"\n]*[>\"]" includes "${text}")
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "^\n[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"\n]*)[>\"]$" "\\1" target "${include}")
    if(NOT target MATCHES "${refused}")
      continue()
    endif()
    # The line number is only worked out for the rare refusal, keeping the common pass cheap.
    string(FIND "${text}" "${include}" at)
    string(SUBSTRING "${text}" 0 ${at} before)
    string(REGEX MATCHALL "\n" newlines "${before}")
    list(LENGTH newlines line)
    math(EXPR line "${line} + 1")
    message("${file}:${line}: error: the ${LAYER} layer may not include <${target}> (see design.md, Layout)")
    math(EXPR violations "${violations} + 1")
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "check_layers: ${violations} include(s) cross the ${LAYER} layer's bounds")
endif()
if(DEFINED STAMP)
  file(TOUCH "${STAMP}")
endif()
