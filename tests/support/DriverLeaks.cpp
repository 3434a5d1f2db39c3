// For the leak checker of sanitizer builds, in test programs that open GL contexts (each lists
// this file among its sources): Mesa frees some of its own allocations only from libraries it
// has unloaded by the time the checker looks, so their stacks cannot be named. They are all C
// allocations, where the engine allocates with new, so leaks of the engine's own are still
// reported.

extern "C" const char* __lsan_default_suppressions() {
    return "leak:__interceptor_malloc\nleak:__interceptor_calloc\nleak:__interceptor_realloc\n";
}
