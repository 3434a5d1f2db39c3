#pragma once
// Counts heap allocations made through operator new in this program, so a benchmark can show
// that its steady state allocates nothing.

long allocationCount();
