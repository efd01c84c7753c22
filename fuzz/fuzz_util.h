// Small helpers shared by the fuzz targets.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace quim::fuzz {

// A broken invariant is a finding: say which and abort, so libFuzzer keeps
// the input.
[[noreturn]] inline void finding(const char* what) {
  std::fprintf(stderr, "fuzz finding: %s\n", what);
  std::abort();
}

// The path of a scratch file of this process (one folder per process, so
// parallel fuzzers never share it), holding exactly the given bytes.
inline std::string write_image(const char* name, const std::uint8_t* data, std::size_t size) {
  // Removed again when the fuzzer ends normally.
  struct Scratch {
    std::filesystem::path dir;
    Scratch() {
      std::error_code ec;
      // Memory-backed where there is one: the image is rewritten on every run.
      const std::filesystem::path base =
          std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
      dir = base / ("quim-fuzz-" + std::to_string(::getpid()));
      std::filesystem::create_directories(dir);
    }
    ~Scratch() {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
  };
  static const Scratch scratch;
  const std::string path = (scratch.dir / name).string();
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) finding("cannot write the scratch file");
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) finding("cannot write the scratch file");
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return path;
}

}  // namespace quim::fuzz
