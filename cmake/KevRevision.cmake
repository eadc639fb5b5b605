# Writes the header of the build's version text and source revision, run at every
# build (cmake -P). The file is rewritten only when its text changes, so that a build
# of the same revision compiles nothing again.
#   -DSOURCE_DIR=<tree>  -DOUTPUT=<header>  -DVERSION=<text>
set(_revision "unknown")
find_program(_git git)
if(_git)
  execute_process(COMMAND ${_git} -C ${SOURCE_DIR} rev-parse HEAD
                  OUTPUT_VARIABLE _head OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE _rc ERROR_QUIET)
  if(_rc EQUAL 0 AND NOT _head STREQUAL "")
    set(_revision "${_head}")
    # Changes not committed (the build's own folder aside, which git ignores).
    execute_process(COMMAND ${_git} -C ${SOURCE_DIR} status --porcelain --untracked-files=no
                    OUTPUT_VARIABLE _changes OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE _rc ERROR_QUIET)
    if(_rc EQUAL 0 AND NOT _changes STREQUAL "")
      set(_revision "${_revision}-dirty")
    endif()
  endif()
endif()
set(_text "#pragma once\n// Written by cmake/KevRevision.cmake at build time.\n#define KEV_VERSION_TEXT \"${VERSION}\"\n#define KEV_SOURCE_REVISION \"${_revision}\"\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} _old)
else()
  set(_old "")
endif()
if(NOT _old STREQUAL _text)
  file(WRITE ${OUTPUT} "${_text}")
endif()
