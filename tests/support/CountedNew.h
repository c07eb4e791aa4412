#pragma once
// Counts every global operator new in the executable that links the test_counted_new object
// library: that replaces operator new for the whole program, so only an allocation test's own
// executable may link it.

namespace test {

// Allocations so far in this process, from any thread.
long Allocations();

}  // namespace test
