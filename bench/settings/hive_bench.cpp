// bench_settings [N...]
//
// Reads a hive whose one key has N components (default 20,000 and 200,000) and,
// as its peer, a hive of the same size made of short keys of two components.
// Reading should cost the same per byte whatever the shape of the keys.
// Prints "name: value unit" lines and "ratio name: value" lines (deep / flat).

#include "platform/registry/RegistryStore.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using pellor::platform::RegistryStore;

namespace {

QByteArray deepHive(int components)
{
    QByteArray key;
    key.reserve(components * 2);
    for (int i = 0; i < components; ++i)
        key += i ? "\\a" : "a";
    return "#PellorHive 1\n[" + key + "]\nv=sz:1\n";
}

QByteArray flatHive(qsizetype bytes)
{
    QByteArray out = "#PellorHive 1\n";
    for (int i = 0; out.size() < bytes; ++i)
        out += "[k\\" + QByteArray::number(i) + "]\n";
    return out;
}

// Best of a few interleaved runs, in milliseconds.
double bestMs(const QByteArray &hive, int runs)
{
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        const auto data = RegistryStore::parse(hive);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (!data || data->isEmpty())
            std::printf("error: hive did not parse\n");
        best = std::min(best, ms);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(std::atoi(argv[i]));
    if (counts.empty())
        counts = {20000, 200000};
    for (const int components : counts) {
        const QByteArray deep = deepHive(components);
        const QByteArray flat = flatHive(deep.size());
        double deepMs = 1e300, flatMs = 1e300;
        for (int round = 0; round < 3; ++round) {
            deepMs = std::min(deepMs, bestMs(deep, 1));
            flatMs = std::min(flatMs, bestMs(flat, 1));
        }
        std::printf("hive_deep_key_%d: %.2f ms\n", components, deepMs);
        std::printf("hive_flat_same_size_%d: %.2f ms\n", components, flatMs);
        std::printf("ratio hive_deep_vs_flat_%d: %.2f\n", components, deepMs / flatMs);
    }
    return 0;
}
