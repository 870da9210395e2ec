#include "system/Allocator.h"

#include <malloc.h>

namespace plat::sys {

namespace {
// Blocks below this size come from the heap (the largest the allocator takes).
constexpr int MappedFrom = 32 * 1024 * 1024;
// The heap gives back its free top only beyond this.
constexpr int TrimmedFrom = 512 * 1024 * 1024;
} // namespace

void keepFreedMemory()
{
    mallopt(M_MMAP_THRESHOLD, MappedFrom);
    mallopt(M_TRIM_THRESHOLD, TrimmedFrom);
}

} // namespace plat::sys
