# scraprun_source_hash(<target-source> <definition> <files...>): compiles <target-source> with
# -D<definition>=0x<hash>ull, a hash of <files> (relative to the current source folder), and
# reconfigures when any of them changes. What the cache folder keeps is named by the code
# that made it, so an edit to that code is never answered by a file the old code wrote.
function(scraprun_source_hash source definition)
  set(all "")
  foreach(f IN LISTS ARGN)
    file(SHA256 "${CMAKE_CURRENT_SOURCE_DIR}/${f}" h)
    string(APPEND all "${h}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${f}")
  endforeach()
  string(SHA256 all "${all}")
  string(SUBSTRING "${all}" 0 16 all)
  set_property(SOURCE "${source}" APPEND PROPERTY COMPILE_DEFINITIONS "${definition}=0x${all}ull")
endfunction()
