#include "maintenance/batchrates/schemes.h"

#include <map>

#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "data/dbfserver.h"
#include "data/fieldspecs.h"
#include "data/inventory/stock/stockrules.h"
#include "data/opened_table.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "ui/dialogs/paramwindow.h"
#include "util/paths.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::maintenance::batchrates {

using accounting::open_in;
using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::text_at;
using reposting::RepairLog;
using reposting::RunProgress;
using rt::Symbol;
using rt::Usual;

std::string scheme_of_line(double quantity_in, double free) {
  return data::inventory::GETSCHEMESTRING(quantity_in - util::DECPART(free), free, 0, "%");
}

bool zero_scheme(std::string_view text) {
  const std::string t = util::trim(text);
  return t == "00" || t == "0+0" || t == "00+00";
}

std::vector<std::string> scheme_folders(bool earlier) {
  std::vector<std::string> out;
  if (earlier && settings::has_sysconst()) {
    const auto& sc = settings::sysconst();
    for (const std::string& number :
         {sc.FIVLASTYEARCOIS, sc.FOULASTYEARCOIS, sc.THILASTYEARCOIS, sc.SECLASTYEARCOIS, sc.LASTYEARCOIS}) {
      if (util::trim(number).empty()) continue;
      Usual folder, start, end;
      util::SETCOMPANY(Usual(util::trim(number)), folder, start, end);
      const std::string named = folder.is_string() ? util::trim(folder.as_string()) : std::string();
      if (named.empty()) continue;
      const bool rooted = named.front() == '\\' || named.front() == '/' || named.find(':') != std::string::npos;
      out.push_back(rooted ? named : util::program_dir() + "\\" + named);
    }
  }
  out.push_back({});  // the current company
  return out;
}

SchemeResult update_batch_schemes(const std::vector<std::string>& folders, RepairLog& log, RunProgress* progress) {
  SchemeResult out;
  const int w = settings::has_sysconst() ? settings::sysconst().BHNOWIDTH : 10;
  // The scheme each batch ends with: its latest line with free goods, the
  // most recent year that has one winning.
  std::map<std::string, std::pair<rt::Date, std::string>> latest;
  for (const std::string& folder : folders) {
    data::InitArgs a;
    if (!folder.empty()) a.folder = Usual(folder);
    data::OpenedTable<data::DBFSERVER> stock(data::create_table(Symbol("STOCK"), data::unopened(a)),
                                             open_in("ST_NO", data::Access::ReadOnly, !folder.empty()));
    if (!stock) {
      if (folder.empty()) {
        out.stopped = "The stock lines could not be opened. " + stock.failure();
        log.refused("", out.stopped);
        return out;
      }
      log.note("the stock lines of " + folder + " could not be read; that year is left out");
      continue;
    }
    std::map<std::string, std::pair<rt::Date, std::string>> year;
    for (stock->GOTOP(); !stock->EOF_(); stock->SKIP(1)) {
      if (stock->DELETED()) continue;
      const std::string sr = text_at(*stock, "STSR");
      const double free = number_at(*stock, "STFREEQTY");
      if ((sr != "P" && sr != "p") || !(free > 0)) continue;
      const std::string key =
          text_at(*stock, "STPDCODE") + util::pad_left(util::trim(text_at(*stock, "STBHNO")), std::size_t(w));
      const rt::Date d = date_at(*stock, "STDATE");
      auto& slot = year[key];
      if (slot.second.empty() || !(d < slot.first))
        slot = {d, scheme_of_line(number_at(*stock, "STQTYIN"), free)};
    }
    for (auto& [k, v] : year) latest[k] = v;
  }

  Table batch(unopened_table("BATCH"), open_in("BH_PB"));
  if (!batch) {
    out.stopped = "The batches could not be opened. " + batch.failure();
    log.refused("", out.stopped);
    return out;
  }
  data::DBFSERVER& bh = *batch;
  long done = 0;
  for (bh.GOTOP(); !bh.EOF_(); bh.SKIP(1)) {
    if (bh.DELETED()) continue;
    if (stop_asked(progress, log)) {
      out.quitted = true;
      break;
    }
    const std::string code = text_at(bh, "BHPDCODE");
    const std::string name = batch_name(code, text_at(bh, "BHNO"));
    const std::string key = code + util::pad_left(util::trim(text_at(bh, "BHNO")), std::size_t(w));
    const std::string was = text_at(bh, "BHPART");
    std::string now = zero_scheme(was) ? std::string() : util::rtrim(was);
    if (auto f = latest.find(key); f != latest.end()) now = f->second.second;
    if (util::rtrim(was) == now) continue;
    if (progress) progress->document(util::trim(code), ++done);
    reposting::show_status("Generating BhPart For Product: " + code + " Batch:" + text_at(bh, "BHNO"));
    const bool went_on = guarded(out, log, name, [&] {
      if (const std::string why = write_batch(bh, [&] { bh.FIELDPUT(Usual("BHPART"), Usual(now)); }); !why.empty()) {
        ++out.skipped;
        log.skipped(name, why);
        return;
      }
      (now.empty() ? out.blanked : out.written)++;
      log.changed(name, now.empty() ? "scheme blanked" : "scheme " + now);
    });
    if (!went_on) break;
  }
  reposting::show_status("");
  return out;
}

// ---------------------------------------------------------------- the task

bool UPDATEBATCHPART::SHOW(const Usual& owner) {
  ui::PARAMETERWINDOW& w = begin_window(owner);
  const rt::Array items{Usual(rt::Array{Usual("Current Year"), Usual("C")}),
                        Usual(rt::Array{Usual("Last Years"), Usual("L")})};
  w.ADDPARAM(1L, 2L, "Update Purchase Scheme in Batch From ", 32L, Symbol("VALUEBY"), 20L, Usual("C"),
             Usual(rt::Ref<rt::Object>(rt::make_ref<data::CHARACTER1>())), Symbol("TBCOMBOBOX"), Usual(items), {}, {}, {},
             Usual("Report PARAMETERS, Valuation OF Stock"));
  return show_window("Update Scheme");
}

bool UPDATEBATCHPART::UPDATEPARAM() {
  if (ui::PARAMETERWINDOW* w = window(); w && !w->destroyed()) {
    const Usual v = w->GETPARAMVALUE(Symbol("VALUEBY"));
    VALUEBY = v.is_string() && !util::trim(v.str()).empty() ? util::trim(v.str()).substr(0, 1) : "C";
  }
  RepairLog log("Batch Purchase Scheme Update");
  log.note(VALUEBY == "C" ? "current year only" : "earlier years too");
  RunProgress progress(true, owner_window(), "Update Scheme");
  result_ = update_batch_schemes(scheme_folders(VALUEBY != "C"), log, &progress);
  return finish_run(progress, log, "UPDATEBATCHPART", result_, "Information", "Completed");
}

const rt::ClassInfo& UPDATEBATCHPART::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> UPDATEBATCHPART& { return static_cast<UPDATEBATCHPART&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("UPDATEBATCHPART")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<UPDATEBATCHPART>()); })
          .method("SHOW", [self](rt::Object& o, Args a) { return Usual(self(o).SHOW(rt::arg(a, 0))); })
          .method("UPDATEPARAM", [self](rt::Object& o, Args) { return Usual(self(o).UPDATEPARAM()); });
  return c;
}

void register_batch_scheme_update() { rt::register_class(UPDATEBATCHPART::klass()); }

}  // namespace quim::maintenance::batchrates
