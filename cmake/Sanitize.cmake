# Sanitized build (scripts/test --sanitize): every library, test and the
# program with AddressSanitizer and UndefinedBehaviorSanitizer. The tests run
# with options that make any report fail the test, and with longer time-outs
# because instrumented code runs several times slower.
string(STRIP "${CMAKE_CXX_FLAGS} -fsanitize=address,undefined -fno-omit-frame-pointer" CMAKE_CXX_FLAGS)
string(STRIP "${CMAKE_EXE_LINKER_FLAGS} -fsanitize=address,undefined" CMAKE_EXE_LINKER_FLAGS)
string(STRIP "${CMAKE_SHARED_LINKER_FLAGS} -fsanitize=address,undefined" CMAKE_SHARED_LINKER_FLAGS)

# Options for the tests and for the generators run during the build. Leak
# checking is off: Qt and the system libraries keep process-lifetime caches
# that LeakSanitizer would report from every program.
set(RF_SANITIZE_ENV
  "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=0:suppressions=${CMAKE_SOURCE_DIR}/cmake/sanitize/asan.supp"
  "UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1:suppressions=${CMAKE_SOURCE_DIR}/cmake/sanitize/ubsan.supp")
set(RF_TEST_TIMEOUT_SCALE 4)
