// Fuzzes the memo file reader. The input is a whole memo file image: the
// 512-byte header, then blocks. It is written to a scratch file, opened
// read-only, and every block number up to a little past the end is read
// (the first 256: each refused read costs an exception), as are a few that
// point far outside.
//
// Findings: anything but the driver's RuntimeError escaping, a sanitizer
// report, or a memo longer than the file that holds it.
#include <cstdint>
#include <string>

#include "fuzz_util.h"
#include "platform/dbf/fpt.h"
#include "platform/runtime/error.h"

using quim::fuzz::finding;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 64 * 1024) return 0;
  const std::string path = quim::fuzz::write_image("FUZZ.FPT", data, size);
  quim::dbf::FptFile f;
  try {
    f.open(path, true);
  } catch (const quim::rt::RuntimeError&) {
    return 0;
  }
  const std::uint64_t blocks = size / f.block_size() + 2;
  auto read = [&](std::uint64_t block) {
    try {
      std::string text = f.read(static_cast<std::uint32_t>(block));
      if (text.size() > size) finding("memo longer than its file");
    } catch (const quim::rt::RuntimeError&) {
    }
  };
  for (std::uint64_t b = 0; b <= blocks && b < 256; ++b) read(b);
  for (std::uint64_t b : {0x7FFFFFFFull, 0xFFFFFFFFull, 0x01000000ull, 0x00FFFFFFull}) read(b);
  if (size >= 4) read((std::uint32_t(data[0]) << 24) | (std::uint32_t(data[1]) << 16) |
                      (std::uint32_t(data[2]) << 8) | data[3]);
  return 0;
}
