# Shared build rules: a library per folder, a shared precompiled
# header, tests discovered by file name.

add_library(rf_common INTERFACE)
target_link_libraries(rf_common INTERFACE
  Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network Qt5::Xml Qt5::Svg Qt5::PrintSupport)
target_link_options(rf_common INTERFACE -Wl,--as-needed)
# lld links the many test programs several times faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld RF_HAVE_LLD)
if(RF_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()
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

# Build shape. Unity builds compile each folder in batches: the precompiled
# header is loaded and the shared headers are parsed once per batch; the batch
# stays small so that an edit recompiles few files. Shared libraries (the CI
# and development build) let every test link two libraries instead of the whole
# program: the platform folders form libramiflow_platform, the program's folders
# libramiflow_core (each folder's objects see only the folders below it).
option(RF_UNITY_BUILD "Compile the folder libraries in batches" ON)
set(RF_UNITY_BATCH_SIZE 16 CACHE STRING "Source files per unity batch")
# The sanitized build shares them too: each statically linked sanitized test
# would take about 250 MB (50 GB for the suite).
if(CMAKE_BUILD_TYPE STREQUAL "CI" AND NOT RF_FUZZ)
  set(rf_shared_default ON)
else()
  set(rf_shared_default OFF)
endif()
option(RF_SHARED_LIBS "Link the folder libraries into two shared libraries" ${rf_shared_default})
# A program or test is not relinked when only the body of a shared library changes.
if(RF_SHARED_LIBS)
  set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
  add_library(ramiflow_platform SHARED)
  add_library(ramiflow_core SHARED)
  target_link_libraries(ramiflow_core PUBLIC ramiflow_platform)
  foreach(lib IN ITEMS ramiflow_platform ramiflow_core)
    target_link_libraries(${lib} PRIVATE rf_common)
    set_target_properties(${lib} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
      INSTALL_RPATH "$ORIGIN")
    # Calls and vtable entries within a library bind to its own functions at
    # link time: the loader has thousands fewer symbols to look up at start.
    target_link_options(${lib} PRIVATE "LINKER:-Bsymbolic-functions")
  endforeach()
endif()

# rf_library(<target> [DEPS targets...] [NO_PCH])
# Builds every .cpp/.h/.qrc below the current folder (except main.cpp) into a
# static library, or into objects of the shared library (RF_SHARED_LIBS); every
# folder holding headers is a public include folder. Programs and tests link a
# folder with rf_link_folders().
function(rf_library name)
  cmake_parse_arguments(A "NO_PCH" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  if(RF_SHARED_LIBS)
    add_library(${name} OBJECT ${srcs})
    if(name MATCHES "^platform_")
      set(shared ramiflow_platform)
    else()
      set(shared ramiflow_core)
    endif()
    # Linked directly, the objects go into the shared library; linked through
    # rf_use_<name>, only the usage requirements reach a program.
    target_link_libraries(${shared} PRIVATE ${name})
    add_library(rf_use_${name} INTERFACE)
    target_link_libraries(rf_use_${name} INTERFACE ${name} ${shared})
  else()
    add_library(${name} STATIC ${srcs})
  endif()
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${RF_UNITY_BUILD}
    UNITY_BUILD_BATCH_SIZE ${RF_UNITY_BATCH_SIZE})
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

# rf_link_folders(<target> <folder library>...)
# Links a program, test or generator with folder libraries: the static
# libraries themselves, or the shared library that holds their objects.
function(rf_link_folders target)
  foreach(lib IN LISTS ARGN)
    if(RF_SHARED_LIBS)
      target_link_libraries(${target} PRIVATE rf_use_${lib})
    else()
      target_link_libraries(${target} PRIVATE ${lib})
    endif()
  endforeach()
endfunction()

# rf_skip_moc_pch(<target>)
# A target whose moc output is included by its sources compiles an empty
# mocs_compilation.cpp; loading the precompiled header there costs more than
# the file, so it compiles without.
function(rf_skip_moc_pch target)
  get_target_property(dir ${target} BINARY_DIR)
  set_source_files_properties(${dir}/${target}_autogen/mocs_compilation.cpp
    DIRECTORY ${dir} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# rf_redirect_folder_links(<dir>)
# In the shared-library build a folder library is a set of objects: a program
# that links one directly would get a second copy of them. Such links
# (target_link_libraries(x PRIVATE app)) of the targets below <dir> are turned
# into links with the shared library, so both ways of linking keep working.
function(rf_redirect_folder_links dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(INTERFACE|OBJECT)_LIBRARY$" OR t MATCHES "^ramiflow_(platform|core)$")
      continue()
    endif()
    foreach(prop IN ITEMS LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libs ${t} ${prop})
      if(NOT libs)
        continue()
      endif()
      set(changed FALSE)
      set(fixed)
      foreach(l IN LISTS libs)
        if(TARGET rf_use_${l})
          set(l rf_use_${l})
          set(changed TRUE)
        endif()
        list(APPEND fixed "${l}")
      endforeach()
      if(changed)
        set_property(TARGET ${t} PROPERTY ${prop} "${fixed}")
      endif()
    endforeach()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d IN LISTS subdirs)
    rf_redirect_folder_links(${d})
  endforeach()
endfunction()
