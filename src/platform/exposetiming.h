#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdio>

class QWidget;
class QWindow;

// For the benchmarks: the moment the last of a start-up's windows is first
// exposed, that is mapped by the window manager and visible. Written as
// "<prefix>: every window exposed at <ns>" with the wall clock (realtime,
// nanoseconds since the epoch), so that the benchmark can count from the
// moment it started the process, before the program's own first line ran.
// Watches from its installation on; the windows to wait for are named once
// the start-up has made them, since some may have been exposed already.
class ExposeTiming : public QObject {
    Q_OBJECT
public:
    ExposeTiming(std::FILE *out, const QString &prefix, QObject *parent = nullptr);

    // Waits for these windows; writes the line at once if they all have
    // been exposed already. Windows closed meanwhile are not waited for.
    void expect(const QList<QWidget *> &windows);

    static qint64 realtimeNs();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void writeIfAllExposed();

    std::FILE *m_out;
    QString m_prefix;
    QHash<const QWindow *, qint64> m_firstExposedNs;
    QList<QPointer<QWindow>> m_expected;
    bool m_expecting = false;
    bool m_written = false;
};
