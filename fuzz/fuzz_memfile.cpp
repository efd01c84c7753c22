// Fuzzes the memory-variable file reader. The input is a whole file image
// (either layout: the first byte decides). It is restored into the memory
// variables with an error block that gives up every retryable error, as the
// error handler does when the user declines a retry.
//
// Whatever was restored is then saved and restored again: the writer must
// be able to write every value the reader makes, and what it writes must
// read back without the damaged-file error.
//
// Findings: anything escaping the restore, a sanitizer report, or a file of
// restored values that reads back as damaged. Leaks are not looked for: a
// file may hold an array that contains itself, and one assigned to a
// variable that a later record of the same file assigns again is never freed
// (the run time counts references; a cycle lives until it is taken apart).
// The reader's own error paths are checked for leaks by its unit tests.
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "fuzz_util.h"
#include "platform/runtime/error.h"
#include "platform/runtime/memvar.h"
#include "platform/runtime/object.h"
#include "util/memfile.h"

using quim::fuzz::finding;
namespace rt = quim::rt;

namespace {

// A settings-like class a file may create objects of.
class FuzzConst : public rt::Object {
 public:
  rt::Usual name = rt::Usual(std::string("initial")), rate, items;
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = [] {
      auto self = [](rt::Object& o) -> FuzzConst& { return static_cast<FuzzConst&>(o); };
      rt::ClassInfo k =
          rt::ClassInfo("FUZZCONST")
              .factory([] { return rt::Ref<rt::Object>(rt::make_ref<FuzzConst>()); })
              .ivar("NAME", [=](rt::Object& o) { return self(o).name; },
                    [=](rt::Object& o, const rt::Usual& v) { self(o).name = v; })
              .ivar("RATE", [=](rt::Object& o) { return self(o).rate; },
                    [=](rt::Object& o, const rt::Usual& v) { self(o).rate = v; })
              .ivar("ITEMS", [=](rt::Object& o) { return self(o).items; },
                    [=](rt::Object& o, const rt::Usual& v) { self(o).items = v; });
      return k;
    }();
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

int corruptions = 0;

void setup() {
  rt::register_class(FuzzConst::klass());
  quim::util::register_savable_class(rt::Symbol("FUZZCONST"));
  rt::set_error_block([](rt::ErrorInfo& e) {
    if (e.GENCODE == rt::EG_CORRUPTION) ++corruptions;
    return rt::Usual(false);
  });
}

// Takes apart every array and object reachable from the memory variables,
// so that a self-containing structure is freed with them.
void break_cycles() {
  std::vector<rt::Usual> todo;
  for (const rt::memvar::Entry& e : rt::memvar::list()) todo.push_back(rt::memvar::get(e.name));
  std::unordered_set<const void*> seen;
  std::vector<rt::Array> arrays;
  std::vector<rt::Ref<rt::Object>> objects;
  while (!todo.empty()) {
    rt::Usual v = std::move(todo.back());
    todo.pop_back();
    if (v.is_array()) {
      rt::Array a = v.as_array();
      if (!seen.insert(a.identity()).second) continue;
      for (std::size_t i = 1; i <= a.size(); ++i) todo.push_back(a[i]);
      arrays.push_back(a);
    } else if (v.is_object()) {
      rt::Ref<rt::Object> o = v.as_object();
      if (!seen.insert(o.get()).second) continue;
      for (rt::Symbol iv : o->class_info().ivars()) todo.push_back(o->get(iv));
      objects.push_back(o);
    }
  }
  for (rt::Array& a : arrays) a.clear();
  for (auto& o : objects)
    for (rt::Symbol iv : o->class_info().ivars()) o->set(iv, rt::Usual());
}

}  // namespace

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (setup(), true);
  (void)ready;
  if (size > 64 * 1024) return 0;
  const std::string path = quim::fuzz::write_image("FUZZ.MEM", data, size);
  const std::string again = path.substr(0, path.size() - 8) + "AGAIN.MEM";
  try {
    quim::util::_MEMRESTORE(path, false);
    quim::util::_MEMSAVE(again, "*", true);
    break_cycles();
    rt::memvar::release_all();
    corruptions = 0;
    quim::util::_MEMRESTORE(again, false);
    if (corruptions != 0) finding("restored values saved again read back as damaged");
  } catch (const rt::RuntimeError& e) {
    // Only the writer's refusal of an over-long item may escape.
    if (e.info().GENCODE != rt::EG_NUMOVERFLOW) finding("run-time error escaped the restore");
  }
  break_cycles();
  rt::memvar::release_all();
  return 0;
}
