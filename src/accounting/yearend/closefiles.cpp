#include "accounting/yearend/closefiles.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>

#include "accounting/yearend/transfer.h"
#include "data/dbfcreate.h"
#include "data/dbfserver.h"
#include "data/opened_table.h"
#include "platform/os/file_io.h"
#include "platform/os/files.h"
#include "platform/runtime/object.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "settings/vxconst.h"
#include "util/messages.h"
#include "util/savedparams.h"
#include "util/strings.h"

namespace quim::accounting::yearend {

using rt::Symbol;
using rt::Usual;

namespace {

FileEntry entry(std::string name, int mode, std::string table = {}) {
  FileEntry e;
  e.name = std::move(name);
  e.mode = mode;
  e.table = table.empty() ? util::trim(e.name) : std::move(table);
  if (const auto dot = e.table.find('.'); dot != std::string::npos) e.table.resize(dot);
  return e;
}

std::string upper(std::string s) { return rt::upper_ascii(s); }

// The file of that name in a folder, found without regard to letter case;
// the name as given when there is none.
std::string in_folder(const std::string& folder, const std::string& name) {
  if (auto found = os::find_file_ci(folder, name)) return *found;
  return folder + "/" + name;
}

bool exists_in(const std::string& folder, const std::string& name) {
  return os::find_file_ci(folder, name).has_value();
}

// The memo (or index) file beside a table file, when the table has one.
std::optional<std::string> memo_of(const std::string& table_path, const char* ext) {
  const auto slash = table_path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : table_path.substr(0, slash);
  std::string name = slash == std::string::npos ? table_path : table_path.substr(slash + 1);
  const auto dot = name.rfind('.');
  if (dot == std::string::npos || upper(name.substr(dot)) != ".DBF") return std::nullopt;
  return os::find_file_ci(folder, name.substr(0, dot) + ext);
}

std::string beside(const std::string& to, const char* ext) {
  const auto dot = to.rfind('.');
  return (dot == std::string::npos ? to : to.substr(0, dot)) + ext;
}

bool known_table(const std::string& klass) {
  const rt::ClassInfo* c = rt::find_class(Symbol(klass));
  return c && c->is_a(Symbol("DBSERVER"));
}

}  // namespace

std::string list_file_name(const std::string& name) {
  std::string n = util::trim(name);
  if (n.find('.') == std::string::npos) n += ".DBF";
  return n;
}

long long file_size(const std::string& path) {
  os::io::FileLayer& l = os::io::layer();
  const int fd = l.open(path, O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return -1;
  std::uint64_t n = 0;
  const int err = l.size(fd, n);
  l.close(fd);
  return err ? -1 : static_cast<long long>(n);
}

StepResult copy_whole_file(const std::string& from, const std::string& to, const std::string& step,
                           bool with_index) {
  auto copy_one = [&](const std::string& src, const std::string& dst) -> StepResult {
    const std::optional<std::string> bytes = os::read_file(src);
    if (!bytes) return StepResult::failed(step, src, "the file could not be read");
    if (const int err = os::write_file_atomic(dst, *bytes))
      return StepResult::failed(step, dst, "the copy could not be written: " + os::error_text(err));
    const long long source = file_size(src), target = file_size(dst);
    if (source < 0) return StepResult::failed(step, src, "the file is no longer there");
    if (target != source || target != static_cast<long long>(bytes->size()))
      return StepResult::failed(step, dst, "the copy is not as long as the file it was made from");
    return StepResult::success();
  };
  const std::optional<std::string> memo = memo_of(from, ".FPT");
  const std::optional<std::string> index = with_index ? memo_of(from, ".CDX") : std::nullopt;
  if (StepResult r = copy_one(from, to); !r) return r;
  if (memo)
    if (StepResult r = copy_one(*memo, beside(to, ".FPT")); !r) return r;
  // The index is only a head start: the new company's indexes are made
  // afresh once its tables are complete.
  if (index)
    if (StepResult r = copy_one(*index, beside(to, ".CDX")); !r) return r;
  return StepResult::success();
}

// ---------------------------------------------------------------- the lists

FileList GETMASTERFILES() {
  static const std::pair<const char*, int> kMaster[] = {
      {"PCOMPANY", 1}, {"CUSTOMER", 1}, {"SUPPLIER", 1}, {"LOCALITY", 1}, {"SPMAS", 1},    {"STATION", 1},
      {"AREA", 1},     {"REGION", 1},   {"PURMAS", 1},   {"SHORTSTK", 2}, {"REPOHDR", 1},  {"REPODTL", 1},
      {"WVCONST", 1},  {"STDPART", 1},  {"BANKMAS", 1},  {"TRANMAS", 1},  {"ACCOUNT", 1},  {"SCHEDULE", 1},
      {"VNTYPE", 1},   {"BKTYPE", 1},   {"BKDETAIL", 1}, {"BANKLET", 2},  {"RCHDR", 2},    {"RCDTL1", 2},
      {"RCDTL2", 2},   {"VATSUM", 2},   {"GRLEDGER", 2}, {"LINK", 2},     {"VHEADER", 2},  {"IHEADER", 2},
      {"IDETAIL", 2},  {"BLEDGER", 2},  {"GLPART", 2},   {"PDCHDR", 2},   {"PDCDTL", 2},   {"ACADDRES", 1},
      {"REPMAST", 1},  {"REPDTL", 1},   {"REPFILES", 1}, {"REPPARAM", 1}, {"REPNOTE", 1},  {"QRYMAST", 1},
      {"QRYDTL", 1},   {"QRYFILES", 1}, {"QRYPARAM", 1}, {"QRYNOTE", 1},  {"VERINFO", 1},  {"TRNLOG", 2},
      {"GLHDR", 2},    {"GLDTL", 2},    {"VATHDR", 2},   {"VATDTL", 2},   {"FBTMAST", 1},  {"FBTAC", 1},
      {"FORMHDR", 1},  {"FORMDTL", 2},  {"TCSINFO", 1},  {"CASHREG", 1},  {"CASHDTL", 1},  {"CLDTL", 1},
      {"VATPAY", 2},   {"ITCDTL", 2},   {"DLYEXHDR", 2}, {"DLYEXDTL", 2}, {"LOCATION", 1}, {"MAILSCH", 1},
      {"QUIMMAIL", 1}, {"QUIMSMS", 1},  {"MAILLINK", 1}, {"C_FDDTL", 1},  {"INV_DTL", 1},  {"REMIND", 1},
      {"SERIES", 1},   {"IMCSVHDR", 1}, {"IMCSVDTL", 1}, {"QUIMREP", 1},  {"LOCKDTL", 1}};
  FileList list;
  for (const auto& [name, mode] : kMaster) list.push_back(entry(name, mode));
  return list;
}

FileList GETDATAFILES(const ClosingContext& ctx) {
  const std::string& p = ctx.PCOMP;
  FileList list;
  auto add = [&](std::initializer_list<std::pair<const char*, int>> rows, bool prefixed) {
    for (const auto& [name, mode] : rows)
      list.push_back(entry((prefixed ? p : std::string()) + name, mode, name));
  };
  // Names with the principal prefix are marked by a leading '+'.
  auto add_mixed = [&](std::initializer_list<std::pair<const char*, int>> rows) {
    for (const auto& [name, mode] : rows) {
      if (name[0] == '+')
        list.push_back(entry(p + (name + 1), mode, name + 1));
      else
        list.push_back(entry(name, mode));
    }
  };
  add_mixed({{"+WVCONST", 1},
             {"+PRODUCT", 1},
             {"+PRODDTL", 1},
             {"FORMAT", 1},
             {"+ATTRIBS", 1},
             {"+ATLIST", 1},
             {"+GENMAST", 1},
             {"+STPART", 1},
             {"+FREE", 2},
             {"+GROUP", 1},
             {"+MSGROUP", 1},
             {"+BATCH", 1},
             {"+EXBATCH", 1},
             {"+TAXTYPE", 1},
             {"+DISCMAS", 1},
             {"+DISCSUP", 1},
             {"+SCHMAS", 1}});
  const std::string menu = util::trim(ctx.settings.MENUITEMS);
  if (!menu.empty() && std::string_view("B/D").find(menu) != std::string_view::npos)
    add({{"MSR", 1}, {"DM", 1}, {"MS", 1}, {"MP", 1}}, true);
  add_mixed({{"+SIHDR", 0},   {"+SI2HDR", 0},  {"+CMHDR", 0},   {"+TOHDR", 0},   {"+PIHDR", 0},
             {"+TIHDR", 0},   {"+VINVHDR", 2}, {"+STOCK", 0},   {"+PORDER", 1},  {"+TGOOD", 2},
             {"+POSTDUE", 2}, {"+NOTE", 2},    {"+SVHDR", 2},   {"+SVDTL1", 2},  {"+SVDTL2", 2},
             {"+ADJHDR", 0},  {"+CRDRHDR", 0}, {"+CRDRDTL", 0}, {"+CR2HDR", 0},  {"+CR2DTL", 0},
             {"+FRFMHDR", 0}, {"+FRFMDTL", 0}, {"+CHLNHDR", 0}, {"+CHLNDTL", 0}, {"+PKHDR", 0},
             {"+PACKING", 0}, {"+USER", 1},    {"+URMENU", 1},  {"+URFILE", 1},  {"+PDLINK", 1},
             {"DOCEXPO", 2},  {"+ITEMRT", 1},  {"GLHDR", 2},    {"GLDTL", 2},    {"VATHDR", 2},
             {"VATDTL", 2},   {"TDSDTL", 2},   {"TFRMHDR", 2},  {"INTCRDR", 1}});
  // The sales detail's name is cut to eight characters, prefix included.
  list.push_back(entry((p + "SSALEDTL").substr(0, 8), 2, "SSALEDTL"));
  if (ctx.settings.CNFFLAG) add({{"PRODMAS", 1}, {"LOG", 2}}, true);
  add_mixed({{"+CURATES", 1},  {"+HISTORY", 1},  {"+CSVMSG", 2},  {"CHQISSUE", 1}, {"+SPOSDTL", 2},
             {"+STTFHDR", 2},  {"+STTFDTL", 2},  {"+STKLOC", 1},  {"+STHIST", 2},  {"+CATMST", 1},
             {"GLLINK", 2},    {"SMTHDR", 2},    {"SMTDTL", 2},   {"DXIHDR", 2},   {"DXIDTL", 2},
             {"VXPARAM", 1},   {"+MSGINFO", 1},  {"DEPHDR", 2},   {"DEPDTL", 2},   {"CMEXPORT", 2},
             {"SIEXPORT", 2},  {"S2EXPORT", 2},  {"TOEXPORT", 2}, {"STEXPORT", 2}, {"CHEXPORT", 2},
             {"CDEXPORT", 2},  {"PDEXPORT", 2},  {"BHEXPORT", 2}, {"EXBHEXPO", 2}, {"CUEXPORT", 2},
             {"CH2EXPORT", 2}, {"CD2EXPORT", 2}, {"PEXPORT", 2},  {"TIEXPORT", 2}, {"SUEXPORT", 2}});
  return list;
}

FileList GETOTHERFILES(const ClosingContext& ctx, bool first, const OtherFileSources& sources) {
  FileList list;
  for (const std::string& f : sources.print_formats)
    if (!util::trim(f).empty()) list.push_back(entry(util::trim(f), 3));
  static const char* kKeys[] = {"WCINVPRN.REP", "WSINVPRN.REP", "WAINVPRN.REP", "WOINVPRN.REP",
                                "WPKPRN.REP",   "WOFFPRN.REP",  "WHFFPRN.REP",  "WPPIPRN.REP",
                                "WIPIPRN.REP",  "WOCNPRN.REP",  "WMCNPRN.REP",  "WTCNPRN.REP"};
  if (sources.saved_value) {
    for (const std::string& user : sources.users) {
      for (const char* key : kKeys) {
        const std::string v = util::trim(sources.saved_value(user, ctx.PCOMP + key));
        if (!v.empty()) list.push_back(entry(v, 3));
      }
    }
  }
  if (!first) return list;
  for (const char* f : {"COVHDR.DBF", "COVDTL.DBF", "COVFTR.DBF", "BANKHDR.DBF", "BANKDTL.DBF", "BANKFTR.DBF",
                        "WPRNTYPE.DBF"})
    list.push_back(entry(f, 3));
  std::vector<std::string> reps;
  for (const os::DirEntry& e : os::list_directory(ctx.OLDDIR))
    if (!e.is_dir && os::wildcard_match("*.REP", e.name, true)) reps.push_back(e.name);
  std::sort(reps.begin(), reps.end());
  for (const std::string& r : reps) list.push_back(entry(r, 3));
  for (const auto& [name, mode] : sources.mailing_files) list.push_back(entry(name, mode));
  return list;
}

OtherFileSources program_file_sources(const ClosingContext& ctx) {
  OtherFileSources s;
  if (settings::has_vxconst()) {
    const settings::VXCONSTCLASS& v = settings::vxconst();
    s.print_formats = {v.CINVPLNFMT, v.CINVPPRFMT, v.SINVPLNFMT, v.SINVPPRFMT, v.TINVPLNFMT, v.TINVPPRFMT,
                       v.TOPLNFMT,   v.TOPPRFMT,   v.CNPLNFMT,   v.CNPPRFMT,   v.PKPLNFMT,   v.PKPPRFMT,
                       v.PRPLNFMT,   v.PRPPRFMT,   v.FFORDFMT,   v.FFSCHFMT,   v.PURCFMT,    v.TINFMT,
                       v.CHQPLNFMT,  v.CHQPPRFMT,  v.LOCPLNFMT,  v.LOCPPRFMT};
  }
  // The users of the old company's user table, each read by its own code:
  // the signed-in user is never switched.
  {
    data::InitArgs args;
    args.folder = Usual(ctx.OLDDIR);
    args.principal = Usual(ctx.PCOMP);
    data::OpenedTable<data::DBFSERVER> users(
        data::create_table(Symbol("USER"), data::unopened(args)),
        {.access = data::Access::ReadOnly, .optional = true, .quiet = true});
    if (users) {
      for (users->GOTOP(); !users->EOF_(); users->SKIP()) {
        const Usual code = users->FIELDGET(Usual("URCODE"));
        if (code.is_string() && !util::trim(code.as_string()).empty())
          s.users.push_back(std::string(code.as_string()));
      }
    }
  }
  s.saved_value = [](const std::string& user, const std::string& key) -> std::string {
    const std::optional<rt::Array> values = util::user_params_of(user, key);
    if (!values || values->size() < 1) return {};
    const Usual& v = (*values)[1];
    return v.is_string() ? std::string(v.as_string()) : std::string();
  };
  return s;
}

// ---------------------------------------------------------------- check and report

bool CHECKEXIST(const ClosingContext& ctx, FileList& list) {
  bool ok = true;
  for (FileEntry& e : list) {
    const std::string name = list_file_name(e.name);
    // The record transfer needs its tables; any other table the old company
    // has not made yet is started empty in the new one.
    e.missing = !exists_in(ctx.OLDDIR, name) && e.mode == 0;
    e.present = exists_in(ctx.NEWDIR, name);
    if (e.missing || e.present) ok = false;
  }
  return ok;
}

bool DISPERRORLIST(const FileList& list) {
  std::string missing, present;
  for (const FileEntry& e : list) {
    if (e.missing) missing += e.name + "\n";
    if (e.present) present += e.name + "\n";
  }
  if (!missing.empty()) util::info_box("Some Files Does not exist in Source Directory.", missing);
  if (!present.empty()) util::info_box("Some Files already exist in Target Directory.", present);
  util::info_box("Information", "Please rectify the above problem and repeat the Process.");
  return false;
}

// ---------------------------------------------------------------- copies

namespace {

// A table of the class, made empty with its index in the new folder.
StepResult make_empty_table(ClosingContext& ctx, const std::string& klass, const std::string& name,
                            const std::string& step) {
  data::InitArgs a;
  a.folder = Usual(ctx.NEWDIR);
  a.principal = Usual(ctx.PCOMP);
  rt::Ref<data::DBFSERVER> s = data::create_table(Symbol(klass), data::unopened(a));
  if (!s) return StepResult::failed(step, ctx.new_path(name), "no table class makes this file");
  try {
    data::CREATEIFNOTEXIST(*s);
    if (s->USED()) s->CLOSE();
  } catch (const std::exception& ex) {
    return StepResult::failed(step, ctx.new_path(name), ex.what());
  }
  if (!os::find_file_ci(ctx.NEWDIR, name))
    return StepResult::failed(step, ctx.new_path(name), "the empty table could not be made");
  return StepResult::success();
}

}  // namespace

StepResult TRANSFERFILES(ClosingContext& ctx, const FileList& list) {
  std::vector<std::string> made_empty;
  for (const FileEntry& e : list) {
    if (e.mode < 1 || e.mode > 3) continue;
    ctx.SHOWMSG("Copying File " + util::trim(e.name));
    const std::string name = list_file_name(e.name);
    const std::string step = "Copying File " + name;
    const std::optional<std::string> source = os::find_file_ci(ctx.OLDDIR, name);
    const std::string target = ctx.new_path(upper(name));
    if (!source) {
      if (e.mode == 3 || !known_table(e.table)) continue;
      if (StepResult r = make_empty_table(ctx, e.table, name, step); !r) return r;
      continue;
    }
    if (e.mode == 2) {
      data::InitArgs args;
      args.file = Usual(*source);
      rt::Ref<data::DBFSERVER> server = rt::make_ref<data::DBFSERVER>();
      server->INIT(data::unopened(args));
      data::OpenedTable<data::DBFSERVER> table(server, {.access = data::Access::Exclusive, .quiet = true});
      if (!table)
        return StepResult::failed(
            step, *source, table.failure().empty() ? "the table could not be opened" : table.failure());
      try {
        if (!table->COPYSTRUCTURE(Usual(target)))
          return StepResult::failed(step, target, "the empty table could not be made");
      } catch (const std::exception& ex) {
        return StepResult::failed(step, target, ex.what());
      }
      made_empty.push_back(name);
      continue;
    }
    if (StepResult r = copy_whole_file(*source, target, step, true); !r) return r;
  }
  if (made_empty.empty()) return StepResult::success();
  return index_new_tables(ctx, made_empty);
}

}  // namespace quim::accounting::yearend
