# Libraries of the web build under the names the native build finds them by, so the layers link
# the same way. ENDZONE_WEB_SDL2 and ENDZONE_WEB_BULLET are install folders made by
# tools/web_build.sh from Debian's source packages; GLES 3 (as WebGL 2) and OpenAL (over Web
# Audio) come with emscripten; ENDZONE_WEB_HEADERS holds one link per header-only library.
foreach(var ENDZONE_WEB_SDL2 ENDZONE_WEB_BULLET ENDZONE_WEB_HEADERS)
  if(NOT IS_DIRECTORY "${${var}}")
    message(FATAL_ERROR "${var} must name a folder made by tools/web_build.sh (got '${${var}}')")
  endif()
endforeach()

set(ENDZONE_WEB_CFLAGS "-O2" CACHE STRING "Optimisation of the game's objects for the web")
set(CMAKE_CXX_FLAGS_RELEASE "${ENDZONE_WEB_CFLAGS} -DNDEBUG")
# This libc++ has coroutines only in std::experimental (engine/routine/Routine.h), which its clang
# calls deprecated in every file that suspends.
add_compile_options(-Wno-deprecated-experimental-coroutine)

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${ENDZONE_WEB_HEADERS})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${ENDZONE_WEB_HEADERS})
set(STB_INCLUDE_DIR ${ENDZONE_WEB_HEADERS}/stb)

# One thread (ENDZONE_SINGLE_THREADED): helper tasks run on the calling thread.
add_library(Threads::Threads INTERFACE IMPORTED)

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE ${ENDZONE_WEB_BULLET}/include/bullet)
# Dependants first: the linker reads static libraries once, in order.
target_link_libraries(PkgConfig::BULLET INTERFACE
  ${ENDZONE_WEB_BULLET}/lib/libBulletDynamics.a ${ENDZONE_WEB_BULLET}/lib/libBulletCollision.a
  ${ENDZONE_WEB_BULLET}/lib/libLinearMath.a)

# SDL2's own headers and generated SDL_config.h, ahead of emscripten's bundled SDL 1 headers.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 BEFORE INTERFACE ${ENDZONE_WEB_SDL2}/include/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${ENDZONE_WEB_SDL2}/lib/libSDL2.a)

add_library(PkgConfig::GLES INTERFACE IMPORTED)
target_link_options(PkgConfig::GLES INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1)

add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_libraries(PkgConfig::OPENAL INTERFACE openal)
