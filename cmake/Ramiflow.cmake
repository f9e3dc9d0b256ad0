# Shared build rules: one static library per folder, a shared precompiled
# header, tests discovered by file name.

add_library(rf_common INTERFACE)
target_link_libraries(rf_common INTERFACE
  Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network Qt5::Xml Qt5::Svg Qt5::PrintSupport)
target_link_options(rf_common INTERFACE -Wl,--as-needed)
target_include_directories(rf_common INTERFACE ${CMAKE_BINARY_DIR}/generated)

configure_file(${CMAKE_SOURCE_DIR}/cmake/rf_paths.h.in ${CMAKE_BINARY_DIR}/generated/rf_paths.h)

# Precompiled Qt headers, built once and reused by every library.
file(WRITE ${CMAKE_BINARY_DIR}/generated/rf_pch_dummy.cpp "// pch carrier\n")
add_library(rf_pch STATIC ${CMAKE_BINARY_DIR}/generated/rf_pch_dummy.cpp)
target_link_libraries(rf_pch PUBLIC rf_common)
target_precompile_headers(rf_pch PUBLIC ${CMAKE_SOURCE_DIR}/cmake/rf_pch.h)

add_library(rf_pch_test STATIC ${CMAKE_BINARY_DIR}/generated/rf_pch_dummy.cpp)
target_link_libraries(rf_pch_test PUBLIC rf_common Qt5::Test)
target_precompile_headers(rf_pch_test PUBLIC ${CMAKE_SOURCE_DIR}/cmake/rf_pch.h
  <QtTest/QtTest>)

# rf_library(<target> [DEPS targets...] [NO_PCH])
# Builds every .cpp/.h/.qrc below the current folder (except main.cpp) into a
# static library; every folder holding headers is a public include folder.
function(rf_library name)
  cmake_parse_arguments(A "NO_PCH" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${srcs})
  set(dirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(f IN LISTS srcs)
    if(f MATCHES "\\.h$")
      get_filename_component(d ${f} DIRECTORY)
      list(APPEND dirs ${d})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  target_include_directories(${name} PUBLIC ${dirs})
  # Folder libraries not built yet (added later in the folder order) are skipped.
  set(deps)
  foreach(d IN LISTS A_DEPS)
    if(TARGET ${d} OR d MATCHES "::" OR NOT d MATCHES "^[a-z_]+$")
      list(APPEND deps ${d})
    endif()
  endforeach()
  target_link_libraries(${name} PUBLIC rf_common ${deps})
  if(NOT A_NO_PCH)
    target_precompile_headers(${name} REUSE_FROM rf_pch)
  endif()
endfunction()
