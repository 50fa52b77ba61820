// What the disk itself costs: writing and flushing a small file in the folder
// the benchmarks write to, the floor under every safe write of a stamp.

#include "bench/BenchFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_FlushSmallFile(benchmark::State& state)
{
    BenchFolder folder;
    const std::string path = folder / "flush.tmp";
    const std::string bytes(4096, 'x');
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) &&
                  ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        if (!ok) state.SkipWithError("write or fsync failed");
    }
}
BENCHMARK(BM_FlushSmallFile)->Unit(benchmark::kMillisecond);

}  // namespace
