// Mounting the game archive ("/1010") and reading it: how long a mount takes, how many bytes it
// reads (the directory only), and the time to open and read every entry once.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/io/BinaryReader.hpp"
#include "engine/io/FileArchive.hpp"
#include "tests/unit/io_counting_reader.hpp"

using namespace varnel;
using Clock = std::chrono::steady_clock;
using iotest::CountingReader;

namespace {

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

}  // namespace

int main() {
  constexpr int kMounts = 200;
  std::vector<double> mounts;
  std::size_t entries = 0;
  for (int i = 0; i < kMounts; ++i) {
    const auto t0 = Clock::now();
    FileArchive archive(u"/1010");
    mounts.push_back(Microseconds(Clock::now() - t0));
    if (!archive.isOpened()) {
      std::fprintf(stderr, "bench_archive: the game archive did not mount\n");
      return 1;
    }
    entries = archive.entryCount();
  }
  std::sort(mounts.begin(), mounts.end());

  auto counting = std::make_shared<CountingReader>(std::make_shared<BinaryReader>(u"/1010"));
  FileArchive archive;
  archive.open(counting);
  const int64_t mountBytes = counting->bytesRead;
  const int64_t archiveBytes = counting->size();

  // Open and read every entry once, as the game's loaders do. The first pass also pays for
  // bringing the executable's pages in; the second shows the reading itself.
  const std::vector<String> names = archive.names();
  std::vector<uint8_t> buffer;
  int64_t total = 0;
  double passUs[2] = {};
  for (double& us : passUs) {
    total = 0;
    const auto t0 = Clock::now();
    for (const String& name : names) {
      const ReaderPtr entry = archive.load(name);
      buffer.resize(static_cast<std::size_t>(entry->size()));
      total += entry->read(buffer.data(), entry->size());
    }
    us = Microseconds(Clock::now() - t0);
  }

  std::printf("archive: %zu entries, %lld bytes\n", entries, static_cast<long long>(archiveBytes));
  std::printf(
      "mount: median %.1f us, min %.1f us, max %.1f us over %d mounts; reads %lld bytes (%.4f %% of the archive)\n",
      mounts[mounts.size() / 2], mounts.front(), mounts.back(), kMounts, static_cast<long long>(mountBytes),
      100.0 * static_cast<double>(mountBytes) / static_cast<double>(std::max<int64_t>(archiveBytes, 1)));
  for (int pass = 0; pass < 2; ++pass)
    std::printf("open and read every entry once (%s): %.1f us for %lld bytes (%.0f MB/s)\n",
                pass == 0 ? "first pass" : "second pass", passUs[pass], static_cast<long long>(total),
                static_cast<double>(total) / std::max(passUs[pass], 1e-3));
  return 0;
}
