// The entry of the benchmarks that drive windows: offscreen, every message box answered with
// its default button, so a confirmation never waits for a click.
#include "messagebox.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tav::MessageBox::setBackend([](const tav::MessageBox::Request &r) { return r.defaultButton; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
