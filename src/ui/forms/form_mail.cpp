// The lists the mail-schedule form fills its choices from: which report or
// transaction is mailed, to which kind of recipient, and which recipients.
// The codes are what a schedule stores and what the mail-queue builder
// compares.
#include <string>

#include "data/opened_table.h"
#include "settings/constants.h"
#include "ui/dialogs/selectwin.h"
#include "ui/forms/form.h"
#include "util/strings.h"

namespace quim::ui {

using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

const settings::SYSCONSTCLASS& sysconst() {
  if (settings::has_sysconst()) return settings::sysconst();
  static const Ref<settings::SYSCONSTCLASS> defaults = rt::make_ref<settings::SYSCONSTCLASS>();
  return *defaults;
}

Usual pair(std::string caption, std::string code) { return Usual(Array{Usual(std::move(caption)), Usual(std::move(code))}); }

struct RecipientKind {
  const char* code;
  const char* table;
  const char* tag;
  const char* name_field;
  const char* code_field;
};

constexpr RecipientKind kRecipientKinds[] = {
    {"CU", "CUSTOMER", "CU_NM", "CUNAME", "CUCODE"},
    {"SU", "SUPPLIER", "SU_NM", "SUNAME", "SUCODE"},
    {"MR", "MSR", "MR_NM", "MRNAME", "MRCODE"},
    {"DM", "DM", "Dm_nm", "DMNAME", "DMCODE"},
};

std::string title_of(const std::string& kind) {
  if (kind == "CU") return "Customer List";
  if (kind == "SU") return "Supplier List";
  if (kind == "MR") return util::trim(sysconst().MSRPRMPT) + " List";
  return util::trim(sysconst().DMPRMPT) + " List";
}

}  // namespace

bool TBFORM::GETREPORTARRAY(Usual& out) {
  out = Usual(Array{pair(sysconst().MSRPRMPT + " wise Outstanding", "3346"),
                    pair("Sales And Stock Statement", "3324"),
                    pair("Party Bill Wise Aging", "3329"),
                    pair("Group wise Sales", "3352"),
                    pair("Group Customer wise Sales", "3353"),
                    pair("Product Wise Sales ", "3356"),
                    pair("Product Customer wise Sales", "3357"),
                    pair("Product Customer Bill Wise Sales", "3984")});
  return true;
}

bool TBFORM::GETSENDARRAY(Usual& out) {
  out = Usual(Array{pair("Customer", "CU"), pair("Supplier", "SU"), pair(util::trim(sysconst().MSRPRMPT), "MR"),
                    pair(util::trim(sysconst().DMPRMPT), "DM")});
  return true;
}

bool TBFORM::GETTRANSACTIONARRAY(Usual& out) {
  Array list{pair("Receipt Entry        ", "3303"), pair("Purchase Challan     ", "3306"),
             pair("Cr/Dr Note           ", "3311"), pair("Replacement Note     ", "3312"),
             pair("Return To Supplier   ", "3313"), pair("Packing Slip Challan ", "3279")};
  const settings::SYSCONSTCLASS& k = sysconst();
  const std::pair<const std::string*, const char*> optional[] = {
      {&k.WSALEPRMPT, "3269"}, {&k.DISTPRMPT, "3275"}, {&k.PKINVNAME, "3281"},
      {&k.TOINVNAME, "3316"},  {&k.PURPRMPT, "3305"},  {&k.TRNINPRMPT, "3315"},
  };
  for (const auto& [caption, code] : optional) {
    std::string c = util::trim(*caption);
    if (!c.empty()) list.add(pair(std::move(c), code));
  }
  out = Usual(list);
  return true;
}

bool TBFORM::PBLISTARRAY(const Usual& kind, Usual& display_rows, Usual& data_rows) {
  Array display;
  Array data;
  const std::string code = kind.is_string() ? util::trim(kind.as_string()) : std::string();
  for (const RecipientKind& k : kRecipientKinds) {
    if (code != k.code) continue;
    data::OpenedTable<data::DBFSERVER> table(data::create_table(Symbol(k.table), data::unopened()), {});
    if (!table) break;
    if (table->SETORDER(Usual(k.tag))) {
      for (table->GOTOP(); !table->EOF_(); table->SKIP()) {
        const Usual name = table->FIELDGET(Usual(k.name_field));
        const Usual id = table->FIELDGET(Usual(k.code_field));
        const std::string name_text = name.is_string() ? name.str() : std::string();
        const std::string id_text = id.is_string() ? id.str() : std::string();
        display.add(Usual(Array{Usual(name_text + " " + id_text)}));
        data.add(Usual(Array{Usual(id_text), Usual(true), Usual(name_text)}));
      }
    }
    break;
  }
  if (!display.empty()) {
    // The selection window works on the arrays themselves; its answer is not
    // needed.
    auto list = rt::make_ref<SELECTIONWINDOW>();
    Window::construct(*list, Ref<Window>(this));
    list->SHOW(Usual(), Usual(display), Usual(data), Usual(title_of(code)), Usual(Array{Usual(0), Usual(0)}));
  }
  display_rows = Usual(display);
  data_rows = Usual(data);
  return true;
}

bool TBFORM::GETLOGSERIES(Usual& out) {
  out = Usual(sysconst().TRNLOGSERIES);
  return true;
}

}  // namespace quim::ui
