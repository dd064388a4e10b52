# The browser build's programs. The game and the replay driver run on the page's one thread:
# Asyncify lets their blocking frame loops yield to the browser once per frame. WebGL 2 only;
# the save folder is kept in IndexedDB (IDBFS); the page is packaging/web/index.html.
set(_web ${CMAKE_SOURCE_DIR}/packaging/web)
set(LANTERNFALL_WEB_LINK_OPTIONS
    -sASYNCIFY=1
    "-sASYNCIFY_IMPORTS=[\"varnel_wait_for_frame\"]"
    -sASYNCIFY_STACK_SIZE=262144
    -sTOTAL_STACK=8388608
    -sINITIAL_MEMORY=134217728
    -sALLOW_MEMORY_GROWTH=1
    -sMIN_WEBGL_VERSION=2
    -sMAX_WEBGL_VERSION=2
    -sFORCE_FILESYSTEM=1
    -sENVIRONMENT=web
    -sEXIT_RUNTIME=1
    # SDL's audio start needs these JavaScript helpers; their names begin with a dollar sign, which
    # no build tool passes through unharmed, so they are read from a file.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_web}/library-funcs.txt
    -sEXPORTED_RUNTIME_METHODS=FS,callMain
    -lidbfs.js
    --pre-js ${_web}/pre.js)
foreach(_t lanternfall lanternfall-replay)
  if(TARGET ${_t})
    target_link_options(${_t} PRIVATE ${LANTERNFALL_WEB_LINK_OPTIONS})
    set_property(TARGET ${_t} APPEND PROPERTY LINK_DEPENDS ${_web}/pre.js)
  endif()
endforeach()
# The replay driver reads its script with exceptions for the parse errors.
if(TARGET lanternfall-replay)
  target_compile_options(lanternfall_replay PRIVATE -fexceptions)
  target_link_options(lanternfall-replay PRIVATE -fexceptions)
endif()

# The build's own tools run under node with the real file system.
foreach(_t txt2utf16 vrapack)
  target_link_options(${_t} PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1)
endforeach()
