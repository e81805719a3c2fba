#include "text/freshpages.h"

#include <sys/mman.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23 // Linux 5.14; older C libraries do not name it
#endif

void populateFreshPages(void *data, qsizetype bytes)
{
    constexpr quintptr kPage = 4096;
    // Below this, the faults cost less than the call.
    constexpr qsizetype kLarge = qsizetype(1) << 20;
    // Only the whole pages inside the buffer: the memory around it may
    // belong to others (populating changes nothing of it, but it is not ours
    // to touch).
    const quintptr begin = (quintptr(data) + kPage - 1) & ~(kPage - 1);
    const quintptr end = (quintptr(data) + quintptr(bytes)) & ~(kPage - 1);
    if (bytes < kLarge || end <= begin)
        return;
    // Only a help: a kernel that does not know it leaves the faults to come,
    // which work the same.
    ::madvise(reinterpret_cast<void *>(begin), size_t(end - begin), MADV_POPULATE_WRITE);
}
