#pragma once
// Memory for the start, made ready before it is used.
//
// The first touch of a fresh page of memory costs a trap into the kernel;
// in a virtual machine that trap costs more than ten microseconds, and a
// start touches about a thousand fresh pages of the heap. Asking the kernel
// to fill a range in one call costs a tenth of that, and a helper thread can
// do it while the main thread builds the windows. Where the virtual
// machine's host keeps page tables of its own, the first touch of each page
// by the process still costs a few microseconds even then, for the heap and
// for the libraries' code alike; a touch from any thread of the process
// pays that for all of them.
//
// Offers: growing the main heap once to what a start uses and filling and
// touching that range on a thread, with blocks of up to twice that size
// served from the heap (the picture buffers of the first windows among
// them) instead of mapped one by one; filling ahead what a helper thread is
// about to take of its own heap; reading the code of named libraries on a
// thread. Does not offer: filling on a system that cannot fill a range in
// one call (the heap is then grown and used as it is).

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <thread>

namespace pellor {

// Grows the heap by `bytes` and fills the new range on the returned thread.
// Call first thing in the program, before other threads allocate.
std::jthread prepareStartHeap(std::size_t bytes);

// On a helper thread that is about to allocate about `bytes`: grows its heap
// by that much and fills the range before returning.
void fillThreadHeapAhead(std::size_t bytes);

// Reads a byte of every page of the code of the loaded libraries whose file
// names contain one of `names` ("" names the program itself), in the order
// of `names`, on the returned thread (not joinable when none is loaded).
// Those libraries stay loaded from then on.
std::jthread readCodeAhead(std::initializer_list<std::string_view> names);

} // namespace pellor
