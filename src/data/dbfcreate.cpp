#include "data/dbfcreate.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "data/dbfcheck.h"
#include "data/notices.h"
#include "platform/os/file_io.h"
#include "platform/os/files.h"
#include "platform/runtime/error.h"
#include "util/paths.h"
#include "util/strings.h"

namespace quim::data {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

std::string text_of(const Usual& v) { return v.is_string() ? util::trim(v.as_string()) : std::string(); }

std::int64_t number_of(const Usual& v) { return v.is_number() ? v.as_long() : 0; }

bool has_folder(std::string_view name) { return name.find_first_of("\\/") != std::string_view::npos; }

// The prefix argument: nil takes the server's own, a text is used trimmed.
std::string prefix_of(const DBFSERVER& s, const Usual& prefix) {
  return prefix.is_string() ? util::trim(prefix.as_string()) : s.PCOMP();
}

bool is_ntx(const DBFSERVER& s) { return rt::iequals(util::trim(s.driver_name()), "DBFNTX"); }

// The path a new or replacing file gets: the real name of an existing file
// of that name, else the name as spelled in the real folder.
std::string target_path(const std::string& name) { return os::resolve_path_ci(os::native_path(name)); }

// One index file being rebuilt: built under `side`, then renamed to `final`.
struct IndexBuild {
  std::string name;   // prefix + file name, for the messages
  std::string final;  // folder + prefix + file name
  std::string side;   // native path of the new file while it is built
  int tags = 0;       // tags built into it
};

}  // namespace

TableFileOps& table_file_ops() {
  // A file takes its new name synced, and the folder is synced after, so the
  // name survives a power cut with the whole file behind it.
  static TableFileOps ops{
      [](const std::string& from, const std::string& to) { return os::io::replace_by_rename(-1, from, to); },
      [](const std::string& path) { return os::io::layer().unlink(path); }};
  return ops;
}

std::string table_file_name(const DBFSERVER& s) {
  std::string full = s.full_name();
  std::size_t skip = s.DBFPATH().size() + s.PCOMP().size();
  return skip <= full.size() ? full.substr(skip) : full;
}

std::string existing_file(std::string_view name) {
  auto real = os::find_path_ci(os::native_path(name));
  if (!real || os::is_directory(*real)) return {};
  return *real;
}

void report_progress(const Usual& progress, std::int64_t current, std::int64_t total, std::string_view text) {
  if (!progress.is_object()) return;
  rt::Ref<rt::Object> window = progress.as_object();
  if (!window) return;
  window->send(Symbol("UPDATEVALUE"), {Usual(static_cast<long long>(current)),
                                       Usual(static_cast<long long>(total)), Usual(text), Usual(total == 1)});
}

bool is_company_file(std::string_view name) { return rt::upper_ascii(name).find("COMPANY.DBF") != std::string::npos; }

// ============================================================ DBFCREATE

bool DBFCREATE(DBFSERVER& s, const Usual& file, const Usual& structure, const Usual&, const Usual&, const Usual&) {
  Array st = structure.is_array() ? structure.as_array() : s.FIELDDESCSTRUCT();
  std::string name = text_of(file);
  name = name.empty() ? s.full_name() : s.prefixed(name);
  std::string native = has_folder(name) ? os::native_path(name) : util::data_path(name);
  if (os::exists_ci(native)) return false;
  return create_table_file(native, st);
}

bool create_table_file(const std::string& native, const Array& structure) {
  try {
    dbf::Table::create(native, structure);
  } catch (const rt::RuntimeError&) {
    // A missing folder, a full disk, a bad structure row: the caller reports
    // that the file could not be created.
    return false;
  }
  return true;
}

// ============================================================ CREATEIFNOTEXIST

bool CREATEIFNOTEXIST(DBFSERVER& s) {
  std::string data = s.full_name();
  if (existing_file(data).empty()) {
    if (DBFCREATE(s, Usual(s.DBFPATH() + table_file_name(s)))) {
      CREATEALLINDEX(s);
      s.POSTCHANGENEWDBF(Usual());
    } else {
      notice_error("Can not Create " + data);
    }
    return true;
  }
  if (!s.INDEXLIST().empty() && existing_file(s.prefixed(s.DBFPATH() + s.INDEXFILENAME())).empty() &&
      !ISSTRUCTURECHANGED(s, Usual(GETDBSTRUCT(s))))
    CREATEALLINDEX(s);
  return true;
}

// ============================================================ DELETEINDEXES

bool DELETEINDEXES(DBFSERVER& s, const Usual& prefix) {
  const std::string p = prefix_of(s, prefix);
  std::vector<std::string> names;
  if (is_ntx(s)) {
    Array list = s.INDEXLIST();
    for (std::size_t i = 1; i <= list.size(); ++i)
      names.push_back(s.DBFPATH() + p + rt::upper_ascii(text_of(list[i].as_array()[1])));
  } else {
    names.push_back(s.DBFPATH() + p + s.INDEXFILENAME());
  }
  bool ok = true;
  for (const auto& n : names) {
    std::string real = existing_file(n);
    if (!real.empty() && table_file_ops().erase(real) != 0) ok = false;
  }
  return ok;
}

// ============================================================ CREATEALLINDEX

bool CREATEALLINDEX(DBFSERVER& s, const Usual& prefix, const Usual& current, const Usual& total,
                    const Usual& progress) {
  if (s.INDEXLIST().empty()) return true;
  const std::string p = prefix_of(s, prefix);
  s.CLOSE();
  const std::string file = table_file_name(s);
  const std::string index = s.INDEXFILENAME();
  const bool production = rt::iequals(index.substr(0, index.find('.')), file.substr(0, file.find('.')));
  return build_indexes(s, p, file, index, production, number_of(current), number_of(total), progress);
}

bool build_indexes(const DBFSERVER& s, const std::string& p, const std::string& file, const std::string& index_file,
                   bool production, std::int64_t cur, std::int64_t tot, const Usual& progress) {
  Array list = s.INDEXLIST();
  if (list.empty()) return true;
  const std::string folder = s.DBFPATH();
  const std::string data = folder + p + file;
  const bool company = is_company_file(data);

  // The data file is taken exclusively before anything is erased: while it
  // cannot be had, the old index stays.
  dbf::Table t;
  bool opened = false;
  try {
    opened = t.open(os::native_path(data), dbf::TableOpen{false, false, false});
  } catch (const rt::RuntimeError&) {
    opened = false;
  }
  if (!opened) {
    if (!company) notice_error("Can Not Open " + data);
    return false;
  }
  t.set_alias(Symbol(s.CNAMEWITHOUTEXT()));

  std::vector<IndexBuild> builds;
  auto start_build = [&](const std::string& name) -> IndexBuild& {
    IndexBuild b;
    b.name = name;
    b.final = folder + name;
    b.side = target_path(b.final) + ".NEW";
    if (os::exists_ci(b.side)) table_file_ops().erase(b.side);
    builds.push_back(std::move(b));
    return builds.back();
  };
  auto build_tag = [&](IndexBuild& b, const Array& tag, bool ntx) {
    const std::string tag_name = text_of(tag[1]);
    if (!progress.is_nil())
      report_progress(progress, cur, tot,
                      ntx ? "Indexing File " + b.name : "Indexing File " + b.name + " Tag " + tag_name);
    dbf::Table::OrderSpec spec;
    spec.tag = tag_name;
    spec.key = tag.size() >= 4 ? text_of(tag[4]) : std::string();
    if (!ntx && tag.size() >= 5) spec.for_condition = text_of(tag[5]);
    spec.unique = tag.size() >= 2 && tag[2].is_logic() && !tag[2].as_logic();
    spec.cdx_path = b.side;
    try {
      t.create_order(spec);
      ++b.tags;
    } catch (const rt::RuntimeError&) {
      notice_error(ntx ? "Unable to create index file " + b.name
                          : "Unable to Create Index File " + b.name + " Tag " + tag_name);
    }
  };

  if (is_ntx(s)) {
    for (std::size_t i = 1; i <= list.size(); ++i) {
      Array entry = list[i].as_array();
      IndexBuild& b = start_build(p + rt::upper_ascii(text_of(entry[1])));
      Array tags = entry.size() >= 3 && entry[3].is_array() ? entry[3].as_array() : Array();
      if (!tags.empty()) build_tag(b, tags[1].as_array(), true);
    }
  } else {
    IndexBuild& b = start_build(p + index_file);
    for (std::size_t i = 1; i <= list.size(); ++i) {
      Array entry = list[i].as_array();
      Array tags = entry.size() >= 3 && entry[3].is_array() ? entry[3].as_array() : Array();
      for (std::size_t j = 1; j <= tags.size(); ++j) build_tag(b, tags[j].as_array(), false);
    }
    // Other xBase programs open the compound index of the table's own name
    // because the header says there is one.
    if (b.tags > 0 && production) {
      try {
        t.file()->set_production_index_flag(true);
      } catch (const rt::RuntimeError& e) {
        // A disk that refuses the header byte: the new index is not put in
        // place and the old one stays.
        if (!company) notice_error("Unable to Create Index File " + b.name + "\r\n" + e.info().DESCRIPTION);
        try {
          t.close();
        } catch (const rt::RuntimeError&) {
        }
        for (auto& x : builds)
          if (os::exists_ci(x.side)) table_file_ops().erase(x.side);
        return false;
      }
    }
  }

  bool closed = true;
  try {
    t.close();
  } catch (const rt::RuntimeError&) {
    closed = false;
  }
  if (!closed) {
    // The new index may be incomplete: the old one stays.
    notice_error("Failed to Close Area for " + file);
    for (auto& b : builds)
      if (os::exists_ci(b.side)) table_file_ops().erase(b.side);
    return false;
  }

  // The new index files replace the old ones, each in one rename.
  bool placed = true;
  for (auto& b : builds) {
    if (b.tags == 0) {
      if (os::exists_ci(b.side)) table_file_ops().erase(b.side);
      std::string old = existing_file(b.final);
      if (!old.empty() && table_file_ops().erase(old) != 0) placed = false;
      continue;
    }
    if (table_file_ops().rename(b.side, target_path(b.final)) != 0) {
      table_file_ops().erase(b.side);
      placed = false;
    }
  }
  if (!placed) {
    if (!company) notice_error("Can not delete indexes of " + data + "\r\nRerun Application and Rerun Indexing");
    return false;
  }
  return true;
}

// ============================================================ INDEXLISTARRAY

Array LISTALLINDEX(const DBFSERVER& s) {
  Array out;
  const Array list = s.INDEXLIST();
  for (const Usual& entry : list.items()) {
    if (!entry.is_array() || entry.as_array().size() < 3 || !entry.as_array()[3].is_array()) continue;
    const Array tags = entry.as_array()[3].as_array();
    for (const Usual& tag : tags.items())
      if (tag.is_array() && !tag.as_array().empty()) out.add(tag.as_array()[1]);
  }
  return out;
}

Array INDEXLISTARRAY(const DBFSERVER& s, const Usual& index_file, const Usual& with_remarks) {
  std::string name = index_file.is_string() ? util::trim(index_file.as_string()) : s.CNAMEWITHOUTEXT() + ".CDX";
  name = rt::upper_ascii(util::trim(name));
  const bool remarks = with_remarks.is_logic() && with_remarks.as_logic();
  Array out;
  Array list = s.INDEXLIST();
  for (std::size_t i = 1; i <= list.size(); ++i) {
    Array entry = list[i].as_array();
    if (rt::upper_ascii(text_of(entry[1])) != name) continue;
    Array tags = entry.size() >= 3 && entry[3].is_array() ? entry[3].as_array() : Array();
    for (std::size_t j = 1; j <= tags.size(); ++j) {
      Array tag = tags[j].as_array();
      std::string key = tag.size() >= 4 && tag[4].is_string() ? tag[4].str() : std::string();
      out.add(Usual(Array{Usual(rt::upper_ascii(tag[1].str())), Usual(rt::upper_ascii(key))}));
    }
    break;
  }
  if (!remarks) return out;
  Array desc = s.FIELDDESC();
  for (std::size_t i = 1; i <= desc.size(); ++i) {
    Array row = desc[i].as_array();
    if (row.size() < 4 || !row[4].is_string()) continue;
    const std::string field = rt::upper_ascii(util::trim(row[2].is_symbol() ? row[2].as_symbol().name() : row[2].str()));
    const std::string remark = row[4].str();
    if (field.empty()) continue;
    for (std::size_t r = 1; r <= out.size(); ++r) {
      Array res = out[r].as_array();
      std::string key = res[2].str();
      std::string done;
      for (std::size_t at = 0;;) {
        std::size_t hit = key.find(field, at);
        if (hit == std::string::npos) {
          done += key.substr(at);
          break;
        }
        done += key.substr(at, hit - at) + remark;
        at = hit + field.size();
      }
      res[2] = Usual(done);
    }
  }
  return out;
}

}  // namespace quim::data
