// Fuzzes the memory-variable file reader. The input is a whole file image
// (either layout: the first byte decides). It is restored into the memory
// variables with an error block that gives up every retryable error, as the
// error handler does when the user declines a retry.
//
// Whatever was restored is then saved and restored again: the writer must
// be able to write every value the reader makes, and what it writes must
// read back, without the damaged-file error, as the same values (shared and
// self-containing structures shared alike).
//
// Findings: anything escaping the restore, a sanitizer report, or a file of
// restored values that reads back as damaged or different. Leaks are not
// looked for: a file may hold an array that contains itself, and one
// assigned to a variable that a later record of the same file assigns again
// is never freed (the run time counts references; a cycle lives until it is
// taken apart).
// The reader's own error paths are checked for leaks by its unit tests.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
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

// A description of a value that two equal values share: arrays and objects
// by content, each met again (a shared or self-containing one) by the
// number of its first meeting, as the file numbers them.
void describe(const rt::Usual& v, std::unordered_map<const void*, int>& met, std::string& out) {
  switch (v.type()) {
    case rt::Type::Array: {
      rt::Array a = v.as_array();
      if (auto it = met.find(a.identity()); it != met.end()) {
        out += "@" + std::to_string(it->second);
        return;
      }
      met.emplace(a.identity(), static_cast<int>(met.size()));
      out += "{";
      for (std::size_t i = 1; i <= a.size(); ++i) {
        describe(a[i], met, out);
        out += ",";
      }
      out += "}";
      return;
    }
    case rt::Type::Object: {
      rt::Ref<rt::Object> o = v.as_object();
      if (auto it = met.find(o.get()); it != met.end()) {
        out += "@" + std::to_string(it->second);
        return;
      }
      met.emplace(o.get(), static_cast<int>(met.size()));
      out += o->class_info().name().name() + "(";
      for (rt::Symbol iv : o->class_info().ivars()) {
        out += iv.name() + "=";
        describe(o->get(iv), met, out);
        out += ",";
      }
      out += ")";
      return;
    }
    case rt::Type::Float: {
      double d = v.as_double();
      std::uint64_t bits;
      std::memcpy(&bits, &d, sizeof bits);
      out += "F" + std::to_string(bits) + "/" + std::to_string(v.width()) + "/" + std::to_string(v.decimals());
      return;
    }
    case rt::Type::Long:
      out += "N" + std::to_string(v.as_long());
      return;
    case rt::Type::String:
      out += "C" + std::to_string(v.as_string().size()) + ":" + std::string(v.as_string());
      return;
    case rt::Type::Date:
      out += "D" + std::to_string(v.as_date().julian());
      return;
    case rt::Type::Logic:
      out += v.as_logic() ? "T" : "F";
      return;
    case rt::Type::Symbol:
      out += "S:" + v.as_symbol().name();
      return;
    case rt::Type::Ptr:
      out += "P" + std::to_string(v.as_ptr());
      return;
    default:
      out += "U";
      return;
  }
}

// Every memory variable by name (shared structures numbered across them).
std::map<std::string, std::string> describe_all() {
  std::map<std::string, std::string> all;
  std::vector<rt::memvar::Entry> entries = rt::memvar::list();
  std::sort(entries.begin(), entries.end(),
            [](const rt::memvar::Entry& a, const rt::memvar::Entry& b) { return a.name.name() < b.name.name(); });
  std::unordered_map<const void*, int> met;
  for (const rt::memvar::Entry& e : entries) describe(rt::memvar::get(e.name), met, all[e.name.name()]);
  return all;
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
    const auto first = describe_all();
    quim::util::_MEMSAVE(again, "*", true);
    break_cycles();
    rt::memvar::release_all();
    corruptions = 0;
    quim::util::_MEMRESTORE(again, false);
    if (corruptions != 0) finding("restored values saved again read back as damaged");
    if (describe_all() != first) finding("restored values saved again read back different");
  } catch (const rt::RuntimeError& e) {
    // Only the writer's refusal of an over-long item may escape.
    if (e.info().GENCODE != rt::EG_NUMOVERFLOW) finding("run-time error escaped the restore");
  }
  break_cycles();
  rt::memvar::release_all();
  return 0;
}
