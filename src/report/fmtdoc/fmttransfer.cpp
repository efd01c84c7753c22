#include "report/fmtdoc/fmttransfer.h"

#include "data/dbfserver.h"
#include "data/opened_table.h"
#include "platform/os/files.h"
#include "platform/runtime/symbol.h"
#include "report/fmtdoc/fmtconvert.h"
#include "report/formats/format.h"
#include "settings/constants.h"
#include "util/paths.h"
#include "util/savedparams.h"
#include "util/strings.h"

namespace quim::report::fmtdoc {

using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

std::string text_of(const Usual& v) { return v.is_string() ? v.str() : std::string(); }

bool multi_principal() { return settings::has_sysconst() && settings::sysconst().MULTIPCOMP; }

bool file_exists(const std::string& name) { return os::exists_ci(os::native_path(name)); }

// A table of no class opened read-only; null when it cannot be opened.
Ref<data::DBFSERVER> open_plain(const std::string& file) {
  auto s = rt::make_ref<data::DBFSERVER>();
  data::InitArgs a;
  a.file = Usual(os::resolve_path_ci(os::native_path(file)));
  a.open_mode = Usual(false);
  try {
    s->INIT(a);
  } catch (const rt::RuntimeError&) {
    return {};
  }
  data::OpenAs how;
  how.access = data::Access::ReadOnly;
  how.quiet = true;
  bool missing = false;
  std::string failure;
  if (!data::open_as(*s, how, &missing, &failure)) return {};
  return s;
}

}  // namespace

std::string legacy_document_type(std::string_view series) {
  const std::string s = util::trim(series);
  if (s.empty()) return s;
  const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(s.back())));
  if (last == 'S' || last == 'C' || last == 'A' || last == 'O') return "SI";
  if (last == 'K') return "PK";
  return s;
}

long legacy_stationery(std::string_view stationery) {
  const std::string s = rt::upper_ascii(util::trim(stationery));
  // "Plain" and the code "PI" are plain paper; "Pre-Printed" (and "PP")
  // begin with the same letter but are the printed stationery.
  const bool printed = s.rfind("PR", 0) == 0 || s.rfind("PP", 0) == 0;
  return !s.empty() && s[0] == 'P' && !printed ? 0 : 1;
}

std::vector<LegacyParameterFile> legacy_parameter_files(std::string_view prefix, bool invoice_rows, bool other_rows) {
  const std::string p(prefix);
  std::vector<LegacyParameterFile> out;
  if (invoice_rows) {
    out.push_back({p + "WSINVPRN.REP", "SI"});
    out.push_back({p + "WCINVPRN.REP", "SI"});
    // The third invoice kind exists only where it has a name.
    if (settings::has_sysconst() && !util::trim(settings::sysconst().PKINVNAME).empty())
      out.push_back({p + "WAINVPRN.REP", "SI"});
    out.push_back({p + "WOINVPRN.REP", "SI"});
    out.push_back({p + "WPKPRN.REP", "PK"});
  }
  if (other_rows) {
    const LegacyParameterFile rest[] = {
        {p + "WPPIPRN.REP", "PI"}, {p + "WIPIPRN.REP", "PI"}, {p + "WFFFPRN.REP", "OF"}, {p + "WHFFPRN.REP", "SH"},
        {p + "WtCNPRN.REP", "PR"}, {p + "WmCNPRN.REP", "SR"}, {p + "WoCNPRN.REP", "SR"}, {"RCDFMT.REP", "RC"},
        {"DBVXVSUM.REP", "VS"},    {"WRemPrint.REP", "RL"},   {p + "WCHQPRN.REP", "CH"}, {p + "WLOCPRN.REP", "LC"},
    };
    for (const LegacyParameterFile& f : rest) out.push_back(f);
  }
  return out;
}

TRANSFERFORMATDESC::TRANSFERFORMATDESC() = default;
TRANSFERFORMATDESC::~TRANSFERFORMATDESC() {
  if (OFORMAT && OFORMAT->USED()) OFORMAT->CLOSE();
}

bool TRANSFERFORMATDESC::master_exists(std::string_view type, std::string_view file) {
  if (!OFORMAT || !OFORMAT->USED()) return false;
  const std::string want_type = rt::upper_ascii(util::trim(type));
  std::string want_file = rt::upper_ascii(util::trim(file));
  if (want_file.size() > 40) want_file.resize(40);
  want_file = util::trim(want_file);
  bool found = false;
  for (OFORMAT->GOTOP(); !OFORMAT->EOF_() && !found; OFORMAT->SKIP()) {
    if (static_cast<long>(rt::number_or_zero(OFORMAT->FIELDGET(Usual("FMTLINENO")))) != -1) continue;
    std::string f = rt::upper_ascii(text_of(OFORMAT->FIELDGET(Usual("FMTLINE"))));
    if (f.size() > 40) f.resize(40);
    found = rt::upper_ascii(util::trim(text_of(OFORMAT->FIELDGET(Usual("FMTSR"))))) == want_type &&
            util::trim(f) == want_file;
  }
  return found;
}

void TRANSFERFORMATDESC::TRANSFERDESC(std::string_view parameter_file, std::string_view, std::string_view type,
                                      std::string file, std::string stationery, bool direct) {
  if (!direct) {
    const std::string key = util::trim(parameter_file);
    if (key.empty() || !file_exists(util::saved_params_file(key))) return;
    Usual saved[5];
    if (!util::RESTPARAMSUSER(key, saved)) return;
    const std::string t = util::trim(type);
    const int file_at = t == "RL" ? 5 : t == "VS" ? 2 : t == "RC" ? 1 : 3;
    file = text_of(saved[file_at - 1]);
    stationery = t == "RL" || t == "VS" || t == "RC" ? std::string("PI") : text_of(saved[0]);
  }
  file = util::trim(file);
  if (file.empty() || !OFORMAT || !OFORMAT->USED()) return;
  if (master_exists(type, file)) return;
  const long plain = legacy_stationery(stationery);
  const long id = OFORMAT->APPENDRECORD(util::trim(type), file, file, plain);
  if (id <= 0) return;
  ++transferred_;
  import_text_format(util::trim(type), id, util::DEFAULTDIR(file), false, "W");
}

void TRANSFERFORMATDESC::transfer_description_table(std::string_view file) {
  Ref<data::DBFSERVER> t = open_plain(std::string(file));
  if (!t) return;
  struct Row {
    std::string series, description, file, stationery;
  };
  std::vector<Row> rows;
  for (t->GOTOP(); !t->EOF_(); t->SKIP()) {
    if (t->DELETED()) continue;
    rows.push_back({text_of(t->FIELDGET(Usual("FMTSR"))), text_of(t->FIELDGET(Usual("FMTDESC"))),
                    text_of(t->FIELDGET(Usual("FMTFILE"))), text_of(t->FIELDGET(Usual("FMTTYPE")))});
  }
  t->CLOSE();
  for (const Row& r : rows) TRANSFERDESC("", r.description, legacy_document_type(r.series), r.file, r.stationery, true);
}

bool TRANSFERFORMATDESC::START() {
  Ref<TRANSFERFORMATDESC> keep(this);
  transferred_ = 0;
  OFORMAT = rt::ref_cast<formats::FORMAT>(data::create_table(Symbol("FORMAT"), data::unopened()));
  if (!OFORMAT) return true;
  data::OpenAs how;
  how.quiet = true;
  bool missing = false;
  std::string failure;
  if (!data::open_as(*OFORMAT, how, &missing, &failure)) return true;
  const std::string current = multi_principal() ? util::trim(data::current_principal()) : std::string();
  if (multi_principal()) {
    std::vector<std::string> principals;
    data::OpenAs ro;
    ro.access = data::Access::ReadOnly;
    ro.optional = true;
    ro.quiet = true;
    data::OpenedTable<data::DBFSERVER> pc(data::create_table(Symbol("PCOMPANY"), data::unopened()), ro);
    if (pc)
      for (pc->GOTOP(); !pc->EOF_(); pc->SKIP())
        if (!pc->DELETED()) principals.push_back(util::trim(text_of(pc->FIELDGET(Usual("PCCODE")))));
    for (const std::string& code : principals) {
      const std::string table = util::DEFAULTDIR(code + "FmtDesc.Dbf");
      if (file_exists(table)) {
        transfer_description_table(table);
      } else {
        // Each principal's invoice files under its own prefix.
        for (const LegacyParameterFile& f : legacy_parameter_files(code, true, false))
          TRANSFERDESC(f.file, "", f.type);
      }
    }
  } else {
    const std::string table = util::DEFAULTDIR("FmtDesc.Dbf");
    if (file_exists(table)) {
      transfer_description_table(table);
    } else {
      for (const LegacyParameterFile& f : legacy_parameter_files("", true, false)) TRANSFERDESC(f.file, "", f.type);
    }
  }
  for (const LegacyParameterFile& f : legacy_parameter_files(current, false, true)) TRANSFERDESC(f.file, "", f.type);
  OFORMAT->CLOSE();
  OFORMAT = {};
  return true;
}

const rt::ClassInfo& TRANSFERFORMATDESC::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> TRANSFERFORMATDESC& { return static_cast<TRANSFERFORMATDESC&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("TRANSFERFORMATDESC")
          .factory([] { return Ref<rt::Object>(rt::make_ref<TRANSFERFORMATDESC>()); })
          .method("START", [self](rt::Object& o, Args) { return Usual(self(o).START()); })
          .method("TRANSFERDESC", [self](rt::Object& o, Args a) {
            self(o).TRANSFERDESC(text_of(rt::arg(a, 0)), text_of(rt::arg(a, 1)), text_of(rt::arg(a, 2)),
                                 text_of(rt::arg(a, 3)), text_of(rt::arg(a, 4)),
                                 rt::arg(a, 5).is_logic() && rt::arg(a, 5).as_logic());
            return Usual();
          });
  return c;
}

void register_format_transfer() { rt::register_class(TRANSFERFORMATDESC::klass()); }

}  // namespace quim::report::fmtdoc
