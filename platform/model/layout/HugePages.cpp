/*
 * Asks the kernel to back large memory ranges with 2 MB pages, and prepares the heap for a big
 * load. LoadHeap raises glibc's top pad, makes the heap grow and passes the new range to advise();
 * its destructor puts the default pad back. s_loads keeps a second LoadHeap inactive while one is
 * active.
 */
#include "HugePages.h"

#include <cstdint>

#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
// glibc's own top pad (mallopt(3))
constexpr int kDefaultTopPad = 128 * 1024;
constexpr std::size_t kMinLoad = 8u << 20;
constexpr std::size_t kMaxLoad = 512u << 20;
int s_loads = 0;
}

bool HugePages::advise(const void* data, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kHuge = std::uintptr_t(2) << 20;
    // Two blocks' length leaves at least one whole block after rounding inward: 6 MB starting at 3
    // MB gives 4 MB to 8 MB.
    if (!data || bytes < 2 * kHuge)
        return false;
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHuge - 1);
    if (end <= begin)
        return false;
    return madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE) == 0;
#else
    (void)data;
    (void)bytes;
    return false;
#endif
}

LoadHeap::LoadHeap(std::size_t expectedBytes)
{
#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    if (expectedBytes < kMinLoad || s_loads > 0)
        return;
    // The cap also keeps the pad within the int that mallopt() takes.
    const std::size_t pad = expectedBytes < kMaxLoad ? expectedBytes : kMaxLoad;
    char* const before = static_cast<char*>(sbrk(0));
    if (before == reinterpret_cast<char*>(-1) || mallopt(M_TOP_PAD, int(pad)) != 1)
        return;
    ++s_loads;
    m_active = true;
    // Small blocks until the heap grows: it then grows by the pad at once.
    constexpr std::size_t kBlock = 32 * 1024;
    std::vector<void*> blocks;
    blocks.reserve(1024);
    char* after = before;
    // Stops once the break moves; the count ends the attempt after 128 MB if it never does.
    while (after == before && blocks.size() < 4096) {
        void* b = malloc(kBlock);
        if (!b)
            break;
        blocks.push_back(b);
        after = static_cast<char*>(sbrk(0));
    }
    if (after > before)
        HugePages::advise(before, std::size_t(after - before));
    // glibc keeps the top pad when free() trims the heap, so the grown part stays for the load.
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        free(*it);
#else
    (void)expectedBytes;
#endif
}

LoadHeap::~LoadHeap()
{
#if defined(__linux__) && defined(__GLIBC__)
    if (!m_active)
        return;
    mallopt(M_TOP_PAD, kDefaultTopPad);
    --s_loads;
#endif
}

