// Fuzzes the saved-array reader. The input is a whole saved-array file (its
// leading "A" included). The array read from it is written again and read
// back: the writer must take every array the reader makes, and the second
// reading must give the same bytes again.
//
// Findings: a run-time error or anything else escaping the reader, a
// sanitizer report, or a saved array that does not read back as itself.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_util.h"
#include "platform/runtime/error.h"
#include "util/arrays.h"

using quim::fuzz::finding;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 64 * 1024) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    quim::rt::Array first = quim::util::restore_array_bytes(bytes);
    std::string saved;
    if (!quim::util::saved_array_bytes(first, saved)) finding("a restored array cannot be saved again");
    quim::rt::Array second = quim::util::restore_array_bytes(saved);
    std::string again;
    if (!quim::util::saved_array_bytes(second, again)) finding("a saved array read back cannot be saved");
    if (again != saved) finding("a saved array does not read back as itself");
  } catch (const quim::rt::RuntimeError&) {
    finding("run-time error escaped the saved-array reader");
  }
  // The file entry point too, on the same bytes.
  (void)quim::util::RESTARRAY(quim::fuzz::write_image("FUZZ.ARR", data, size));
  return 0;
}
