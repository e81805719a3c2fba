/*
 * Times the listing and counting of note files in folders of 1000 and 10000 notes and fits the
 * results to linear growth. Each benchmark takes its folder from noteFolder, builds a platform and
 * an AppState on it before the timed loop, and calls one function of the note store per pass.
 * Making the files therefore stays out of the measured time.
 */
#include "platform/scriptedplatform.h"
#include "shell/appstate.h"
#include "store/fichefiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// A program folder holding `count` notes, with a few other files beside
// them, made once per size and shared by the benchmarks.
struct NoteFolder {
    QTemporaryDir tmp;
    QString dir;
};

const NoteFolder &noteFolder(int count)
{
    // Static, so a benchmark function entered again for the same size finds its folder ready. The
    // map's references stay valid as other sizes are added, and the temporary folders are removed
    // when the map is destroyed at exit.
    static std::map<int, std::unique_ptr<NoteFolder>> folders;
    // A size not seen before gets a null pointer here, which is the sign that its folder is still
    // to be made.
    auto &folder = folders[count];
    if (!folder) {
        folder = std::make_unique<NoteFolder>();
        folder->dir = QDir(folder->tmp.path()).canonicalPath() + QLatin1Char('/');
        // Numbers divisible by 3 give lower-case names: 1 and 2 make PINVL1.TXT and PINVL2.TXT, 3
        // makes pinvl3.txt.
        for (int i = 1; i <= count; ++i) {
            // Mixed case, as notes copied from elsewhere arrive.
            const QString name = (i % 3 ? QStringLiteral("PINVL%1.TXT") : QStringLiteral("pinvl%1.txt")).arg(i);
            QFile f(folder->dir + name);
            if (!f.open(QIODevice::WriteOnly) || f.write("note\r\n") != 6)
                qFatal("cannot create the note folder");
        }
        // None of these may be taken for a note: one listed by mistake would make the result
        // differ from count and fail the checks below.
        for (const char *other : {"pinvelo.INI", "pinvelo.HLP", "readme.txt", ".pinvelo.lock"}) {
            QFile f(folder->dir + QLatin1String(other));
            if (!f.open(QIODevice::WriteOnly))
                qFatal("cannot create the note folder");
        }
    }
    return *folder;
}

void BM_ListFicheFiles(benchmark::State &state)
{
    const int count = int(state.range(0));
    const NoteFolder &folder = noteFolder(count);
    ScriptedPlatform platform(folder.dir);
    AppState app(platform, locateProgram(platform));
    // Declared outside the loop so that the last list can be checked once timing has ended.
    QStringList names;
    for (auto _ : state) {
        names = listFicheFiles(app);
        benchmark::DoNotOptimize(names.constData());
    }
    if (names.size() != count)
        state.SkipWithError("wrong number of notes listed");
    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ListFicheFiles)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_ListFicheFilesUpper(benchmark::State &state)
{
    const int count = int(state.range(0));
    const NoteFolder &folder = noteFolder(count);
    ScriptedPlatform platform(folder.dir);
    AppState app(platform, locateProgram(platform));
    for (auto _ : state) {
        const QStringList names = listFicheFilesUpper(app);
        benchmark::DoNotOptimize(names.constData());
    }
    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ListFicheFilesUpper)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_CountFicheFiles(benchmark::State &state)
{
    const int count = int(state.range(0));
    const NoteFolder &folder = noteFolder(count);
    ScriptedPlatform platform(folder.dir);
    AppState app(platform, locateProgram(platform));
    int counted = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(counted = countFicheFiles(app));
    if (counted != count)
        state.SkipWithError("wrong count");
    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CountFicheFiles)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace
