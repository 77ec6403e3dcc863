// Loading the settings file, the theme and the language texts, as start-up does.
#include "appdir.h"
#include "mytheme.h"
#include "profilefile.h"
#include "settings.h"
#include "userstore.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_LoadSettings(benchmark::State &state)
{
    QTemporaryDir dir;
    tav::SetAppDir(dir.path());
    tav::UserStoreKey::setStorePath(dir.filePath("userstore.ini"));
    // A realistic installation: the factory files and a saved theme.
    for (const char *name : {"config.dat", "lan.dlg"}) {
        // Each factory file is copied from its .txt source under the data directory to a name
        // without .txt, such as config.dat.
        QFile::copy(QStringLiteral(TAVORIN_SOURCE_DIR "/data/") + name + ".txt",
                    dir.filePath(name));
    }
    tav::Tuseroptions options;
    tav::TMyTheme theme;
    tav::LoadSettings(options, theme);
    // Saving once writes the store and the theme, so the timed loads read saved values as well as
    // the factory files.
    tav::SaveSettings(options, theme);
    for (auto _ : state) {
        tav::LoadSettings(options, theme);
        benchmark::DoNotOptimize(options.PykType);
    }
}
BENCHMARK(BM_LoadSettings)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_SaveSettings(benchmark::State &state)
{
    // No factory files here: the first load fills the options and the theme from whatever an empty
    // directory gives.
    QTemporaryDir dir;
    tav::SetAppDir(dir.path());
    tav::UserStoreKey::setStorePath(dir.filePath("userstore.ini"));
    tav::Tuseroptions options;
    tav::TMyTheme theme;
    tav::LoadSettings(options, theme);
    for (auto _ : state) {
        tav::SaveSettings(options, theme);
    }
}
BENCHMARK(BM_SaveSettings)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// A settings file grown to many sections, each with a few keys: reading it is one pass.
void BM_ParseManySections(benchmark::State &state)
{
    QByteArray bytes;
    // With 10000 sections the text holds 10000 headers and 20000 keys, each line ending in CR LF.
    for (int i = 0; i < state.range(0); ++i)
        bytes += "[Section" + QByteArray::number(i) + "]\r\nkey=1\r\nother=text\r\n";
    for (auto _ : state) {
        // A new ProfileFile each iteration, so every iteration times a full parse of the bytes.
        tav::ProfileFile file;
        file.fromBytes(bytes);
        benchmark::DoNotOptimize(
            file.readString(QStringLiteral("section7"), QStringLiteral("KEY")));
    }
}
BENCHMARK(BM_ParseManySections)
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
