# The browser build (make web): the game compiled with emcc to WebAssembly, against the libraries
# that scripts/web-deps.sh builds from Debian's source packages (NIMBO_WEB_PREFIX). The result in
# the build folder: index.html, nimbo-bridge.js, nimbo-blocks.js, .wasm and .data (the assets and
# the reduced CJK font). No tests are compiled here: the browser test drives this build from the
# desktop test suite.
#
# Index: libraries · sources · the font · the program · the page

# ---- libraries ----------------------------------------------------------------------------
set(NIMBO_WEB_PREFIX "" CACHE PATH "the libraries built by scripts/web-deps.sh")
if(NOT EXISTS "${NIMBO_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "NIMBO_WEB_PREFIX does not hold the browser libraries; build with 'make web', "
                      "which runs scripts/web-deps.sh and passes its folder")
endif()
# nlohmann's JSON is headers only: its folder alone, without the host's other headers.
set(web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${web_include})
if(NOT EXISTS ${web_include}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${web_include}/nlohmann SYMBOLIC)
endif()
set(web_libs SDL2_ttf freetype SDL2_image SDL2 sqlite3)
set(web_lib_files)
foreach(lib ${web_libs})
  list(APPEND web_lib_files ${NIMBO_WEB_PREFIX}/lib/lib${lib}.a)
endforeach()

# -O2: a lean build that compiles quickly on two cores.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
# -sUSE_SDL=0: emcc's own SDL 1 stays out; wasm exceptions: the JSON library's refusals are caught;
# tail calls: the routines hand control from one coroutine to the next.
set(web_flags -sUSE_SDL=0 -fwasm-exceptions -mtail-call)
# clang's -Wmismatched-tags and -Woverloaded-virtual go beyond what the desktop's g++ checks.
add_compile_options(${web_flags} -Wno-deprecated-experimental-coroutine -Wno-mismatched-tags -Wno-overloaded-virtual)

# ---- sources ------------------------------------------------------------------------------
# Every layer's sources as on the desktop, less the desktop-only files that have a browser
# counterpart (*Web.cpp), and the browser's own application files.
set(web_srcs)
foreach(dir engine framework backend game)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${dir})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND web_srcs ${s})
  endif()
endforeach()
list(FILTER web_srcs EXCLUDE REGEX "/tests?/")
set(desktop_only engine/net/HttpClient.cpp engine/net/CurlLibrary.cpp engine/net/PlainHttpExchange.cpp)
foreach(f ${desktop_only})
  list(REMOVE_ITEM web_srcs ${CMAKE_SOURCE_DIR}/${f})
endforeach()
file(GLOB app_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/app/web/*.cpp)
# The backend inside the game runs on threads of its own: the page uses the one that served it.
list(REMOVE_ITEM app_srcs ${CMAKE_SOURCE_DIR}/app/EmbeddedBackend.cpp)
file(GLOB sample_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/sample/*.cpp)

# ---- the font -----------------------------------------------------------------------------
set(web_font ${CMAKE_BINARY_DIR}/fonts/NimboCJK.ttf)
set(web_font_source /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/app/*.cpp
     ${CMAKE_SOURCE_DIR}/framework/*.cpp ${CMAKE_SOURCE_DIR}/assets/settings/*.json)
add_custom_command(OUTPUT ${web_font}
  COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/web-font.py ${web_font_source} ${web_font}
          ${CMAKE_SOURCE_DIR}/game ${CMAKE_SOURCE_DIR}/app ${CMAKE_SOURCE_DIR}/framework
          ${CMAKE_SOURCE_DIR}/engine ${CMAKE_SOURCE_DIR}/assets/settings ${CMAKE_SOURCE_DIR}/web
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web-font.py ${text_sources}
  COMMENT "reducing the CJK font to the game's characters")
add_custom_target(nimbo_web_font DEPENDS ${web_font})

# ---- the program --------------------------------------------------------------------------
add_executable(nimbo-blocks ${web_srcs} ${app_srcs} ${sample_srcs})
add_dependencies(nimbo-blocks nimbo_web_font)
set_target_properties(nimbo-blocks PROPERTIES SUFFIX ".js")
target_include_directories(nimbo-blocks PRIVATE ${CMAKE_SOURCE_DIR} ${web_include}
                           ${NIMBO_WEB_PREFIX}/include ${NIMBO_WEB_PREFIX}/include/SDL2)
target_compile_definitions(nimbo-blocks PRIVATE NIMBO_VERSION="${PROJECT_VERSION}" NIMBO_SOURCE_ASSETS="/assets")
target_link_libraries(nimbo-blocks PRIVATE ${web_lib_files})
file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET nimbo-blocks APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/nimbo-pre.js ${asset_files})
# SDL's audio resumes the browser's audio at the first touch, click or key with emscripten's
# autoResumeAudioContext, which must be linked in by name (from a file: the name holds a "$").
file(WRITE ${CMAKE_BINARY_DIR}/library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]")
target_link_options(nimbo-blocks PRIVATE ${web_flags}
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-funcs.json"
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free"
  "-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/nimbo-pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${web_font}@/assets/fonts/NimboCJK.ttf"
  "SHELL:--exclude-file *.md")

# ---- the page -----------------------------------------------------------------------------
foreach(page index.html nimbo-bridge.js)
  configure_file(${CMAKE_SOURCE_DIR}/web/${page} ${CMAKE_BINARY_DIR}/${page} COPYONLY)
endforeach()
