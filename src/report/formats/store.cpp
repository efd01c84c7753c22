// The writers of the print-format table: a new format's master row, the
// next format number, the detail rows of a format, and the hooks the
// data-file check runs when the table is created or converted.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/dbfcreate.h"
#include "data/inventory/common.h"
#include "data/opened_table.h"
#include "data/table_guards.h"
#include "platform/runtime/error.h"
#include "report/formats/format.h"
#include "util/messages.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::report::formats {

using rt::Array;
using rt::Usual;

namespace {

std::string text_field(data::DBFSERVER& s, const char* name) {
  const Usual v = s.FIELDGET(Usual(name));
  return v.is_string() ? v.str() : std::string();
}

long number_field(data::DBFSERVER& s, const char* name) {
  const Usual v = s.FIELDGET(Usual(name));
  return v.is_number() ? static_cast<long>(v.as_long()) : 0;
}

bool is_blank(std::string_view s) { return s.find_first_not_of(" \t\r\n") == std::string_view::npos; }

std::string upper_trimmed(std::string_view s) {
  std::string t = util::trim(s);
  for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return t;
}

// The caller's order and filter for the time of an append: the filter is
// cleared meanwhile; at the end the order and the filter come back and the
// server stands on the row given to land_on (the row it stands on at the end
// when none was given).
class OrderAndFilter : util::ScopeExit {
 public:
  explicit OrderAndFilter(data::DBFSERVER& s) : s_(s), order_(s.INDEXORD()), filter_(s.FILTER()) {
    if (!filter_.empty()) s_.CLEARFILTER();
  }
  ~OrderAndFilter() noexcept(false) {
    try {
      const std::int64_t at = landing_ ? landing_ : s_.RECNO();
      s_.SETORDER(Usual(order_));
      if (!filter_.empty()) s_.set_filter(filter_);
      s_.GOTO(at);
    } catch (...) {
      if (!unwinding()) throw;
    }
  }
  OrderAndFilter(const OrderAndFilter&) = delete;
  OrderAndFilter& operator=(const OrderAndFilter&) = delete;
  void land_on(std::int64_t recno) { landing_ = recno; }

 private:
  data::DBFSERVER& s_;
  int order_;
  std::string filter_;
  std::int64_t landing_ = 0;
};

// The locks a store holds from its first write to its last: the format's
// master row (the file lock when the format has no master row) and every
// detail row it will overwrite or delete. ok() is false, with nothing held,
// when one of them cannot be had.
class FormatRowLocks : util::ScopeExit {
 public:
  FormatRowLocks(FORMAT& s, long format_id) : s_(s) {
    if (!s.SHARED()) {
      ok_ = true;
      collect_detail_rows(format_id);
      return;
    }
    s.SETORDER(Usual("FMT_MST"));
    if (s.SEEK(Usual(format_key(format_id)))) {
      if (!s.RECLOCK()) return;
      held_.push_back(s.RECNO());
    } else {
      file_lock_.emplace(s);
      if (!file_lock_->ok()) {
        file_lock_.reset();
        return;
      }
    }
    collect_detail_rows(format_id);
    for (std::int64_t r : rows_) {
      if (file_lock_) break;  // the file lock covers every row
      if (!s.RLOCK(r)) {
        release();
        return;
      }
      held_.push_back(r);
    }
    ok_ = true;
  }
  ~FormatRowLocks() noexcept(false) {
    try {
      release();
    } catch (...) {
      if (!unwinding()) throw;
    }
  }
  FormatRowLocks(const FormatRowLocks&) = delete;
  FormatRowLocks& operator=(const FormatRowLocks&) = delete;

  bool ok() const { return ok_; }
  // The format's detail rows in record order.
  const std::vector<std::int64_t>& rows() const { return rows_; }

 private:
  void collect_detail_rows(long format_id) {
    s_.SETORDER(Usual("FMT_DTL"));
    for (s_.SEEK(Usual(format_key(format_id))); !s_.EOF_() && number_field(s_, "FMTID") == format_id; s_.SKIP(1))
      rows_.push_back(s_.RECNO());
    std::sort(rows_.begin(), rows_.end());
  }
  void release() {
    for (std::int64_t r : held_) s_.UNLOCK(r);
    held_.clear();
    file_lock_.reset();
  }

  FORMAT& s_;
  bool ok_ = false;
  std::vector<std::int64_t> rows_;
  std::vector<std::int64_t> held_;
  std::optional<data::FileLock> file_lock_;
};

// One row's worth of a stored line.
struct Piece {
  std::string block;
  long line = 0;
  long piece = 0;
  std::string text;
};

constexpr std::size_t kPieceWidth = 255;

// The array's lines as rows: each block's lines sorted by number (equal
// numbers keep their order) and numbered by position; blank lines give no
// row; a text is cut into pieces of 255 characters, and a blank remainder
// past a boundary gives no further piece.
std::vector<Piece> pieces_of(const Array& blocks) {
  std::vector<Piece> out;
  for (std::size_t b = 1; b <= blocks.size(); ++b) {
    if (!blocks[b].is_array()) continue;
    const Array block = blocks[b].as_array();
    const std::string name = block.size() >= 1 && block[1].is_string() ? block[1].str() : std::string();
    const Array lines = block.size() >= 2 && block[2].is_array() ? block[2].as_array() : Array();
    std::vector<std::pair<long, std::string>> sorted;
    for (std::size_t l = 1; l <= lines.size(); ++l) {
      if (!lines[l].is_array()) continue;
      const Array line = lines[l].as_array();
      const long number = line.size() >= 1 && line[1].is_number() ? static_cast<long>(line[1].as_long()) : 0;
      sorted.emplace_back(number, line.size() >= 2 && line[2].is_string() ? line[2].str() : std::string());
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    long position = 0;
    for (const auto& [number, text] : sorted) {
      ++position;
      if (is_blank(text)) continue;
      long n = 0;
      for (std::size_t at = 0; at < text.size(); at += kPieceWidth) {
        if (at > 0 && is_blank(std::string_view(text).substr(at))) break;
        out.push_back({name, position, ++n, text.substr(at, kPieceWidth)});
      }
    }
  }
  return out;
}

void write_piece(FORMAT& s, const Piece& p) {
  s.FIELDPUT(Usual("FMTBLOCK"), Usual(p.block));
  s.FIELDPUT(Usual("FMTLINENO"), Usual(p.line));
  s.FIELDPUT(Usual("FMTLINEINO"), Usual(p.piece));
  s.FIELDPUT(Usual("FMTLINE"), Usual(p.text));
}

std::string cannot_store(long format_id) {
  return "Format " + std::to_string(format_id) + " was not stored: ";
}

}  // namespace

// ---------------------------------------------------------------- numbers

long GEN_FMTID() {
  data::OpenedTable<FORMAT> t({.access = data::Access::ReadOnly, .order = Usual("FMT_MST"), .optional = true});
  if (t.missing()) return 1;
  if (!t) return 0;
  t->GOBOTTOM();
  const long next = t->EOF_() ? 1 : number_field(*t, "FMTID") + 1;
  return next > kLastFormatNumber ? 0 : next;
}

long FORMAT::APPENDRECORD(std::string_view type, std::string_view description, std::string_view file,
                          long stationery) {
  if (!USED()) {
    util::error_box("A new format cannot be added: the print-format table is not open.");
    return 0;
  }
  OrderAndFilter keep(*this);
  // The number is read and the master row written under the file lock, so
  // that two stations never take the same number.
  data::FileLock lock(*this);
  if (!lock.ok()) {
    util::error_box("The print-format table is in use at another station, so no format number could be taken." +
                    std::string("\r\n") + "Try again in a moment.");
    return 0;
  }
  const long id = GEN_FMTID();
  if (id == 0) {
    util::error_box("No format number is left: the print-format table holds formats 1 to " +
                    std::to_string(kLastFormatNumber) + "." + std::string("\r\n") +
                    "Delete a format no longer used before adding another.");
    return 0;
  }
  SETORDER(Usual(0));
  if (!APPEND()) {
    util::error_box("A new format could not be added to the print-format table: " + STATUS().DESCRIPTION);
    return 0;
  }
  FIELDPUT(Usual("FMTID"), Usual(id));
  FIELDPUT(Usual("FMTSR"), Usual(std::string(type)));
  FIELDPUT(Usual("FMTBLOCK"), Usual(std::string(description)));
  FIELDPUT(Usual("FMTLINENO"), Usual(-1L));
  FIELDPUT(Usual("FMTLINEINO"), Usual(stationery));
  FIELDPUT(Usual("FMTLINE"), Usual(std::string(file)));
  FIELDPUT(Usual("FMTACTIVE"), Usual(true));
  COMMITANDUNLOCK();
  keep.land_on(RECNO());
  return id;
}

bool FORMAT::ISFORMATEXIST(long format_id) {
  util::PreservedServer keep(*this);
  if (!keep.filter().empty()) CLEARFILTER();
  SETORDER(Usual("FMT_DTL"));
  return SEEK(Usual(format_key(format_id)));
}

// ---------------------------------------------------------------- the store

bool UPDATEFORMAT(std::string_view type, long format_id, const Array& blocks, bool ask) {
  if (format_id < 1 || format_id > kLastFormatNumber) {
    util::error_box(cannot_store(format_id) + "format numbers run from 1 to " + std::to_string(kLastFormatNumber) +
                    ".");
    return false;
  }
  const std::vector<Piece> pieces = pieces_of(blocks);
  data::OpenedTable<FORMAT> s({.order = Usual("FMT_DTL"), .quiet = true});
  if (!s) {
    util::error_box(cannot_store(format_id) + "the print-format table could not be opened." +
                    (s.failure().empty() ? std::string() : std::string("\r\n") + s.failure()));
    return false;
  }
  if (ask && s->ISFORMATEXIST(format_id) &&
      !util::yes_no_box("Format", "Format allready exist\r\nDo you want to overwrite it"))
    return false;
  FormatRowLocks locks(*s, format_id);
  if (!locks.ok()) {
    util::error_box(cannot_store(format_id) + "another station is changing it." + std::string("\r\n") +
                    "Try again when it is done; nothing was changed.");
    return false;
  }
  const std::vector<std::int64_t>& rows = locks.rows();
  const std::string code(type);
  std::size_t used = 0;
  for (const Piece& p : pieces) {
    if (used < rows.size()) {
      s->GOTO(rows[used++]);
      write_piece(*s, p);
      s->COMMIT();
      continue;
    }
    if (!s->APPEND()) {
      util::error_box(cannot_store(format_id) + "a row could not be added (" + s->STATUS().DESCRIPTION + ").");
      return false;
    }
    s->FIELDPUT(Usual("FMTSR"), Usual(code));
    s->FIELDPUT(Usual("FMTID"), Usual(format_id));
    write_piece(*s, p);
    s->COMMIT();
    s->UNLOCK(s->RECNO());
  }
  for (; used < rows.size(); ++used) {
    s->GOTO(rows[used]);
    s->DELETE_();
    s->COMMIT();
  }
  return true;
}

// ---------------------------------------------------------------- creation and conversion

bool run_format_transfer() {
  const rt::Symbol name("TRANSFERFORMATDESC");
  if (rt::find_class(name) == nullptr) return false;
  try {
    rt::Ref<rt::Object> task = rt::create_object(name);
    if (!task) return false;
    task->send(rt::Symbol("START"));
  } catch (const rt::RuntimeError& e) {
    data::inventory::log_line("Carrying the older format descriptions over failed: " + e.info().DESCRIPTION);
    return false;
  }
  return true;
}

bool FORMAT::POSTCHANGE(const Usual& old_structure, const Usual&) {
  if (old_structure.is_array()) {
    const Array fields = old_structure.as_array();
    for (std::size_t i = 1; i <= fields.size(); ++i)
      if (fields[i].is_array() && !fields[i].as_array().empty() && fields[i].as_array()[1].is_string() &&
          upper_trimmed(fields[i].as_array()[1].str()) == "FMTID")
        return true;
  }
  bool all = true;
  {
    data::HeldAlone held(*this, UDBFSHARED, Usual(0));
    if (!held.ok()) {
      data::inventory::log_line(full_name() + ": the table could not be held alone to number its formats");
      return false;
    }
    // The rows in order of their type, rows of one type in record order.
    std::vector<std::pair<std::string, std::int64_t>> order;
    for (GOTOP(); !EOF_(); SKIP(1)) order.emplace_back(text_field(*this, "FMTSR"), RECNO());
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    long number = 0;
    std::string run;
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (i == 0 || order[i].first != run) number = 0;
      run = order[i].first;
      const long n = ++number;
      GOTO(order[i].second);
      all &= data::inventory::write_row(
          *this, [&] { FIELDPUT(Usual("FMTID"), Usual(n)); },
          "Numbering the formats: row " + std::to_string(order[i].second) + " could not take number " +
              std::to_string(n));
    }
  }
  run_format_transfer();
  return all;
}

bool FORMAT::OPEN(const Usual& order, const Usual& shared, const Usual& read_only) {
  if (!USED() && data::existing_file(full_name()).empty()) data::CREATEIFNOTEXIST(*this);
  return DBFSERVER::OPEN(order, shared, read_only);
}

bool FORMAT::POSTCHANGENEWDBF(const Usual&) {
  run_format_transfer();
  return true;
}

}  // namespace quim::report::formats
