#pragma once
// Large arrays filled in one go (layout nodes, index entries of a big map)
// are asked for huge pages: touching them then costs one fault per 2 MB
// instead of one per 4 KB. Only whole 2 MB blocks inside the array are
// affected; small arrays and systems without the advice are left alone.
#include <cstddef>

namespace HugePages {
// Advises the memory of a freshly reserved array; true when advice was given.
bool advise(const void* data, std::size_t bytes);
}

// While a large file is read into memory, the heap grows once by about what
// it will take, and that part is asked for huge pages. Without it every
// 4 KB the document fills costs a page fault. Linux with glibc only.
class LoadHeap
{
public:
    explicit LoadHeap(std::size_t expectedBytes);
    ~LoadHeap();
    LoadHeap(const LoadHeap&) = delete;
    LoadHeap& operator=(const LoadHeap&) = delete;
    bool active() const { return m_active; }

private:
    bool m_active = false;
};

