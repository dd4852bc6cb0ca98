# escola_module(NAME DIRS DEPS...): a static library of every .cpp below the folders DIRS (a
# list, relative to the calling CMakeLists), linking DEPS, the folders below it. New files are
# picked up without editing a CMakeLists (CONFIGURE_DEPENDS).
#
# A static library leaves a reference to a folder above it unresolved until some program links
# everything, so each one is also linked on its own into a shared library that allows no
# undefined symbol (NAME_links, part of the ordinary build): code that calls a function
# defined higher up or across fails the build there.
option(ESCOLA_LAYER_LINK_CHECK "Link each folder's library alone to prove it needs only the folders below it" ON)
# A sanitizer's runtime is left for the program to bring, so a shared library cannot be closed.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  set(ESCOLA_LAYER_LINK_CHECK OFF)
endif()
set(_escola_link_check_src ${CMAKE_BINARY_DIR}/escola_link_check.cpp)
file(WRITE ${_escola_link_check_src} "// Only the archive linked whole counts.\n")

function(escola_module name dirs)
  set(_srcs "")
  set(_hdrs "")
  foreach(dir ${dirs})
    file(GLOB_RECURSE _s CONFIGURE_DEPENDS ${dir}/*.cpp)
    file(GLOB_RECURSE _h CONFIGURE_DEPENDS ${dir}/*.h)
    list(APPEND _srcs ${_s})
    list(APPEND _hdrs ${_h})
  endforeach()
  # Files that are not part of the library (ESCOLA_MODULE_EXCLUDE, a regular expression).
  if(ESCOLA_MODULE_EXCLUDE)
    list(FILTER _srcs EXCLUDE REGEX "${ESCOLA_MODULE_EXCLUDE}")
    list(FILTER _hdrs EXCLUDE REGEX "${ESCOLA_MODULE_EXCLUDE}")
  endif()
  if(NOT _srcs)
    message(FATAL_ERROR "escola_module(${name}): no source below ${dirs}")
  endif()
  add_library(${name} STATIC ${_srcs} ${_hdrs})
  target_link_libraries(${name} PUBLIC ${ARGN} PRIVATE escola_warnings)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(ESCOLA_LAYER_LINK_CHECK)
    add_library(${name}_links SHARED ${_escola_link_check_src})
    target_link_libraries(${name}_links PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
    target_link_options(${name}_links PRIVATE LINKER:--no-undefined LINKER:--strip-debug)
  endif()
endfunction()
