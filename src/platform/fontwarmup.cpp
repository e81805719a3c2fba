#include "platform/fontwarmup.h"

#include <QFontDatabase>
#include <QStringList>

FontWarmUp::FontWarmUp()
    // Any query of the font database makes the whole list first, holding
    // the database's lock; the families themselves are not needed here.
    : m_thread([] { QFontDatabase::families(); })
{
}

FontWarmUp::~FontWarmUp()
{
    wait();
}

void FontWarmUp::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
