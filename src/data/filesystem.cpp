#include "data/filesystem.h"

#include <cstdint>
#include <string>
#include <vector>

#include "data/dbfcheck.h"
#include "data/dbfcreate.h"
#include "data/dbfserver.h"
#include "data/nodetable.h"
#include "data/notices.h"
#include "platform/runtime/error.h"
#include "util/strings.h"

namespace quim::data {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

struct Mode {
  char letter;
  const char* caption;
  const char* pick_ending;  // null: no pick list
  bool quit_button;
};

constexpr Mode kModes[] = {
    {'I', "INDEXING ", "Index", true},
    {'R', "DATA BASE REPAIR ", "Repair", false},
    {'V', "DATA BASE CHECKING ", nullptr, false},
    {'D', "INSTALLATION ", nullptr, false},
    {'C', "DELETE CDX FILE ", "Repair", false},
    {'P', "DELETE CDX FILE ", nullptr, false},
    {'B', "DELETE BLANK RECORDS ", "Repair", false},
};

const Mode* find_mode(std::string_view letter) {
  if (letter.size() != 1) return nullptr;
  for (const Mode& m : kModes)
    if (m.letter == letter[0]) return &m;
  return nullptr;
}


struct Entry {
  std::string name;
  std::string prefix;
};

Entry entry_of(const Usual& item) {
  if (item.is_array()) {
    const Array& a = item.as_array();
    return {a.size() >= 1 ? util::trim(rt::text_or_empty(a[1])) : std::string(),
            a.size() >= 2 ? util::trim(rt::text_or_empty(a[2])) : std::string()};
  }
  return {util::trim(rt::text_or_empty(item)), {}};
}

// The texts a step shows when an entry names no usable table class.
struct LookupTexts {
  const char* title;
  const char* not_inherited;
};
constexpr LookupTexts kCreateTexts{"Error: Unable to Create File", " Server Not Inherited By DbfServer"};
constexpr LookupTexts kInstallTexts{"Error: Unable to Create File", " Server must be inherited by DBFSERVER"};
constexpr LookupTexts kDeleteTexts{"Error: Unable to Delete File", " Server Not Inherited By DbfServer"};
constexpr LookupTexts kBlankTexts{"Error: Unable to Delete Blank Records", " Server Not Inherited By DbfServer"};

// A server of the entry's class constructed without opening its file; a
// per-principal class takes the entry's prefix as its principal code. Null
// (after the box) when the name is no table class.
rt::Ref<DBFSERVER> closed_server(const Entry& e, const LookupTexts& texts) {
  const Symbol cls(e.name);
  rt::Ref<DBFSERVER> s;
  if (!e.name.empty()) {
    InitArgs a;
    a.open_mode = Usual(false);
    s = create_table(cls, a);
  }
  if (!s) {
    const bool known = !e.name.empty() && rt::find_class(cls) != nullptr;
    notice_info(texts.title, e.name + (known ? texts.not_inherited : " Server Not Created"));
    return {};
  }
  if (s->is_instance_of(Symbol("PDBFSERVER"))) s->PCOMP(Usual(e.prefix.empty() ? std::string("1") : e.prefix));
  return s;
}

// Prefix + name, as the table's files are named.
std::string prefixed_name(const DBFSERVER& s) { return s.PCOMP() + s.CNAMEWITHOUTEXT(); }
std::string data_file(const DBFSERVER& s) { return s.DBFPATH() + prefixed_name(s) + ".DBF"; }

Usual number(std::size_t n) { return Usual(static_cast<long long>(n)); }

// A damaged file or a driver failure on one table is reported and the run
// goes on with the next.
template <class F>
void guarded(const std::string& title, F&& f) {
  try {
    f();
  } catch (const rt::RuntimeError& e) {
    notice_info(title, e.info().summary());
  }
}

// The test of a blank record: the first six declared fields that are not
// logical are all empty. No field to test: no record is blank.
std::vector<std::string> blank_test_fields(const DBFSERVER& s) {
  std::vector<std::string> out;
  Array st = s.FIELDDESCSTRUCT();
  for (std::size_t i = 1; i <= st.size() && i <= 6; ++i) {
    const Array row = st[i].as_array();
    if (rt::upper_ascii(util::trim(row[2].str())) == "L") continue;
    out.push_back(util::trim(row[1].str()));
  }
  return out;
}

// Restores the node table's shared open when SHOW leaves, however it leaves.
struct ShareNodesOnExit {
  ~ShareNodesOnExit() {
    try {
      GLOBALOPEN();
    } catch (const rt::RuntimeError& e) {
      notice_error(e.info().summary());
    }
  }
};

}  // namespace

FileSystemServices& file_system_services() {
  static FileSystemServices s;
  return s;
}

std::string mode_caption(std::string_view mode) {
  const Mode* m = find_mode(mode);
  return m ? m->caption : std::string();
}

// ============================================================ SHOW / RUN

bool TBFILESYSTEM::SHOW(const Usual& mode_arg, const Usual& preselect_all, const Usual& ask, const Usual& caption,
                        const Usual& check_nodes, const Usual& extra) {
  const std::string mode = rt::text_or_empty(mode_arg);
  const bool preselect = preselect_all.is_logic() && preselect_all.as_logic();
  const bool asking = !ask.is_logic() || ask.as_logic();
  if ((!check_nodes.is_logic() || check_nodes.as_logic()) && GLOBALISUSEDBYOTHERNODE(true)) return false;
  ShareNodesOnExit share;

  Array work;
  const Mode* m = find_mode(mode);
  if (AFILELIST.size() > 1 && m && m->pick_ending && asking) {
    FilePick pick;
    pick.title = std::string("Select Files to ") + m->pick_ending;
    pick.preselected = preselect;
    for (std::size_t i = 1; i <= AFILELIST.size(); ++i) {
      Entry e = entry_of(AFILELIST[i]);
      pick.rows.push_back(e.prefix + e.name);
    }
    std::optional<std::vector<bool>> marks;
    if (auto& f = file_system_services().pick_files)
      marks = f(pick);
    else
      marks = std::vector<bool>(pick.rows.size(), preselect);
    if (!marks) return false;
    for (std::size_t i = 1; i <= AFILELIST.size(); ++i) {
      if (i - 1 < marks->size() && (*marks)[i - 1]) {
        Entry e = entry_of(AFILELIST[i]);
        work.add(catalogue_entry(e.name, e.prefix));
      }
    }
  } else {
    work = AFILELIST.clone();
  }
  if (work.empty()) return false;
  RUN(mode_arg, Usual(work), caption, extra);
  return true;
}

bool TBFILESYSTEM::RUN(const Usual& mode_arg, const Usual& list_arg, const Usual& caption, const Usual& extra_arg) {
  const Array list = list_arg.is_array() ? list_arg.as_array() : AFILELIST.clone();
  const Usual extra = extra_arg.is_nil() ? Usual(Array()) : extra_arg;
  const Mode* m = find_mode(rt::text_or_empty(mode_arg));
  if (!m) return true;
  if (m->letter == 'R') LREPFLAG = true;
  if (m->letter == 'V') LREPFLAG = false;

  auto action = [this, m, list, extra](const Usual& window) {
    OSCROLLBARPROCESS = window;
    switch (m->letter) {
      case 'I': _CREATENTX(list); break;
      case 'R':
      case 'V': _CHECKDBF(list); break;
      case 'D': _CREATEDBF(list); break;
      case 'C': _DELETECDX(list); break;
      case 'P': _DELETECOMPANYCDX(list, extra); break;
      case 'B': _DELETEBLANKREC(list, extra); break;
      default: break;
    }
  };
  const std::string title = m->caption + rt::text_or_empty(caption);
  if (auto& show = file_system_services().progress_window)
    show(title, m->quit_button, action);
  else
    action(Usual());
  OSCROLLBARPROCESS = Usual();
  return true;
}

bool TBFILESYSTEM::quit_confirmed() const {
  if (!OSCROLLBARPROCESS.is_object()) return false;
  rt::Ref<rt::Object> w = OSCROLLBARPROCESS.as_object();
  if (!w || !(w->has_access(Symbol("ISOK")) || w->has_method(Symbol("ISOK")))) return false;
  Usual ok = w->send(Symbol("ISOK"));
  return ok.is_logic() && !ok.as_logic();
}

// ============================================================ the steps

bool TBFILESYSTEM::_CHECKDBF(const Array& list) {
  std::vector<CatalogueEntry> entries;
  for (std::size_t i = 1; i <= list.size(); ++i) {
    Entry e = entry_of(list[i]);
    // The structure check names files by the prefix as given; principal
    // "1" keeps plain file names, as its table classes do.
    std::string p = e.prefix.empty() || e.prefix[0] == '1' ? std::string() : e.prefix.substr(0, 1);
    entries.push_back({e.name, p});
  }
  check_tables(entries, LREPFLAG, OSCROLLBARPROCESS);
  return true;
}

bool TBFILESYSTEM::_CREATENTX(const Array& list) {
  const std::size_t total = list.size();
  for (std::size_t i = 1; i <= total; ++i) {
    const Entry e = entry_of(list[i]);
    guarded("Error: Unable to Create Ntx", [&] {
      rt::Ref<DBFSERVER> s = closed_server(e, kCreateTexts);
      if (!s) return;
      const std::string data = data_file(*s);
      if (!existing_file(data).empty())
        CREATEALLINDEX(*s, Usual(s->PCOMP()), number(i), number(total), OSCROLLBARPROCESS);
      else
        notice_info("Error: Unable to Create Ntx", "File " + data + " not exist, Run Installation");
      s->CLOSE();
    });
    if (quit_confirmed()) break;
  }
  return true;
}

bool TBFILESYSTEM::_DELETECDX(const Array& list) { return _CREATENTX(list); }

bool TBFILESYSTEM::_CREATEDBF(const Array& list) {
  const std::size_t total = list.size();
  for (std::size_t i = 1; i <= total; ++i) {
    const Entry e = entry_of(list[i]);
    guarded("Error: Unable to Create File", [&] {
      rt::Ref<DBFSERVER> s = closed_server(e, kInstallTexts);
      if (!s) return;
      const std::string shown = prefixed_name(*s) + ".DBF";
      if (!existing_file(data_file(*s)).empty()) {
        report_progress(OSCROLLBARPROCESS, static_cast<std::int64_t>(i), static_cast<std::int64_t>(total),
                        "File " + shown + " already exist");
        return;
      }
      report_progress(OSCROLLBARPROCESS, static_cast<std::int64_t>(i), static_cast<std::int64_t>(total),
                      "Creating File " + shown);
      if (DBFCREATE(*s, Usual(s->DBFPATH() + s->CNAMEWITHOUTEXT() + ".DBF"))) {
        s->CLOSE();
        _CREATENTX(Array{catalogue_entry(e.name, e.prefix)});
      } else {
        notice_error("Can not Create " + data_file(*s));
      }
    });
  }
  return true;
}

bool TBFILESYSTEM::_DELETECOMPANYCDX(const Array& list, const Usual& company) {
  std::string dir;
  if (company.is_object() && company.as_object()) dir = util::trim(rt::text_or_empty(company.as_object()->get(Symbol("DIR"))));
  if (dir.empty()) {
    // Without the company's folder the names would point at the current
    // folder's index files.
    notice_info("Error: Unable to Delete File", "Company Folder Not Given");
    return true;
  }
  for (std::size_t i = 1; i <= list.size(); ++i) {
    const Entry e = entry_of(list[i]);
    guarded("Error: Unable to Delete File", [&] {
      rt::Ref<DBFSERVER> s = closed_server(e, kDeleteTexts);
      if (!s) return;
      const std::string cdx = s->DBFPATH() + dir + "\\" + prefixed_name(*s) + ".CDX";
      const std::string real = existing_file(cdx);
      if (!real.empty() && table_file_ops().erase(real) != 0)
        notice_info("Error: Unable to Delete File", "Can not Delete " + cdx);
      s->CLOSE();
    });
    if (quit_confirmed()) break;
  }
  return true;
}

bool TBFILESYSTEM::_DELETEBLANKREC(const Array& list, const Usual&) {
  for (std::size_t i = 1; i <= list.size(); ++i) {
    const Entry e = entry_of(list[i]);
    guarded("Error: Unable to Delete Blank Records", [&] {
      rt::Ref<DBFSERVER> s = closed_server(e, kBlankTexts);
      if (!s) return;
      const std::string data = data_file(*s);
      if (existing_file(data).empty()) {
        notice_info("Error: Unable to Delete Blank Records", "File " + data + " not exist, Run Installation");
        return;
      }
      s->OPEN();
      if (!s->USED()) {
        notice_info("Error: Unable to Delete Blank Records", data + " is used by some process");
        return;
      }
      const std::vector<std::string> fields = blank_test_fields(*s);
      if (!fields.empty()) {
        for (s->GOTOP(); !s->EOF_(); s->SKIP()) {
          bool blank = true;
          for (const auto& f : fields) {
            if (!s->FIELDGET(Usual(f)).empty()) {
              blank = false;
              break;
            }
          }
          if (blank && !s->DELETED()) s->DELETE_();
        }
        s->COMMIT();
      }
      s->CLOSE();
    });
    if (quit_confirmed()) break;
  }
  return true;
}

}  // namespace quim::data
