# Warnings for our own targets; third-party headers come in as SYSTEM includes.
add_library(scraprun_warnings INTERFACE)
target_compile_options(scraprun_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
  -Wno-missing-field-initializers)
# GCC can limit shadowing warnings to locals; Clang (the browser build) has no such option.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(scraprun_warnings INTERFACE -Wshadow=local)
endif()

# Every target includes from the project root: #include "engine/core/Scene.h".
add_library(scraprun_root INTERFACE)
target_include_directories(scraprun_root INTERFACE ${CMAKE_SOURCE_DIR})
target_link_libraries(scraprun_root INTERFACE scraprun_warnings)
