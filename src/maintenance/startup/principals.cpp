#include "maintenance/startup/principals.h"

#include "data/catalog.h"
#include "data/dbfserver.h"
#include "data/filesystem.h"
#include "data/inventory/masters/pcompany.h"
#include "data/opened_table.h"
#include "data/settings_store.h"
#include "settings/constants.h"
#include "ui/dialogs/param_boxes.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::maintenance::startup {

using rt::Symbol;
using rt::Usual;

namespace {

std::string principal_of(const std::string& code) {
  const std::string c = util::trim(code);
  return c.empty() || c == "1" ? std::string("1") : c;
}

bool multi() { return settings::has_sysconst() && settings::sysconst().MULTIPCOMP; }

void send_if(gui::Window& shell, const char* name, std::vector<Usual> args = {}) {
  if (!shell.destroyed() && shell.has_method(Symbol(name))) shell.send(Symbol(name), args);
}

std::string entry_text(const rt::Array& entry, std::size_t n) {
  return entry.size() >= n ? util::trim(rt::text_or_empty(entry[n])) : std::string();
}

}  // namespace

PrincipalSwitch::PrincipalSwitch(bool reload) : reload_(reload) {
  if (settings::has_vxconst()) saved_ = settings::vxconst().PCOMP;
}

PrincipalSwitch::~PrincipalSwitch() {
  try {
    make_current(saved_);
  } catch (const std::exception& e) {
    // The principal is back in PCOMP in any case; only its settings could
    // not be read again.
    util::error_box(std::string("The settings of principal ") + saved_ + " could not be read again: " + e.what());
  }
}

void PrincipalSwitch::to(const std::string& code) { make_current(code); }

void PrincipalSwitch::make_current(const std::string& code) {
  if (!settings::has_vxconst()) return;
  settings::VXCONSTCLASS& vx = settings::vxconst();
  vx.PCOMP = reload_ ? principal_of(code) : code;
  if (!reload_) return;
  vx.INITFILENAME(Usual(vx.PCOMP));
  data::RESVXCONST();
}

std::vector<std::string> all_principal_codes() {
  if (!multi()) return {"1"};
  std::vector<std::string> codes;
  data::OpenedTable<data::inventory::PCOMPANY> list({.order = Usual("PC_CD"), .optional = true, .quiet = true});
  if (!list) return codes;
  for (list->GOTOP(); !list->EOF_(); list->SKIP()) {
    const std::string code = rt::text_or_empty(list->FIELDGET(Usual("PCCODE")));
    codes.push_back(util::trim(code).empty() ? code : util::trim(code));
  }
  return codes;
}

std::vector<OfferedFile> files_of_all_principals(const std::vector<std::string>& codes) {
  std::vector<OfferedFile> files;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    data::TBFILESYSTEM catalogue(Usual(), Usual(codes[i]));
    for (const Usual& e : catalogue.AFILELIST.items()) {
      if (!e.is_array()) continue;
      const rt::Array& entry = e.as_array();
      OfferedFile f{entry_text(entry, 1), entry_text(entry, 2)};
      if (i > 0 && f.code != util::trim(codes[i])) continue;
      // A table this program has no class for can be neither checked,
      // repaired nor indexed.
      if (!data::create_table(Symbol(f.table), data::unopened())) continue;
      files.push_back(std::move(f));
    }
  }
  return files;
}

bool ALLPCFILESYSTEMCREATE(gui::Window& shell, std::string_view mode, bool preselect, bool ask) {
  const std::vector<std::string> codes = all_principal_codes();
  if (codes.empty()) return true;
  const std::vector<OfferedFile> offered = files_of_all_principals(codes);
  std::vector<bool> picked(offered.size(), preselect);
  if (ask) {
    data::FilePick pick;
    pick.title = std::string("Select Files to ") + (mode == "I" ? "Index" : "Repair");
    for (const OfferedFile& f : offered) pick.rows.push_back(f.row());
    pick.preselected = preselect;
    if (auto& chooser = data::file_system_services().pick_files) {
      std::optional<std::vector<bool>> marks = chooser(pick);
      if (!marks) return false;
      picked = *marks;
      picked.resize(offered.size(), false);
    }
  }
  // The files picked, per principal of the list.
  std::vector<rt::Array> lists(codes.size());
  for (std::size_t i = 0; i < offered.size(); ++i) {
    if (!picked[i]) continue;
    const std::string& code = offered[i].code;
    std::size_t at = codes.size();
    if (code.empty() || code == "1") {
      at = 0;
    } else {
      for (std::size_t k = 0; k < codes.size(); ++k)
        if (codes[k] == code) at = k;
    }
    if (at < codes.size()) lists[at].add(data::catalogue_entry(offered[i].table, code));
  }
  PrincipalSwitch principal(true);
  for (std::size_t k = 0; k < codes.size(); ++k) {
    if (lists[k].empty() || shell.destroyed()) continue;
    principal.to(codes[k]);
    data::TBFILESYSTEM catalogue{Usual(lists[k]), Usual(codes[k])};
    catalogue.SHOW(Usual(std::string(mode)), Usual(true), Usual(false));
  }
  return true;
}

bool ALLPCCHECKDBFFORVARIFY(gui::Window& shell) {
  if (multi() && ui::boxes::yes_no(&shell, "Structure Verify", "Structure Verify for All Principles"))
  {
    ALLPCFILESYSTEMCREATE(shell, "V", true, false);
    return true;
  }
  send_if(shell, "CHECKDBFFORVARIFY");
  return true;
}

bool ALLPCCHECKDBFFORREPAIR(gui::Window& shell) {
  if (multi() && ui::boxes::yes_no(&shell, "File Repair", "File Repair for All Principles"))
  {
    ALLPCFILESYSTEMCREATE(shell, "R", false, true);
    return true;
  }
  send_if(shell, "CHECKDBFFORREPAIR");
  return true;
}

bool ALLPCCREATENTX(gui::Window& shell, bool preselect, bool ask) {
  if (ask && multi() && ui::boxes::yes_no(&shell, "Indexing", "Indexing for All Principles"))
  {
    ALLPCFILESYSTEMCREATE(shell, "I", preselect, ask);
    return true;
  }
  send_if(shell, "CREATENTX", {Usual(preselect), Usual(ask)});
  return true;
}

bool STRUCTUREVERIFYFORALLPRINCIPLES(gui::Window& shell) {
  PrincipalSwitch principal(false);
  // With one principal its files carry no prefix; the current code stays.
  std::vector<std::string> codes = multi() ? all_principal_codes() : std::vector<std::string>{principal.saved()};
  for (const std::string& code : codes) {
    principal.to(code);
    send_if(shell, "CHECKDBFFORVARIFY");
  }
  for (const std::string& code : codes) {
    principal.to(code);
    send_if(shell, "CREATENTX", {Usual(true), Usual(false)});
  }
  return true;
}

}  // namespace quim::maintenance::startup
