// The settings file at the scale of a heavy user: a thousand notes, thirteen
// keys each. Each operation must stay linear in the file's size, and each call
// through iniaccess must touch the disk once to read and at most once to write.
//
// The BM_IoPerCall runs give what the kernel counted for each call in
// /proc/self/io (read and write system calls, bytes read and written), so
// "one read, one write" is measured, not assumed.

#include "platform/scriptedplatform.h"
#include "shell/appstate.h"
#include "shell/iniaccess.h"
#include "text/inifile.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Paired by index with kValues: entry k of one belongs to entry k of the other. The loops below
// run to a literal 13, so both arrays and those loops must change together.
const char *const kKeys[13] = {
    "Fiche_top",      "Fiche_Left",     "Fiche_width",      "Fiche_Height",   "texte_FontName",
    "texte_FontSize", "texte_FontBold", "texte_FontItalic", "texte_Col_fond", "texte_Col_car",
    "Aide_Statut",    "Menus_Visibles", "PicBar_Visible",
};
const char *const kValues[13] = {
    "1890", "2220", "6315", "3990", "MS Sans Serif", "8,25", "0", "0", "65535", "-2147483640", "-1", "-1", "-1",
};

// Builds the file in memory with sections numbered from 1 and no blank lines between them. Two
// notes give [fiche1], its thirteen keys, [fiche2] and its thirteen keys: 28 lines, each ended by
// CR LF.
QByteArray settingsFile(int notes)
{
    QByteArray file;
    for (int n = 1; n <= notes; ++n) {
        file += "[fiche" + QByteArray::number(n) + "]\r\n";
        for (int k = 0; k < 13; ++k)
            file += QByteArray(kKeys[k]) + '=' + kValues[k] + "\r\n";
    }
    return file;
}

// The pairs to write, each value with a "1" added so that it differs from what settingsFile
// stored: "1890" becomes "18901", "-1" becomes "-11".
QList<QPair<QByteArray, QByteArray>> thirteenBytes()
{
    QList<QPair<QByteArray, QByteArray>> keys;
    for (int k = 0; k < 13; ++k)
        keys.append({kKeys[k], QByteArray(kValues[k]) + "1"});
    return keys;
}

// The same pairs as thirteenBytes, as QString for the calls that go through iniaccess.
QList<QPair<QString, QString>> thirteenTexts()
{
    QList<QPair<QString, QString>> keys;
    for (int k = 0; k < 13; ++k)
        keys.append({QString::fromLatin1(kKeys[k]), QString::fromLatin1(kValues[k]) + QLatin1Char('1')});
    return keys;
}

// The worst place to look: the last note's last key.
QByteArray lastSection(int notes)
{
    return "fiche" + QByteArray::number(notes);
}

void BM_ReadValue(benchmark::State &state)
{
    const int notes = int(state.range(0));
    const QByteArray file = settingsFile(notes);
    const QByteArray section = lastSection(notes);
    // PicBar_Visible is the last entry of kKeys, so in the last section the match is the file's
    // final line.
    for (auto _ : state)
        benchmark::DoNotOptimize(IniFile::readValue(file, section, "PicBar_Visible", "-1"));
    // The fit is against the file's size in bytes, not the number of notes, because linear in the
    // size is what is being checked.
    state.SetComplexityN(file.size());
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_ReadValue)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

void BM_WriteValue(benchmark::State &state)
{
    const int notes = int(state.range(0));
    const QByteArray original = settingsFile(notes);
    const QByteArray section = lastSection(notes);
    for (auto _ : state) {
        // Each pass must start from the unmodified bytes. QByteArray shares its data until one
        // copy is changed, so original stays intact and the cost of separating the two falls
        // inside the timing.
        QByteArray file = original;
        // The stored value is "-1", so writing "0" is a real change, and one that alters the
        // file's length.
        IniFile::writeValue(&file, section, "PicBar_Visible", "0");
        benchmark::DoNotOptimize(file);
    }
    state.SetComplexityN(original.size());
    state.SetBytesProcessed(state.iterations() * original.size());
}
BENCHMARK(BM_WriteValue)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

void BM_WriteValues13(benchmark::State &state)
{
    const int notes = int(state.range(0));
    const QByteArray original = settingsFile(notes);
    const QByteArray section = lastSection(notes);
    const auto keys = thirteenBytes();
    for (auto _ : state) {
        QByteArray file = original;
        // One call replaces the value of every key the section holds.
        IniFile::writeValues(&file, section, keys);
        benchmark::DoNotOptimize(file);
    }
    state.SetComplexityN(original.size());
    state.SetBytesProcessed(state.iterations() * original.size());
}
BENCHMARK(BM_WriteValues13)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

void BM_EraseSection(benchmark::State &state)
{
    const int notes = int(state.range(0));
    const QByteArray original = settingsFile(notes);
    // A section from the middle, fiche500 of 1000, leaves about as much text to keep before the
    // erased part as after it.
    const QByteArray section = "fiche" + QByteArray::number(notes / 2);
    for (auto _ : state) {
        QByteArray file = original; // the copy is shared until the erase builds its own
        IniFile::eraseSection(&file, section);
        benchmark::DoNotOptimize(file);
    }
    state.SetComplexityN(original.size());
    state.SetBytesProcessed(state.iterations() * original.size());
}
BENCHMARK(BM_EraseSection)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

// ---- Through the real file -----------------------------------------------

struct RealFile {
    // The order of these members matters: the platform is built from the folder's path and the
    // AppState from the platform. Destruction runs the other way, so the folder is removed last.
    QTemporaryDir dir;
    ScriptedPlatform platform{dir.path()};
    AppState app{platform, locateProgram(platform)};

    // The path comes from the AppState, so the file lands where the calls under test look for it.
    // The local QFile closes at the end of the constructor, which puts all the bytes in place
    // before a benchmark starts its loop.
    explicit RealFile(int notes)
    {
        QFile f(app.settingsFile.path());
        if (!f.open(QIODevice::WriteOnly) || f.write(settingsFile(notes)) < 0)
            std::fprintf(stderr, "cannot write %s\n", qPrintable(app.settingsFile.path()));
    }
    // Asks the file system anew on each call, so changes made through app are seen.
    qint64 size() const { return QFile(app.settingsFile.path()).size(); }
};

void BM_ReadIni(benchmark::State &state)
{
    RealFile real(1000);
    const QString section = QStringLiteral("fiche1000");
    for (auto _ : state)
        benchmark::DoNotOptimize(readIni(real.app, section, QStringLiteral("PicBar_Visible"), QStringLiteral("-1")));
}
BENCHMARK(BM_ReadIni);

void BM_WriteIniKeys(benchmark::State &state)
{
    RealFile real(1000);
    const QString section = QStringLiteral("fiche1000");
    const auto keys = thirteenTexts();
    for (auto _ : state) {
        if (!writeIniKeys(real.app, section, keys))
            state.SkipWithError("write failed");
    }
    // Catches trouble that was reported to the user through the platform rather than by the return
    // value.
    if (!real.platform.messages().isEmpty())
        state.SkipWithError("a warning was shown");
}
BENCHMARK(BM_WriteIniKeys)->Unit(benchmark::kMicrosecond);

// ---- What the kernel counts for one call ---------------------------------

struct IoCounts {
    // minus and reportIo fill this by position, so the order of the members must stay as it is.
    long long rchar = 0, wchar = 0, syscr = 0, syscw = 0;
};

// Takes one snapshot of the process's counters. It uses plain open and read rather than a buffered
// stream, so that a snapshot costs a single small read that countIo can subtract. When the
// counters cannot be read, all four are zero.
IoCounts ioNow()
{
    IoCounts c;
    char buf[1024];
    const int fd = ::open("/proc/self/io", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return c;
    // One byte is held back for the terminating NUL that sscanf needs.
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0)
        return c;
    buf[n] = '\0';
    // The labels must come in this order; each space in the format also matches the line end
    // between two entries.
    std::sscanf(buf, "rchar: %lld wchar: %lld syscr: %lld syscw: %lld", &c.rchar, &c.wchar, &c.syscr, &c.syscw);
    return c;
}

IoCounts minus(const IoCounts &a, const IoCounts &b)
{
    return {a.rchar - b.rchar, a.wchar - b.wchar, a.syscr - b.syscr, a.syscw - b.syscw};
}

// The counts of one call, less what reading the counters itself costs.
template <typename Call>
IoCounts countIo(Call &&call)
{
    const IoCounts a = ioNow();
    const IoCounts b = ioNow();
    // A snapshot's own read shows up in the next snapshot, so two in a row differ by the cost of
    // one. If that is 1 read call and the measured call makes 1 more, d less c gives 2, and taking
    // off the overhead leaves 1.
    const IoCounts overhead = minus(b, a);
    const IoCounts c = ioNow();
    call();
    const IoCounts d = ioNow();
    return minus(minus(d, c), overhead);
}

// Each call is counted on its own, outside the timings of the benchmarks
// above; the counters are per call.
template <typename Call>
void reportIo(benchmark::State &state, const RealFile &real, Call &&call)
{
    IoCounts total;
    for (auto _ : state) {
        const IoCounts io = countIo(call);
        total = {total.rchar + io.rchar, total.wchar + io.wchar, total.syscr + io.syscr, total.syscw + io.syscw};
    }
    // Divides a sum by the number of passes: 20 passes of one read each add up to 20 and are shown
    // as 1.
    const auto perCall = benchmark::Counter::kAvgIterations;
    // Taken after the loop, so for calls that change the file this is its final size. It is a
    // plain value, not averaged.
    state.counters["file_bytes"] = double(real.size());
    state.counters["read_calls"] = benchmark::Counter(double(total.syscr), perCall);
    state.counters["read_bytes"] = benchmark::Counter(double(total.rchar), perCall);
    state.counters["write_calls"] = benchmark::Counter(double(total.syscw), perCall);
    state.counters["write_bytes"] = benchmark::Counter(double(total.wchar), perCall);
    if (!real.platform.messages().isEmpty())
        state.SkipWithError("a warning was shown");
}

void BM_IoPerCall_ReadIni(benchmark::State &state)
{
    RealFile real(1000);
    // The lambda holds references to locals of this function, which is fine because reportIo has
    // finished with it before they go.
    reportIo(state, real, [&] {
        readIni(real.app, QStringLiteral("fiche1000"), QStringLiteral("PicBar_Visible"), QString());
    });
}
BENCHMARK(BM_IoPerCall_ReadIni)->Iterations(20);

void BM_IoPerCall_WriteIniKeys13(benchmark::State &state)
{
    RealFile real(1000);
    const auto keys = thirteenTexts();
    reportIo(state, real, [&] { writeIniKeys(real.app, QStringLiteral("fiche1000"), keys); });
}
BENCHMARK(BM_IoPerCall_WriteIniKeys13)->Iterations(20);

// Erases a different present section on every call.
void BM_IoPerCall_EraseIniSection(benchmark::State &state)
{
    RealFile real(1000);
    // The twenty passes fixed below erase fiche1 to fiche20. With more than 1000 passes the
    // numbers would run past the sections the file has.
    int next = 1;
    reportIo(state, real, [&] { eraseIniSection(real.app, QStringLiteral("fiche%1").arg(next++)); });
}
BENCHMARK(BM_IoPerCall_EraseIniSection)->Iterations(20);

void BM_IoPerCall_EraseMissingSection(benchmark::State &state)
{
    RealFile real(1000);
    // The file ends at fiche1000, so there is nothing to erase, and the write counters show what
    // such a call costs.
    reportIo(state, real, [&] { eraseIniSection(real.app, QStringLiteral("fiche5000")); });
}
BENCHMARK(BM_IoPerCall_EraseMissingSection)->Iterations(20);

} // namespace
