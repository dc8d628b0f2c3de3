# Refuses includes that cross the layering of tools/layer_rules.cmake. The compiler cannot: GL,
# AL, SDL and Bullet headers live in /usr/include, and every library sees the repository root,
# so only a scan can tell game code from renderer code. Run by the build (see CMakeLists.txt)
# and by tests/layering.
#
#   cmake -DROOT=repo -DLAYER=game -DFILES="a.cpp;b.h" [-DSTAMP=file] -P tools/check_layers.cmake
#   cmake -DROOT=repo -DLAYER=game -DFILE_LIST=listfile [-DSTAMP=file] -P tools/check_layers.cmake
#
# FILES are absolute paths; FILE_LIST names a file holding one path a line. A quoted include is
# resolved as the compiler does: against the including file's folder first, then the root. A
# path with a `..` in it is refused outright, since it can name any layer's file in any spelling.
# Every refused include is printed as file:line, then the script fails; on success it touches
# STAMP (when given) so the build runs it again only when one of the files changes.

cmake_minimum_required(VERSION 3.25)  # script mode: the policies of IN_LIST and friends
include(${CMAKE_CURRENT_LIST_DIR}/layer_rules.cmake)

if(NOT DEFINED LAYER OR NOT DEFINED layer_${LAYER}_uses)
  list(JOIN ENDZONE_LAYERS ", " known)
  message(FATAL_ERROR "check_layers: LAYER must be one of ${known} (got '${LAYER}')")
endif()
if(NOT DEFINED ROOT)
  get_filename_component(ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()
if(DEFINED FILE_LIST)
  file(STRINGS "${FILE_LIST}" FILES)
endif()
if(NOT FILES)
  message(FATAL_ERROR "check_layers: no files given for layer ${LAYER}")
endif()

# The platform groups this layer is refused, as one anchored alternation.
set(refused_platform)
foreach(group IN LISTS ENDZONE_PLATFORM_GROUPS)
  if(NOT group IN_LIST layer_${LAYER}_platform)
    list(APPEND refused_platform "${platform_${group}_match}")
  endif()
endforeach()
list(JOIN refused_platform "|" refused_platform)
list(JOIN layer_${LAYER}_uses ", " allowed_layers)

# Why `target`, included from a file in `folder`, crosses the layer's bounds; empty when it does not.
function(refusal out target folder)
  set(${out} "" PARENT_SCOPE)
  if(target MATCHES "(^|/)\\.\\.(/|$)")
    set(${out} "a path through `..` (include it by its path from the repository root)" PARENT_SCOPE)
    return()
  endif()
  set(resolved "")
  if(EXISTS "${folder}/${target}" AND NOT IS_DIRECTORY "${folder}/${target}")
    file(RELATIVE_PATH resolved "${ROOT}" "${folder}/${target}")
  elseif(EXISTS "${ROOT}/${target}")
    set(resolved "${target}")
  endif()
  if(resolved STREQUAL "" AND target MATCHES "^(engine|game|content|app)/")
    set(resolved "${target}")  # a header not yet written still belongs to its folder's layer
  endif()
  if(NOT resolved STREQUAL "" AND NOT resolved MATCHES "^\\.\\./")
    endzone_layer_of(owner "${resolved}")
    if(NOT owner STREQUAL "" AND NOT owner IN_LIST layer_${LAYER}_uses)
      set(${out} "a header of the ${owner} layer (it may use ${allowed_layers})" PARENT_SCOPE)
    endif()
    return()
  endif()
  if(NOT refused_platform STREQUAL "" AND target MATCHES "${refused_platform}")
    set(${out} "a platform header it is not given" PARENT_SCOPE)
  endif()
endfunction()

set(violations 0)
foreach(file IN LISTS FILES)
  if(NOT EXISTS "${file}")
    # A file deleted since the last configure: nothing of it can cross a layer.
    continue()
  endif()
  get_filename_component(folder "${file}" DIRECTORY)
  file(READ "${file}" text)
  # Leading newline so the first line matches like any other.
  string(PREPEND text "\n")
  string(REGEX MATCHALL "\n[ \t]*#[ \t]*include[ \t]*[<\"][^>\"\n]*[>\"]" includes "${text}")
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "^\n[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"\n]*)[>\"]$" "\\1" target "${include}")
    refusal(why "${target}" "${folder}")
    if(why STREQUAL "")
      continue()
    endif()
    # The line number is only worked out for the rare refusal, keeping the common pass cheap.
    string(FIND "${text}" "${include}" at)
    string(SUBSTRING "${text}" 0 ${at} before)
    string(REGEX MATCHALL "\n" newlines "${before}")
    list(LENGTH newlines line)
    math(EXPR line "${line} + 1")
    message("${file}:${line}: error: the ${LAYER} layer may not include <${target}>: ${why} (tools/layer_rules.cmake)")
    math(EXPR violations "${violations} + 1")
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "check_layers: ${violations} include(s) cross the ${LAYER} layer's bounds")
endif()
if(DEFINED STAMP)
  file(TOUCH "${STAMP}")
endif()
