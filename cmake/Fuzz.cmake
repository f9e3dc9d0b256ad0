# Fuzzing build (scripts/fuzz, clang only): the platform libraries with
# AddressSanitizer, UndefinedBehaviorSanitizer and coverage instrumentation,
# plus the libFuzzer targets under fuzz/. Undefined behaviour stops the run
# so that the fuzzer records it.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "RF_FUZZ needs clang (libFuzzer); configure with CMAKE_CXX_COMPILER=clang++-14")
endif()
string(APPEND CMAKE_CXX_FLAGS
  " -fsanitize=address,undefined -fsanitize=fuzzer-no-link -fno-sanitize-recover=undefined"
  " -fno-omit-frame-pointer -gline-tables-only")
string(APPEND CMAKE_EXE_LINKER_FLAGS " -fsanitize=address,undefined")
set(RF_FUZZ_FOLDERS platform/base platform/geometry platform/graphics platform/model platform/importer)
