// Linked into the sanitized test programs: the sanitizers read these before
// main, so a finding fails the program however it is started (CTest, by
// hand, a debugger), not only when the environment says so.

extern "C" const char* __asan_default_options() {
    return "halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:"
           "check_initialization_order=1:strict_init_order=1:strict_string_checks=1";
}

extern "C" const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1";
}
