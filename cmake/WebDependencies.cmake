# The browser build's libraries, under the same target names as cmake/Dependencies.cmake gives
# on desktop, so no subsystem's CMakeLists knows which build it is in. SDL2, Bullet and Recast
# come from tools/web/build-deps.sh (Debian's sources built with Emscripten); GL, OpenAL and
# threads are Emscripten's own; the header-only libraries are Debian's, seen through a folder of
# links so the host's other headers stay out of reach.
set(SCRAPRUN_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH "tools/web/build-deps.sh output")
if(NOT EXISTS "${SCRAPRUN_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "web: no libraries in ${SCRAPRUN_WEB_DEPS}; run tools/web/build-deps.sh")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${SCRAPRUN_WEB_DEPS}")
set(W "${SCRAPRUN_WEB_DEPS}")

function(scraprun_web_target name)
  cmake_parse_arguments(T "" "" "INCLUDES;LIBS;COMPILE;LINK" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  # Each argument and the property it sets, in pairs; an argument not given sets nothing.
  set(pairs INCLUDES INTERFACE_INCLUDE_DIRECTORIES LIBS INTERFACE_LINK_LIBRARIES
    COMPILE INTERFACE_COMPILE_OPTIONS LINK INTERFACE_LINK_OPTIONS)
  while(pairs)
    list(POP_FRONT pairs arg property)
    if(T_${arg})
      set_target_properties(${name} PROPERTIES ${property} "${T_${arg}}")
    endif()
  endwhile()
endfunction()

scraprun_web_target(PkgConfig::SDL2 INCLUDES "${W}/include/SDL2" LIBS "${W}/lib/libSDL2.a")
# WebGL 2 through Emscripten's GL library; engine/render/gl/GlApi.h picks its headers.
scraprun_web_target(PkgConfig::EPOXY LINK "-sMAX_WEBGL_VERSION=2;-sMIN_WEBGL_VERSION=2")
scraprun_web_target(PkgConfig::BULLET INCLUDES "${W}/include/bullet"
  LIBS "${W}/lib/libBulletDynamics.a;${W}/lib/libBulletCollision.a;${W}/lib/libLinearMath.a")
scraprun_web_target(PkgConfig::OPENAL LINK "-lopenal")
scraprun_web_target(Threads::Threads)
scraprun_web_target(glm::glm INCLUDES "${W}/host-include")
scraprun_web_target(nlohmann_json::nlohmann_json INCLUDES "${W}/host-include")
add_library(stb_headers INTERFACE)
target_include_directories(stb_headers SYSTEM INTERFACE "${W}/host-include/stb")

# SQLite's amalgamation, built with the game's flags. No threads, no extensions to load.
add_library(web_sqlite3 STATIC "${W}/sqlite/sqlite3.c")
target_compile_definitions(web_sqlite3 PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
  SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_OMIT_DEPRECATED)
target_compile_options(web_sqlite3 PRIVATE -w)
scraprun_web_target(PkgConfig::SQLITE3 INCLUDES "${W}/sqlite" LIBS web_sqlite3)

# What Emscripten 3.1.6's C++ library lacks, for the web build only.
include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web-compat")
# The coroutine stand-in names the library's experimental types, which the compiler notes.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Scene loading reports bad files by throwing; it needs exceptions that catch.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
