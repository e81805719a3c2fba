#include "text/hugepages.h"

#include <sys/mman.h>

void adviseHugePages(void *data, qsizetype bytes)
{
    constexpr quintptr kHuge = quintptr(2) << 20;
    // Only the whole huge pages inside the buffer: the memory around it may
    // belong to others.
    const quintptr begin = (quintptr(data) + kHuge - 1) & ~(kHuge - 1);
    const quintptr end = (quintptr(data) + quintptr(bytes)) & ~(kHuge - 1);
    if (bytes <= 0 || end <= begin)
        return;
#ifdef MADV_HUGEPAGE
    // Only advice: a refusal leaves ordinary pages, which work the same.
    ::madvise(reinterpret_cast<void *>(begin), size_t(end - begin), MADV_HUGEPAGE);
#endif
}
