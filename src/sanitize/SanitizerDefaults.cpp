// Linked into the program in sanitizer builds only: the same leak suppressions as the tests, for
// the caches that system libraries keep for the life of the process. Without them the leak
// report at exit turns a clean run into a failure and loses what the run printed.
extern "C" const char* __lsan_default_options() {
  return "suppressions=" SOLTARIN_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

extern "C" const char* __ubsan_default_options() {
  return "print_stacktrace=1:halt_on_error=1";
}

// Races inside the uninstrumented system libraries are theirs, not the program's.
extern "C" const char* __tsan_default_options() {
  return "suppressions=" SOLTARIN_TSAN_SUPPRESSIONS ":halt_on_error=1:second_deadlock_stack=1";
}
