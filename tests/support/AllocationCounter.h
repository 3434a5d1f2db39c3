#pragma once
// Counts heap allocations made through operator new in the program that links
// AllocationCounter.cpp, so a test or benchmark can show that a steady state allocates nothing.

#include <cstddef>

namespace test_support {

// False in sanitizer builds: they keep their own allocator, which the GL driver's libraries use
// too, so the program's operator new is left alone there and nothing is counted.
bool allocationsCounted();
std::size_t allocationCount();

}  // namespace test_support
