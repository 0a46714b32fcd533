# library_sources(RESULT LIBRARY...): the sources of the libraries, as
# absolute paths, in order: for builds that compile the same sources again
# (the page's WebAssembly module, the check that they build for it).
function(library_sources result)
  set(all)
  foreach(library IN LISTS ARGN)
    get_target_property(sources ${library} SOURCES)
    get_target_property(dir ${library} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(NOT IS_ABSOLUTE ${source})
        set(source ${dir}/${source})
      endif()
      list(APPEND all ${source})
    endforeach()
  endforeach()
  set(${result} ${all} PARENT_SCOPE)
endfunction()
