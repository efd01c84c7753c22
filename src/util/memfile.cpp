#include "util/memfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/os/files.h"
#include "platform/runtime/error.h"
#include "platform/runtime/error_context.h"
#include "platform/runtime/memvar.h"
#include "platform/runtime/object.h"
#include "util/paths.h"

namespace quim::util {

using rt::Array;
using rt::ErrorInfo;
using rt::Object;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

// Tags of the tagged layout.
enum Tag : std::uint8_t {
  kNil = 0x00,
  kLong = 0x01,
  kDate = 0x02,
  kFloat = 0x03,
  kArray = 0x05,
  kObject = 0x06,
  kString = 0x07,
  kLogic = 0x08,
  kSymbol = 0x0A,
  kPointer = 0x12,
  kArrayRef = 0x85,
  kObjectRef = 0x86,
  kEnd = 0x1A,
};

constexpr std::size_t kBufferMax = 65527;     // bytes read from the file at a time
constexpr std::size_t kCountedMax = 65535;    // longest counted text, array or list
constexpr std::int32_t kLastJulian = 5373484;  // 31 December 9999
constexpr int kMaxDepth = 256;                 // nesting of arrays and objects read

std::unordered_set<Symbol>& savable_classes() {
  static std::unordered_set<Symbol> s;
  return s;
}

bool answered_true(const Usual& u) { return u.is_logic() && u.as_logic(); }

// A name without any "." gets ".MEM"; one without a folder lies in the default folder.
std::string full_name(std::string_view file) {
  std::string name(file);
  if (name.find('.') == std::string::npos) name += ".MEM";
  return data_path(name);
}

void put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
std::uint16_t get16(std::string_view b) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[0]) | static_cast<unsigned char>(b[1]) << 8);
}
std::uint32_t get32(std::string_view b) { return get16(b) | std::uint32_t(get16(b.substr(2))) << 16; }
double get_double(std::string_view b) {
  std::uint64_t bits = get32(b) | std::uint64_t(get32(b.substr(4))) << 32;
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

[[noreturn]] void overflow(std::string_view what) {
  ErrorInfo e =
      rt::fault(rt::EG_NUMOVERFLOW, "Conversion overflow: " + std::string(what) + " longer than 65535", "_MSAVE");
  e.FUNCSYM = Symbol("_MSAVE");
  rt::raise_fatal(std::move(e));
}

// ---- writer ------------------------------------------------------------------

class MemWriter {
 public:
  std::string out;

  // One variable record: tag, name, value.
  void __SAVESYMVAR(Symbol name, const Usual& value) { write_value(value, &name); }

  void __WRITEBYTES(std::string_view bytes) { out += bytes; }

  void __WRITESTR(std::string_view text) {
    if (text.size() > kCountedMax) overflow("text");
    std::string len;
    put16(len, static_cast<std::uint32_t>(text.size()));
    __WRITEBYTES(len);
    __WRITEBYTES(text);
  }

  void __WRITEARR(const Array& a) {
    if (a.size() > kCountedMax) overflow("array");
    if (arrays_.size() >= kCountedMax) overflow("list of arrays");
    arrays_.push_back(a);  // kept alive so that its identity stays unique
    array_index_[a.identity()] = arrays_.size();
    std::string n;
    put16(n, static_cast<std::uint32_t>(a.size()));
    __WRITEBYTES(n);
    for (std::size_t i = 1; i <= a.size(); ++i) write_value(a[i], nullptr);
  }

  void __WRITEOBJ(const Ref<Object>& o) {
    __WRITESTR(o->class_name().name());
    if (objects_.size() >= kCountedMax) overflow("list of objects");
    objects_.push_back(o);
    object_index_[o.get()] = objects_.size();
    std::vector<Symbol> ivars = o->class_info().ivars();
    if (ivars.size() > kCountedMax) overflow("list of instance variables");
    std::string n;
    put16(n, static_cast<std::uint32_t>(ivars.size()));
    __WRITEBYTES(n);
    for (Symbol iv : ivars) __SAVESYMVAR(iv, o->get(iv));
  }

 private:
  std::vector<Array> arrays_;
  std::unordered_map<const void*, std::size_t> array_index_;
  std::vector<Ref<Object>> objects_;
  std::unordered_map<const void*, std::size_t> object_index_;

  void head(Tag tag, const Symbol* name) {
    out += static_cast<char>(tag);
    if (name) __WRITESTR(name->name());
  }

  void write_value(const Usual& v, const Symbol* name) {
    std::string b;
    switch (v.type()) {
      case rt::Type::String:
        head(kString, name);
        __WRITESTR(v.as_string());
        return;
      case rt::Type::Long: {
        std::int64_t l = v.as_long();
        if (l >= INT32_MIN && l <= INT32_MAX) {
          head(kLong, name);
          put32(b, static_cast<std::uint32_t>(static_cast<std::int32_t>(l)));
          __WRITEBYTES(b);
          return;
        }
        write_float(Usual::number(static_cast<double>(l), 0, 0), name);
        return;
      }
      case rt::Type::Float:
        write_float(v, name);
        return;
      case rt::Type::Date:
        head(kDate, name);
        put32(b, static_cast<std::uint32_t>(v.as_date().julian()));
        __WRITEBYTES(b);
        return;
      case rt::Type::Logic:
        head(kLogic, name);
        __WRITEBYTES(v.as_logic() ? std::string_view("\x01", 1) : std::string_view("\x00", 1));
        return;
      case rt::Type::Symbol:
        head(kSymbol, name);
        __WRITESTR(v.as_symbol().name());
        return;
      case rt::Type::Ptr:
        head(kPointer, name);
        put32(b, static_cast<std::uint32_t>(v.as_ptr() & 0xFFFFFFFFu));
        put16(b, memfile_run_id());
        __WRITEBYTES(b);
        return;
      case rt::Type::Array: {
        Array a = v.as_array();
        if (auto it = array_index_.find(a.identity()); it != array_index_.end()) {
          head(kArrayRef, name);
          put16(b, static_cast<std::uint32_t>(it->second));
          __WRITEBYTES(b);
          return;
        }
        head(kArray, name);
        __WRITEARR(a);
        return;
      }
      case rt::Type::Object: {
        Ref<Object> o = v.as_object();
        if (auto it = object_index_.find(o.get()); it != object_index_.end()) {
          head(kObjectRef, name);
          put16(b, static_cast<std::uint32_t>(it->second));
          __WRITEBYTES(b);
          return;
        }
        head(kObject, name);
        __WRITEOBJ(o);
        return;
      }
      default:
        head(kNil, name);
        return;
    }
  }

  void write_float(const Usual& v, const Symbol* name) {
    head(kFloat, name);
    double d = v.as_double();
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    std::string b;
    put32(b, static_cast<std::uint32_t>(bits & 0xFFFFFFFFu));
    put32(b, static_cast<std::uint32_t>(bits >> 32));
    b += static_cast<char>(v.width());
    b += static_cast<char>(v.decimals());
    b += std::string(2, '\0');
    __WRITEBYTES(b);
  }
};

ErrorInfo file_error(int gencode, int subcode, const char* func, const std::string& path, int oscode, int tries) {
  ErrorInfo e;
  e.GENCODE = gencode;
  e.SUBCODE = subcode;
  e.SEVERITY = 2;
  e.FUNCSYM = Symbol(func);
  e.OPERATION = func;
  e.FILENAME = path;
  e.OSCODE = oscode;
  e.CANDEFAULT = true;
  e.CANRETRY = true;
  e.TRIES = tries;
  return e;
}

// Writes the finished image through a temporary file renamed into place.
// A create or write failure is retried while the error handler answers TRUE;
// otherwise nothing is written and any old file stays as it was.
void store(const std::string& path, std::string_view image) {
  int errors = 0;
  for (;;) {
    os::AtomicFile f;
    if (int err = f.open(path)) {
      if (answered_true(rt::raise(file_error(rt::EG_CREATE, 2006, "_MSAVE", path, err, errors++)))) continue;
      return;
    }
    int fd = f.fd();
    int err = f.write(image);
    if (err == 0) err = f.commit();
    if (err == 0) return;
    ErrorInfo e = file_error(rt::EG_WRITE, 0, "_MSAVE", path, err, errors++);
    e.FILEHANDLE = fd;
    if (!answered_true(rt::raise(std::move(e)))) return;
  }
}

// ---- reader ------------------------------------------------------------------

struct Damaged {};  // unwinds a restore to its recovery frame

class MemReader {
 public:
  MemReader(std::string path, int fd, int& errors) : path_(std::move(path)), fd_(fd), errors_(errors) {}

  // The next n bytes of the file; a file that ends first is damaged.
  std::string_view __READBYTES(std::size_t n) {
    while (buf_.size() - pos_ < n) {
      buf_.erase(0, pos_);
      pos_ = 0;
      std::size_t want = std::max(kBufferMax > buf_.size() ? kBufferMax - buf_.size() : 0, n - buf_.size());
      std::size_t old = buf_.size();
      buf_.resize(old + want);
      ssize_t got = ::read(fd_, buf_.data() + old, want);
      int err = got < 0 ? errno : 0;
      buf_.resize(old + (got > 0 ? static_cast<std::size_t>(got) : 0));
      if (got > 0) continue;
      if (got < 0 && err == EINTR) continue;
      ErrorInfo e = file_error(rt::EG_READ, 0, "_MRESTORE", path_, err, errors_++);
      e.FILEHANDLE = fd_;
      if (!answered_true(rt::raise(std::move(e)))) throw Damaged{};
    }
    std::string_view r(buf_.data() + pos_, n);
    pos_ += n;
    return r;
  }

  std::uint8_t byte() { return static_cast<std::uint8_t>(__READBYTES(1)[0]); }
  std::uint16_t u16() { return get16(__READBYTES(2)); }
  std::string text() { return std::string(__READBYTES(u16())); }

  Symbol name() {
    std::string n = text();
    if (n.empty()) throw Damaged{};
    return Symbol(n);
  }

  // The value of a tag (without its name); nothing for tag 0x00.
  std::optional<Usual> value(std::uint8_t tag, int depth) {
    switch (tag) {
      case kNil:
        return std::nullopt;
      case kString:
        return Usual(text());
      case kLong:
        return Usual(static_cast<long>(static_cast<std::int32_t>(get32(__READBYTES(4)))));
      case kDate: {
        std::int32_t j = static_cast<std::int32_t>(get32(__READBYTES(4)));
        if (j < 0 || j > kLastJulian) throw Damaged{};
        return Usual(rt::Date::from_julian(j));
      }
      case kFloat: {
        std::string_view b = __READBYTES(12);
        return Usual::number(get_double(b), static_cast<unsigned char>(b[8]), static_cast<unsigned char>(b[9]));
      }
      case kLogic:
        return Usual(byte() != 0);
      case kSymbol:
        return Usual(Symbol(text()));
      case kArray:
        if (depth >= kMaxDepth) throw Damaged{};
        return Usual(__READARRAY(u16(), depth + 1));
      case kArrayRef: {
        std::uint16_t k = u16();
        if (k < 1 || k > arrays_.size()) throw Damaged{};
        return Usual(arrays_[k - 1]);
      }
      case kObject: {
        if (depth >= kMaxDepth) throw Damaged{};
        Symbol cls(text());
        return Usual(__READOBJ(cls, depth + 1));
      }
      case kObjectRef: {
        std::uint16_t k = u16();
        if (k < 1 || k > objects_.size()) throw Damaged{};
        return Usual(objects_[k - 1]);
      }
      case kPointer:
        __READBYTES(6);
        return Usual::pointer(0);  // an address means nothing outside the run that wrote it
      default:
        throw Damaged{};
    }
  }

  Array __READARRAY(std::size_t n, int depth) {
    // The array is listed before its elements are read so that an element
    // may refer to it; it grows as elements arrive, so a damaged count costs
    // no more memory than the bytes present.
    Array a;
    arrays_.push_back(a);
    for (std::size_t i = 0; i < n; ++i) a.add(value(byte(), depth).value_or(Usual()));
    return a;
  }

  Ref<Object> __READOBJ(Symbol cls, int depth) {
    if (!is_savable_class(cls)) throw Damaged{};
    const rt::ClassInfo* info = rt::find_class(cls);
    Ref<Object> o = info ? info->create() : Ref<Object>();
    if (!o) throw Damaged{};
    objects_.push_back(o);
    std::vector<Symbol> ivars = o->class_info().ivars();
    std::uint16_t n = u16();
    for (std::uint16_t i = 0; i < n; ++i) {
      std::uint8_t tag = byte();
      Symbol iv = name();
      bool known = false;
      for (Symbol s : ivars) known = known || s == iv;
      if (!known) throw Damaged{};
      if (auto v = value(tag, depth)) o->set(iv, *v);
    }
    return o;
  }

  void read_tagged(std::uint8_t first) {
    for (std::uint8_t tag = first; tag != kEnd; tag = byte()) {
      Symbol var = name();
      rt::memvar::set(var, value(tag, 0).value_or(Usual()));
      assigned_arrays_ = arrays_.size();
      assigned_objects_ = objects_.size();
    }
  }

  // Takes apart the arrays and objects of a record that was cut short. None
  // of them was assigned, but one that holds itself (or another that holds
  // it) would otherwise never be freed.
  void drop_unfinished() {
    for (std::size_t i = assigned_arrays_; i < arrays_.size(); ++i) arrays_[i].clear();
    for (std::size_t i = assigned_objects_; i < objects_.size(); ++i)
      for (Symbol iv : objects_[i]->class_info().ivars()) objects_[i]->set(iv, Usual());
  }

  void read_fixed(std::uint8_t first) {
    for (std::uint8_t b = first; b != kEnd; b = byte()) {
      std::string raw(1, static_cast<char>(b));
      raw += __READBYTES(10);
      std::size_t zero = raw.find('\0');
      if (zero == std::string::npos || zero == 0) throw Damaged{};
      Symbol var(raw.substr(0, zero));
      char type = static_cast<char>(byte() & 0x7F);
      __READBYTES(4);
      Usual v;
      switch (type) {
        case 'C': {
          std::uint16_t len = u16();
          if (len == 0) throw Damaged{};
          __READBYTES(14);
          v = Usual(std::string(__READBYTES(len - 1u)));
          __READBYTES(1);
          break;
        }
        case 'N':
          __READBYTES(16);
          v = Usual(get_double(__READBYTES(8)));
          break;
        case 'L':
          __READBYTES(16);
          v = Usual(byte() != 0);
          break;
        case 'D': {
          __READBYTES(16);
          double d = get_double(__READBYTES(8));
          if (!(d >= 0 && d <= kLastJulian)) throw Damaged{};
          v = Usual(rt::Date::from_julian(static_cast<std::int32_t>(std::trunc(d))));
          break;
        }
        default:
          throw Damaged{};
      }
      rt::memvar::set(var, std::move(v));
    }
  }

 private:
  std::string path_;
  int fd_;
  int& errors_;
  std::string buf_;
  std::size_t pos_ = 0;
  std::vector<Array> arrays_;
  std::vector<Ref<Object>> objects_;
  std::size_t assigned_arrays_ = 0;   // arrays_ before this are in assigned variables
  std::size_t assigned_objects_ = 0;  // and objects_ likewise
};

struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

void _MEMSAVE(std::string_view file, std::string_view pattern, bool like) {
  bool all = pattern == "*";
  if (all && !like) return;
  std::string upper = rt::upper_ascii(pattern);
  std::string path = full_name(file);

  MemWriter w;
  for (const rt::memvar::Entry& e : rt::memvar::list()) {
    if (all || os::wildcard_match(upper, e.name.name(), false) == like)
      w.__SAVESYMVAR(e.name, rt::memvar::get(e.name));
  }
  w.__WRITEBYTES(std::string_view("\x1A", 1));
  store(path, w.out);
}

void _MEMRESTORE(std::string_view file, bool additive) {
  if (!additive) rt::memvar::release_all();
  std::string path = full_name(file);
  int errors = 0;

  int fd = -1;
  for (;;) {
    std::string real = os::find_path_ci(path).value_or(path);
    fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      struct stat st;
      if (::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode)) break;
      ::close(fd);
      fd = -1;
      errno = EISDIR;
    }
    int err = errno;
    if (!answered_true(rt::raise(file_error(rt::EG_OPEN, 2005, "_MRESTORE", path, err, errors++)))) return;
  }
  FdCloser closer{fd};

  MemReader r(path, fd, errors);
  try {
    std::uint8_t first = r.byte();
    if (first < 0x41) r.read_tagged(first);
    else r.read_fixed(first);
  } catch (const Damaged&) {
    r.drop_unfinished();
    ErrorInfo e = rt::fault(rt::EG_CORRUPTION, "Damaged memory-variable file", "_MRESTORE");
    e.FUNCSYM = Symbol("_MRESTORE");
    e.FILENAME = path;
    e.CANDEFAULT = true;
    e.TRIES = errors++;
    rt::raise(std::move(e));
  }
}

void register_savable_class(Symbol class_name) { savable_classes().insert(class_name); }

bool is_savable_class(Symbol class_name) { return savable_classes().count(class_name) != 0; }

std::uint16_t memfile_run_id() {
  static const std::uint16_t id = [] {
    std::uint32_t v = static_cast<std::uint32_t>(::getpid()) * 2654435761u ^ static_cast<std::uint32_t>(std::time(nullptr));
    std::uint16_t r = static_cast<std::uint16_t>(v ^ (v >> 16));
    return r == 0 ? std::uint16_t(1) : r;
  }();
  return id;
}

void register_memfile_functions() {}

}  // namespace quim::util
