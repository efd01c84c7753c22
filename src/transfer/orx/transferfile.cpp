#include "transfer/orx/transferfile.h"

#include "transfer/sourcetable.h"

#include <fcntl.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <stdexcept>

#include "data/dbfcreate.h"
#include "data/inventory/common.h"
#include "data/plaintable.h"
#include "platform/os/file_io.h"
#include "platform/os/files.h"
#include "platform/runtime/error.h"
#include "transfer/orx/tables.h"

namespace quim::transfer {

namespace {

rt::Ref<data::DBFSERVER> closed_server(FileKind kind) {
  switch (kind) {
    case FileKind::SalesTransactions: return rt::make_ref<ORXSST>();
    case FileKind::SalesProducts: return rt::make_ref<ORXSPD>();
    case FileKind::SalesCustomers: return rt::make_ref<ORXSCU>();
    case FileKind::PurchaseTransactions: return rt::make_ref<ORXPST>();
    case FileKind::PurchaseProducts: return rt::make_ref<ORXPPD>();
    case FileKind::PricesVx: return rt::make_ref<ORXPRICE>();
    case FileKind::PricesZorin: return rt::make_ref<ORXRMRP>();
  }
  return {};
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string stem(const std::string& name) { return name.substr(0, name.find('.')); }

std::string with_slash(std::string folder) {
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}



// Through the table layer's file operations, which a test can make fail.
int rename_file(const std::string& from, const std::string& to) { return data::table_file_ops().rename(from, to); }

// Syncs a finished file through the file layer; 0 or errno.
int sync_file(const std::string& path) {
  os::io::FileLayer& l = os::io::layer();
  const int fd = l.open(path, O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return errno;
  const int rc = os::io::sync_file(fd);
  l.close(fd);
  return rc;
}

}  // namespace

std::string transfer_file_problem(FileKind kind, const std::string& path) {
  try {
    FaultsThrow faults;
    return data::plain_table_problem(path, closed_server(kind)->FIELDDESCSTRUCT());
  } catch (const rt::RuntimeError& e) {
    // The caller names the file; what is wrong with it is enough here.
    const rt::ErrorInfo& i = e.info();
    return i.DESCRIPTION.empty() ? i.summary() : i.DESCRIPTION;
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

TransferFile::TransferFile(FileKind kind, std::string folder, std::string name)
    : kind_(kind), folder_(with_slash(std::move(folder))), name_(std::move(name)), temp_name_("~" + name_) {}

TransferFile::~TransferFile() { erase_temporary(); }

std::string TransferFile::final_path() const {
  const std::string native = os::native_path(folder_);
  if (auto found = os::find_file_ci(native, name_)) return *found;
  return native + upper(name_);
}

void TransferFile::erase_temporary() {
  for (const std::string& f : made_) os::io::remove_file(f);
  made_.clear();
}

bool TransferFile::create(std::string& error) {
  const std::string native = os::native_path(folder_);
  if (!os::is_directory(native)) {
    error = "The folder " + folder_ + " does not exist.";
    return false;
  }
  rt::Ref<data::DBFSERVER> server = closed_server(kind_);
  try {
    const rt::Array desc = server->FIELDDESC();
    const rt::Array structure = server->FIELDDESCSTRUCT();
    // Anything left by a run that was cut off goes first.
    for (const std::string& leftover : {temp_name_, stem(temp_name_) + ".CDX"})
      if (auto found = os::find_file_ci(native, leftover)) os::io::remove_file(*found);
    const std::string path = data::create_plain_table(native + temp_name_, structure);
    made_.push_back(path);
    fields_.clear();
    int offset = 1;
    for (std::size_t i = 1; i <= structure.size(); ++i) {
      const rt::Array row = structure[i].as_array();
      Field f;
      f.name = row[1].str();
      f.type = row[2].str().empty() ? 'C' : row[2].str()[0];
      f.width = static_cast<int>(row[3].as_long());
      f.decimals = static_cast<int>(row[4].as_long());
      f.offset = offset;
      offset += f.width;
      fields_.push_back(f);
      // The declared symbol, when it differs from the stored name, is a
      // second way to the same field.
      const std::string symbol = desc[i].as_array()[1].as_symbol().name();
      if (!rt::iequals(symbol, f.name)) {
        Field alias = f;
        alias.name = symbol;
        fields_.push_back(alias);
      }
    }
    record_length_ = offset;
  } catch (const rt::RuntimeError& e) {
    error = "Can not Create " + folder_ + name_ + ": " + error_text(e);
    erase_temporary();
    return false;
  }
  return true;
}

const TransferFile::Field* TransferFile::field(std::string_view name) const {
  // Writers name fields by literals: the same text comes back at the same place.
  for (const auto& [text, f] : seen_)
    if (text.data() == name.data() && rt::iequals(text, name)) return f;
  for (const Field& f : fields_)
    if (rt::iequals(f.name, name)) {
      if (seen_.size() < 64) seen_.emplace_back(name, &f);
      return &f;
    }
  throw std::logic_error("No field " + std::string(name) + " in " + name_);
}

void TransferFile::row() { records_.emplace_back(static_cast<std::size_t>(record_length_), ' '); }

void TransferFile::put(const Field& f, std::string_view bytes, std::string* record) {
  char* at = (record ? *record : records_.back()).data() + f.offset;
  const std::size_t w = static_cast<std::size_t>(f.width);
  const std::size_t n = std::min(w, bytes.size());
  std::memcpy(at, bytes.data(), n);
  std::memset(at + n, ' ', w - n);
}

void TransferFile::text(std::string_view name, std::string_view value) { put(*field(name), value); }

void TransferFile::text_at(long row, std::string_view name, std::string_view value) {
  put(*field(name), value, &records_.at(static_cast<std::size_t>(row)));
}

namespace {

// The number as the field stores it: rounded half away from zero to the
// field's decimals (as the run time rounds), right-aligned; false when it
// does not fit.
bool fixed_text(double v, int width, int dec, char* out) {
  if (!std::isfinite(v) || dec < 0 || dec > 15) return false;
  static const double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const double x = std::fabs(v) * kPowers[dec];
  if (!(x < 9007199254740992.0)) return false;
  auto r = static_cast<unsigned long long>(std::floor(x + 0.5 + x * 1e-15));
  char buf[40];
  int n = 0;
  for (int i = 0; i < dec; ++i) {
    buf[n++] = static_cast<char>('0' + r % 10);
    r /= 10;
  }
  if (dec > 0) buf[n++] = '.';
  do {
    buf[n++] = static_cast<char>('0' + r % 10);
    r /= 10;
  } while (r != 0);
  bool zero = true;
  for (int i = 0; i < n; ++i)
    if (buf[i] >= '1' && buf[i] <= '9') zero = false;
  if (v < 0 && !zero) buf[n++] = '-';
  if (n > width) return false;
  for (int i = 0; i < width - n; ++i) out[i] = ' ';
  for (int i = 0; i < n; ++i) out[width - 1 - i] = buf[i];
  return true;
}

}  // namespace

void TransferFile::number(std::string_view name, double value) {
  const Field& f = *field(name);
  char text[64];
  if (f.width < static_cast<int>(sizeof text) && fixed_text(value, f.width, f.decimals, text)) {
    put(f, std::string_view(text, static_cast<std::size_t>(f.width)));
    return;
  }
  char shown[64];
  std::snprintf(shown, sizeof shown, "%.*f", f.decimals, value);
  warnings_.push_back(name_ + " record " + std::to_string(rows()) + " " + f.name + ": " + shown +
                      " does not fit its " + std::to_string(f.width) +
                      (f.decimals ? "." + std::to_string(f.decimals) : std::string()) + " places");
  put(f, std::string(static_cast<std::size_t>(f.width), '*'));
}

void TransferFile::date(std::string_view name, rt::Date value) { put(*field(name), value.dtos()); }

bool TransferFile::finish(std::string& error) {
  if (made_.empty()) {
    error = name_ + " was not created.";
    return false;
  }
  const std::string path = made_.front();
  try {
    data::append_record_images(path, records_);
    rt::Ref<data::DBFSERVER> server = closed_server(kind_);
    const rt::Array list = server->INDEXLIST();
    if (!list.empty()) {
      std::vector<data::PlainOrder> orders;
      for (std::size_t b = 1; b <= list.size(); ++b) {
        const rt::Array tags = list[b].as_array()[3].as_array();
        for (std::size_t i = 1; i <= tags.size(); ++i) {
          const rt::Array tag = tags[i].as_array();
          orders.push_back({tag[1].str(), tag[4].str()});
        }
      }
      const std::string index = os::native_path(folder_) + upper(stem(temp_name_)) + ".CDX";
      made_.push_back(index);
      if (!data::create_plain_orders(path, orders)) {
        error = "Can not Open " + path;
        return false;
      }
      if (auto found = os::find_file_ci(os::native_path(folder_), stem(temp_name_) + ".CDX")) made_.back() = *found;
    }
  } catch (const rt::RuntimeError& e) {
    error = "Can not write " + folder_ + name_ + ": " + error_text(e);
    return false;
  }
  records_.clear();
  records_.shrink_to_fit();
  return true;
}

TransferFile& TransferSet::add(FileKind kind, const std::string& folder, const std::string& name) {
  files_.push_back(std::make_unique<TransferFile>(kind, folder, name));
  return *files_.back();
}

bool TransferSet::commit(std::string& error) {
  struct Move {
    std::string from, to, aside;
    bool had_old = false, aside_done = false, moved_aside = false, done = false;
  };
  std::vector<Move> moves;
  for (auto& f : files_) {
    const std::string native = os::native_path(f->folder_);
    const std::string final_stem = upper(stem(f->name_));
    // Data file first, then its index; a file without an index loses any
    // stale index of the old month's file.
    for (std::size_t i = 0; i < 2; ++i) {
      const std::string want = i == 0 ? upper(f->name_) : final_stem + ".CDX";
      Move m;
      auto old = os::find_file_ci(native, want);
      m.to = old ? *old : native + want;
      m.had_old = old.has_value();
      m.aside = m.to + ".old~";
      if (i < f->made_.size())
        m.from = f->made_[i];
      else if (!m.had_old)
        continue;
      moves.push_back(m);
    }
  }
  // Every new file is on disk before any old one moves: a failing sync
  // changes nothing.
  for (const Move& m : moves) {
    if (m.from.empty()) continue;
    if (int rc = sync_file(m.from); rc != 0) {
      error = "Can not write " + m.to + ": " + os::error_text(rc);
      return false;
    }
  }
  // Each old file keeps a second name while the new one takes its own in
  // one rename, so the name never goes missing; where the folder's file
  // system has no second names (a FAT stick), the old file is renamed aside.
  os::io::FileLayer& l = os::io::layer();
  auto set_aside = [&](Move& m) {
    const int rc = l.link(m.to, m.aside);
    if (rc != EPERM && rc != ENOTSUP && rc != ENOSYS && rc != EMLINK) return rc;
    m.moved_aside = true;
    return rename_file(m.to, m.aside);
  };
  // Puts the old files back under their names (a file still under its name
  // and its second name stays as it is). One that cannot be put back
  // leaves the new file in its place, or when it was renamed aside keeps
  // that name; the error says which.
  auto undo = [&] {
    for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
      if (!it->aside_done) continue;
      if (l.rename(it->aside, it->to) == 0) {
        os::io::remove_file(it->aside);  // still there when both names were one file
        continue;
      }
      if (it->moved_aside) {
        error += " The previous file was kept as " + it->aside + ".";
        continue;
      }
      if (it->done && !it->from.empty()) error += " " + it->to + " holds the new file already.";
      os::io::remove_file(it->aside);
    }
  };
  for (Move& m : moves) {
    if (m.had_old) {
      os::io::remove_file(m.aside);
      if (int rc = set_aside(m); rc != 0) {
        error = "Can not replace " + m.to + ": " + os::error_text(rc);
        undo();
        return false;
      }
      m.aside_done = true;
    }
    if (!m.from.empty()) {
      if (int rc = rename_file(m.from, m.to); rc != 0) {
        error = "Can not write " + m.to + ": " + os::error_text(rc);
        undo();
        return false;
      }
    } else {
      os::io::remove_file(m.to);  // a stale index without its table's new one
    }
    m.done = true;
  }
  for (const Move& m : moves)
    if (m.had_old) os::io::remove_file(m.aside);
  for (auto& f : files_) f->made_.clear();
  return true;
}

}  // namespace quim::transfer
