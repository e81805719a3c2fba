#pragma once

#include <QByteArray>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

// Counts events of one kind on one file name in a folder. By default the
// completed writes: a replace through a temporary file ends in a rename onto
// the name, a direct write in a close after writing. Opens are counted with
// the closes watched too, since the system merges events that repeat
// unread.
class WriteCounter {
public:
    WriteCounter(const QString &dir, const QString &name, uint32_t counted = IN_MOVED_TO | IN_CLOSE_WRITE)
        : m_name(name.toLocal8Bit()), m_counted(counted)
    {
        const uint32_t watched = counted | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE;
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0 && inotify_add_watch(m_fd, dir.toLocal8Bit().constData(), watched) < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~WriteCounter()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool valid() const { return m_fd >= 0; }

    int take()
    {
        int count = 0;
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->len > 0 && (event->mask & m_counted) && QByteArray(event->name) == m_name)
                    ++count;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return count;
    }

private:
    int m_fd = -1;
    QByteArray m_name;
    uint32_t m_counted;
};
