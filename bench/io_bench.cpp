// Benchmarks of the device file system: the checkpoint's atomic rewrite of the save file
// (temporary file, write, sync, rename, folder sync), and reading its lines back. The rewrite's
// time is dominated by the two syncs, so it depends on the disk under the temporary folder.
//
// Run: build/bin/io_bench --benchmark_min_time=0.5
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "io/DeviceFiles.h"

namespace shadeon::bench {
namespace {

struct Folder {
    std::filesystem::path path;
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "shadeon-io-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

void BM_CheckpointRewrite(benchmark::State& state) {
    Folder folder;
    DeviceFiles files(folder.path, nullptr);
    files.makeFolders("/Android/data/com.Brimlow.Shadeon/files");
    const char* path = "/Android/data/com.Brimlow.Shadeon/files/Save.txt";
    for (auto _ : state)
        if (!files.replaceText(path, "1\n")) state.SkipWithError("rewrite failed");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CheckpointRewrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SaveFileRead(benchmark::State& state) {
    Folder folder;
    DeviceFiles files(folder.path, nullptr);
    files.replaceText("/Save.txt", "1\n");
    for (auto _ : state) benchmark::DoNotOptimize(files.readLines("/Save.txt"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveFileRead)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace shadeon::bench

BENCHMARK_MAIN();
