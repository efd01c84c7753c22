#include "platform/dbf/table_check.h"

#include <fcntl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string_view>

#include "platform/dbf/cdx.h"
#include "platform/dbf/dbf_format.h"
#include "platform/dbf/table.h"
#include "platform/dbf/table_internal.h"
#include "platform/os/file_io.h"
#include "platform/os/files.h"
#include "platform/runtime/error.h"

namespace quim::dbf {

namespace {

std::uint32_t le(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

}  // namespace

bool index_must_be_rebuilt(const rt::ErrorInfo& e) {
  return e.GENCODE == rt::EG_CORRUPTION && e.DESCRIPTION.find("must be rebuilt") != std::string::npos;
}

TableReport check_table_file(std::string_view path, const TableCheck& how) {
  TableReport report;
  const std::string native = os::native_path(path);
  const auto real = os::find_path_ci(native);
  if (!real) {
    report.problems.push_back(native + ": no such table file");
    return report;
  }
  os::io::FileLayer& l = os::io::layer();
  const int fd = l.open(*real, O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) {
    report.problems.push_back(*real + ": cannot be opened: " + os::error_text(errno));
    return report;
  }
  unsigned char head[32];
  std::uint64_t size = 0;
  int err = os::io::read_exact(fd, head, sizeof head, 0);
  if (!err) err = l.size(fd, size);
  l.close(fd);
  if (err) {
    report.problems.push_back(*real + ": header cannot be read: " + os::error_text(err));
    return report;
  }
  const std::uint64_t count = le(head + 4, 4);
  const std::uint64_t header_length = le(head + 8, 2);
  const std::uint64_t record_length = le(head + 10, 2);
  const std::uint64_t records_end = header_length + count * record_length;
  if (size < records_end) {
    report.problems.push_back(*real + ": the header counts " + std::to_string(count) + " records of " +
                              std::to_string(record_length) + " bytes, the file ends at " + std::to_string(size) +
                              " before " + std::to_string(records_end));
  } else if (size > records_end + 1 && !how.allow_tail) {
    report.problems.push_back(*real + ": " + std::to_string(size - records_end) + " bytes past the " +
                              std::to_string(count) + " counted records (offset " + std::to_string(records_end) +
                              ")");
  }
  return report;
}

TableReport check_table(std::string_view path, const TableCheck& how) {
  TableReport report = check_table_file(path, how);
  if (!report.sound()) return report;
  Table t;
  try {
    if (!t.open(path, TableOpen{.shared = true, .read_only = true, .production_index = false})) {
      report.problems.push_back(os::native_path(path) + ": cannot be opened: " + t.status().DESCRIPTION);
      return report;
    }
    for (std::string& p : t.check_memos()) report.problems.push_back(std::move(p));
    const std::string cdx = t.production_cdx_file();
    if (cdx.empty()) return report;
    t.set_index(cdx);
    for (std::string& p : t.check_orders()) report.problems.push_back(std::move(p));
  } catch (const rt::RuntimeError& e) {
    if (index_must_be_rebuilt(e.info())) {
      report.index_marked = true;
    } else {
      const std::string where = e.info().FILENAME.empty() ? os::native_path(path) : e.info().FILENAME;
      report.problems.push_back(where + ": " + e.info().DESCRIPTION);
    }
  }
  return report;
}

// ---- the work area's part ---------------------------------------------------------

std::string Table::production_cdx_file() const {
  if (!dbf_) return {};
  const std::string path = production_cdx_path();
  return os::find_path_ci(path) ? path : std::string();
}

std::vector<std::string> Table::check_memos() {
  std::vector<std::string> out;
  require_open("CHECK");
  const auto& fields = dbf_->fields();
  const std::uint32_t n = dbf_->record_count();
  for (std::uint32_t r = 1; r <= n && out.size() < 20; ++r) {
    const std::string rec(dbf_->record(r));
    for (std::size_t f = 0; f < fields.size(); ++f) {
      if (fields[f].type != 'M') continue;
      try {
        (void)dbf_->read_memo(rec, f);
      } catch (const rt::RuntimeError& e) {
        out.push_back(dbf_->path() + ": record " + std::to_string(r) + ", memo field " + fields[f].name + ": " +
                      e.info().DESCRIPTION);
      }
    }
  }
  return out;
}

std::vector<std::string> Table::check_orders() {
  std::vector<std::string> out;
  require_open("CHECK");
  rebuild_orders();
  const std::uint32_t n = dbf_->record_count();
  for (Order* o : orders_) {
    const std::string where = o->bag->path + ", tag " + o->name;
    const std::size_t before = out.size();
    auto problem = [&](const std::string& what) {
      if (out.size() - before < 10) out.push_back(where + ": " + what);
    };
    if (!o->broken.empty()) {
      problem(o->broken);
      continue;
    }
    struct Entry {
      std::string key;
      std::uint32_t recno;
    };
    std::vector<Entry> walked;
    {
      CdxCursor c(*o->tag);
      for (bool on = c.first(); on; on = c.next()) {
        walked.push_back({c.key(), c.recno()});
        if (walked.size() > std::size_t(n) + 1) break;
      }
    }
    if (o->tag->info().descending) std::reverse(walked.begin(), walked.end());
    for (std::size_t i = 1; i < walked.size(); ++i) {
      const int cmp = walked[i - 1].key.compare(walked[i].key);
      // std::string compares char by char as unsigned char (char_traits<char>).
      if (cmp > 0 || (cmp == 0 && walked[i - 1].recno >= walked[i].recno))
        problem("entry " + std::to_string(i + 1) + " (record " + std::to_string(walked[i].recno) +
                ") stands out of order");
    }
    // How often each record is there, and where its (first) entry stands.
    std::vector<int> seen(std::size_t(n) + 1, 0);
    std::vector<std::size_t> at(std::size_t(n) + 1, 0);
    std::string rec;
    for (std::size_t i = 0; i < walked.size(); ++i) {
      const Entry& e = walked[i];
      if (e.recno == 0 || e.recno > n) {
        problem("an entry names record " + std::to_string(e.recno) + " of " + std::to_string(n));
        continue;
      }
      if (++seen[e.recno] == 1) at[e.recno] = i;
      if (seen[e.recno] == 2) problem("record " + std::to_string(e.recno) + " is there more than once");
    }
    const bool unique = o->tag->info().unique;
    std::vector<std::string> unique_keys;
    for (std::uint32_t r = 1; r <= n; ++r) {
      rec.assign(dbf_->record(r));
      bool in = false;
      std::string key;
      try {
        key = key_of(*o, rec, &in);
      } catch (const rt::RuntimeError& e) {
        problem("record " + std::to_string(r) + ": " + e.info().DESCRIPTION);
        continue;
      }
      if (!in) {
        if (seen[r]) problem("record " + std::to_string(r) + " is there although its FOR condition is false");
        continue;
      }
      if (seen[r]) {
        if (walked[at[r]].key != key) problem("the entry of record " + std::to_string(r) + " holds an old key");
      } else if (unique) {
        unique_keys.push_back(key);
      } else {
        problem("record " + std::to_string(r) + " is missing");
      }
    }
    // A unique tag holds one record of each key: a record missing is fine
    // when another of its key is there.
    if (!unique_keys.empty()) {
      std::set<std::string_view> there;
      for (const Entry& e : walked) there.insert(e.key);
      for (const std::string& k : unique_keys)
        if (!there.count(k)) problem("no record of a key is there");
    }
  }
  return out;
}

}  // namespace quim::dbf
