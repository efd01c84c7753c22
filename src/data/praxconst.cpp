#include "data/praxconst.h"

#include <exception>
#include <optional>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "data/settings_store.h"
#include "platform/os/file_io.h"
#include "platform/os/files.h"
#include "platform/runtime/memvar.h"
#include "settings/constants.h"
#include "settings/params.h"
#include "settings/praxparams.h"
#include "settings/sysparams.h"
#include "util/memfile.h"
#include "util/paths.h"

namespace quim::data {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

bool file_exists(std::string_view name) { return os::exists_ci(util::data_path(name)); }

void log_line(std::string_view text) {
  if (auto& log = server_services().error_log) log(text);
}

bool report(const settings::StoreResult& r) {
  for (const std::string& name : r.failed)
    log_line("The accounting constant " + name + " could not be written to " + settings::kParamTableFile);
  return r.ok();
}

// The older file's values into the global constants; false when the file
// could not be read whole.
bool restore_older_file(const std::string& name) {
  rt::memvar::PrivateFrame frame;
  std::vector<Usual> values(86);
  for (int i = 1; i <= 85; ++i) rt::memvar::declare_private(Symbol("MCONST" + std::to_string(i)));
  try {
    util::_MEMRESTORE(util::data_path(name), true);
  } catch (const std::exception& e) {
    log_line("The accounting constants file " + name + " could not be read: " + e.what());
    return false;
  }
  for (int i = 1; i <= 85; ++i) values[static_cast<std::size_t>(i)] = rt::memvar::get(Symbol("MCONST" + std::to_string(i)));
  settings::take_older_prax_values(values);
  return true;
}

}  // namespace

PraxConstServices& prax_const_services() {
  static PraxConstServices s;
  return s;
}

bool GETPRAXPARAM() {
  if (!file_exists(settings::kParamTableFile)) {
    // Nothing stored for this company: every constant has its default.
    settings::globalconst();  // the settings object must exist, as for a load
    for (const settings::PraxDef& d : settings::prax_params())
      if (d.name != "IDATE") settings::globalconst().set(Symbol(d.field), settings::prax_default(d));
    return true;
  }
  OpenParams t(false);
  if (!t.used()) {
    log_line(std::string("The accounting constants could not be loaded: ") + settings::kParamTableFile +
             " could not be opened");
    return false;
  }
  settings::load_prax_params(t.table(), settings::current_principal_code());
  return true;
}

bool UPDATEPRAXPARAMETERS(Array& rows, bool update) {
  if (rows.empty()) {
    settings::ADDPRAXPARAMETERS();
    const Array all = settings::globalconst().get(Symbol("SYSCONSTARRAY")).as_array();
    for (const Usual& r : all.items())
      rows.add(Usual(r.as_array().copy()));
  }
  OpenParams t(true);
  if (!t.used()) {
    log_line(std::string("The accounting constants could not be stored: ") + settings::kParamTableFile +
             " could not be opened");
    return false;
  }
  return report(settings::store_prax_rows(t.table(), rows, update));
}

bool SAVEPRAXPARAM() {
  Array rows = settings::PRAXTABARRAY();
  return UPDATEPRAXPARAMETERS(rows, true);
}

void READPRAXPARAMETERS(Array& rows) {
  std::optional<OpenParams> t;
  if (file_exists(settings::kParamTableFile)) t.emplace(false);
  settings::read_prax_rows(t && t->used() ? &t->table() : nullptr, rows);
}

bool INITVXPRAXVAR() {
  if (!file_exists(settings::kParamTableFile)) return true;
  OpenParams t(false);
  if (!t.used()) return false;
  settings::load_praxvx_copies(t.table(), settings::current_principal_code());
  return true;
}

bool SAVEVXPRAXVAR() {
  Array rows = settings::PRAXVXTABARRAY();
  return UPDATESYSPARAMETERS(rows, true);
}

void RESPRAXCONST(std::string_view older_file) {
  const std::string older(older_file);
  if (file_exists(older) && !file_exists(settings::kParamTableFile)) {
    // The older product's file: its values are stored in the table before
    // it goes, so a failed store leaves it for the next load.
    if (restore_older_file(older) && SAVEPRAXPARAM()) {
      if (const int err = os::io::remove_file(os::resolve_path_ci(util::data_path(older))))
        log_line("The accounting constants file " + older + " could not be removed: " + os::error_text(err));
    }
  } else {
    GETPRAXPARAM();
  }
  INITVXPRAXVAR();
  if (auto& apply = prax_const_services().apply_colours) apply();
}

bool SAVEPRAXCONST(bool save_rows) {
  bool ok = true;
  if (save_rows) ok = SAVEPRAXPARAM();
  return SAVEVXPRAXVAR() && ok;
}

}  // namespace quim::data
