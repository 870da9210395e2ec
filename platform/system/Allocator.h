#pragma once

namespace plat::sys {

// Sets the C library's allocator, once at the start of a program, to keep
// the memory it frees for the next allocations. By default it hands the
// top of its heap back to the system as soon as some 128 KiB are free
// there, and serves larger blocks with mappings of their own: writing a
// report as a PDF takes and frees such memory for every page, so the
// system had to hand over fresh zeroed pages again and again (some 5,000
// for 300 pages). Kept, the memory is reused: the peak stays what it was,
// and what was freed stays with the program until it ends.
void keepFreedMemory();

} // namespace plat::sys
