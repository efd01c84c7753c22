#include "app/cnfstart.h"

#include <exception>
#include <span>

#include "app/appid.h"
#include "app/cnfsetup.h"
#include "app/curcompany.h"
#include "app/curpcompany.h"
#include "app/globalconst.h"
#include "data/dbfserver.h"
#include "data/opened_table.h"
#include "platform/runtime/codeblock.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "settings/vxconst.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/strings.h"

namespace quim::app {

namespace {

using rt::Date;
using rt::Symbol;
using rt::Usual;

std::string text_at(const rt::Array& a, std::size_t i) {
  if (i == 0 || i > a.size() || !a[i].is_string()) return {};
  return a[i].str();
}

Date date_of(GLOBALCONSTCLASS& g, const char* field) {
  const Usual v = g.get(Symbol(field));
  return v.is_date() ? v.as_date() : Date();
}

// The heading of a C&F run, built from the values at the time it is shown.
std::string cnf_heading(std::string title) {
  GLOBALCONSTCLASS* g = global_constants();
  const Date cur = g ? date_of(*g, "CURRENTDATE") : Date();
  const Date sdate = g ? date_of(*g, "SDATE") : Date();
  const std::string loc = settings::has_vxconst() ? settings::vxconst().CNFLOC : std::string();
  return util::trim(kMakerName) + "  " + cnf::heading_middle(current_principal().ALIAS, title, loc) +
         "  DATE : " + cur.dtoc() + " * " + util::SESSION(sdate);
}

// The station last reported as no depot's, so that the second and third
// run of the start-up for the same opening do not say it again.
std::string& reported_station() {
  static std::string s;
  return s;
}

}  // namespace

void forget_reported_station() { reported_station().clear(); }

std::optional<Date> last_sales_invoice_date(const std::string& path) {
  data::InitArgs args;
  args.file = Usual(path);
  args.shared = Usual(true);
  args.read_only = Usual(true);
  try {
    rt::Ref<data::DBFSERVER> made = data::create_table(Symbol("SIHDR"), data::unopened(args));
    if (!made) {
      made = rt::make_ref<data::DBFSERVER>();
      made->INIT(data::unopened(args));
    }
    std::optional<Date> last;
    {
      data::OpenedTable<data::DBFSERVER> s(made, {.access = data::Access::ReadOnly});
      if (s && s->SETORDER(Usual("SI_DT"))) {
        last = Date();
        if (s->GOBOTTOM() && !s->EOF_()) {
          const Usual v = s->FIELDGET(Usual(Symbol("SIDATE")));
          if (v.is_date()) last = v.as_date();
        }
      }
    }
    if (!last) util::error_box("The sales invoices " + path + " cannot be read by invoice date.");
    return last;
  } catch (const std::exception& e) {
    util::error_box("The sales invoices " + path + " cannot be read:\n" + e.what());
    return std::nullopt;
  }
}

bool assign_cnf_address() {
  if (!settings::has_vxconst()) return false;
  settings::VXCONSTCLASS& vx = settings::vxconst();
  cnf::load_depot_table(vx);
  const auto setup = cnf::setup_in_force(vx);
  if (!setup) return false;  // no table: nothing to take the identity from
  CURCOMPANYCLASS& company = current_company();
  const auto row = cnf::identity_row(vx, vx.CNFHOFLAG, company.STATION);
  if (!row) {
    if (reported_station() == company.STATION) return false;
    reported_station() = company.STATION;
    util::error_box("The station \"" + util::trim(company.STATION) +
                    "\" is not one of the principal's depots.\nThe company keeps its own name and address.");
    return false;
  }
  const std::size_t r = *row + 1;
  company.ADDRESS = text_at(vx.CNFLOCADDARRAY, r);
  vx.CNFLOC = text_at(vx.CNFLOCARRAY, r);
  const std::string godown = text_at(vx.CNFDEPOADDRARRAY, r);
  std::string* lines[] = {&vx.DEPOADDR1, &vx.DEPOADDR2, &vx.DEPOADDR3, &vx.DEPOADDR4};
  for (std::size_t i = 0; i < 4; ++i) *lines[i] = godown.size() > i * 30 ? godown.substr(i * 30, 30) : std::string();
  CURPCOMPANYCLASS& principal = current_principal();
  principal.ALIAS = text_at(vx.CNFPREFIXARRAY, r);

  const cnf::SetupTexts& t = cnf::texts(*setup);
  principal.NAME = t.firm_name;
  vx.CNFHOABBRIV = t.short_name;
  if (GLOBALCONSTCLASS* g = global_constants()) {
    std::string title = t.heading_title;
    g->APPID().CBHEADING =
        Usual(rt::make_block([title](std::span<const Usual>) { return Usual(cnf_heading(title)); }));
  }

  const std::string agent = util::trim(text_at(vx.CNFNAMEARRAY, r));
  if (vx.CNFHOFLAG || agent.empty()) {
    company.NAME = principal.NAME;
    company.REMARKS.clear();
  } else {
    company.NAME = agent;
    company.REMARKS = "C&A For " + util::trim(principal.NAME);
  }
  return true;
}

void define_cnf_constants() {
  if (!settings::has_vxconst()) return;
  settings::VXCONSTCLASS& vx = settings::vxconst();
  GLOBALCONSTCLASS* g = global_constants();
  if (auto setup = cnf::setup_in_force(vx); setup && g && settings::has_sysconst())
    cnf::impose_settings(*setup, settings::sysconst(), vx, *g);

  if (g) {
    cnf::PeriodInput in;
    in.lock_date = date_of(*g, "LOCKDATE");
    in.end_fy = date_of(*g, "ENDFY");
    in.start_date = date_of(*g, "SDATE");
    in.current_date = date_of(*g, "CURRENTDATE");
    in.idate = date_of(*g, "IDATE");
    in.head_office = vx.CNFHOFLAG;
    const bool lock_reaches_end = !in.lock_date.empty() && in.lock_date >= in.end_fy;
    if (!lock_reaches_end && !in.head_office && in.lock_date.empty()) {
      const std::string dbf = vx.DEFAULTDIRFILENAME("SIHDR.DBF");
      const std::string cdx = dbf.substr(0, dbf.size() - 4) + ".CDX";
      if (!util::ISDIREXIST(dbf)) {
        in.invoices = cnf::InvoiceFile::Missing;
      } else if (!util::ISDIREXIST(cdx)) {
        in.invoices = cnf::InvoiceFile::WithoutIndex;
      } else {
        // An unreadable table leaves the start where it was, as a missing index does.
        const auto last = last_sales_invoice_date(dbf);
        in.invoices = last ? cnf::InvoiceFile::Present : cnf::InvoiceFile::WithoutIndex;
        if (last) in.last_invoice = *last;
      }
    }
    const cnf::Period p = cnf::working_period(in);
    if (p.changed) {
      g->date("IDATE", p.idate);
      if (p.month) {
        g->date("LDATE", p.last_date);
        g->date("ENDFY", p.end_fy);
        g->date("STARTFY", p.start_fy);
      }
    }
    g->set(Symbol("EVORANFLAG"), Usual(false));
  }
  assign_cnf_address();
}

}  // namespace quim::app
