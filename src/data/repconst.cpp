#include "data/repconst.h"

#include <optional>
#include <string>
#include <vector>

#include "data/settings_store.h"
#include "platform/os/files.h"
#include "settings/constants.h"
#include "settings/params.h"
#include "settings/repparams.h"
#include "util/paths.h"
#include "util/savedparams.h"

namespace quim::data {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

bool file_exists(std::string_view name) { return os::exists_ci(util::data_path(name)); }

void log_line(std::string_view text) {
  if (auto& log = server_services().error_log) log(text);
}

}  // namespace

bool RESVXREPCONST() {
  const std::string code = settings::current_principal_code();
  if (file_exists(settings::kParamTableFile)) {
    OpenParams t;
    if (t.used()) settings::load_report_params(t.table(), code);
  } else {
    // Nothing stored: the starting values.
    settings::sysconst().INITREPCONST();
    for (const settings::RepDef& d : settings::report_params()) {
      if (d.type != 'L') continue;
      settings::sysconst().set(Symbol(d.field), Usual(d.flag_default));
      settings::globalconst().set(Symbol(d.field), Usual(d.flag_default));
    }
  }
  std::vector<Usual> symbols;
  for (std::string_view f : settings::report_user_fields()) symbols.emplace_back(Symbol(f));
  util::RESTPARAMSOFCLASSUSER(settings::sysconst(), settings::report_user_key(), symbols);
  SAVEVXREPCONST();
  return true;
}

bool UPDATEREPPARAMETERS(Array& rows, bool update) {
  settings::VXCONSTCLASS& vx = settings::vxconst();
  if (!file_exists(settings::kParamTableFile)) {
    Array none;
    UPDATESYSPARAMETERS(none);
    if (!file_exists(settings::kParamTableFile)) return false;
  }
  if (rows.empty()) {
    settings::ADDREPPARAMETERS();
    const Array all = settings::globalconst().get(Symbol("SYSCONSTARRAY")).as_array();
    for (const Usual& r : all.items()) {
      const Array row = r.as_array();
      rows.add(Usual(Array{row[1], row[2], row[3], row[4], row[5], Usual(vx.PCOMP), Usual(vx.CONSTDBF)}));
    }
  }
  OpenParams t;
  if (!t.used()) {
    log_line(std::string("The report constants could not be stored: ") + settings::kParamTableFile +
             " could not be opened");
    return false;
  }
  const std::string older = settings::multi_principal_prefix() + "REPCONS.REP";
  const settings::StoreResult r = settings::store_report_rows(
      t.table(), rows, settings::current_principal_code(), vx.CONSTDBF, file_exists(older), update);
  for (const std::string& name : r.failed)
    log_line("The report constant " + name + " could not be written to " + settings::kParamTableFile);
  return r.ok();
}

void READREPPARAMETERS(Array& rows) {
  std::optional<OpenParams> t;
  if (file_exists(settings::kParamTableFile)) t.emplace();
  settings::read_report_rows(t && t->used() ? &t->table() : nullptr, rows, settings::current_principal_code());
}

bool SAVEVXREPCONST() {
  std::vector<Usual> values;
  for (std::string_view f : settings::report_user_fields()) values.push_back(settings::sysconst().get(Symbol(f)));
  return util::SAVEPARAMSUSER(settings::report_user_key(), values);
}

}  // namespace quim::data
