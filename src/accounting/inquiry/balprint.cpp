#include "accounting/inquiry/balprint.h"

#include "accounting/inquiry/balrules.h"
#include "data/dbfserver.h"
#include "data/fieldspecs.h"
#include "platform/runtime/usual.h"
#include "ui/dialogs/param_boxes.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting::inquiry {

using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

// The dialog's call-backs, kept apart from the dialog so that the dialog
// does not hold itself.
class BalancePrintCallbacks : public rt::Object {
 public:
  explicit BalancePrintCallbacks(INQBALPRINT* w) : window_(w) {}
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("INQBALPRINTCALLBACKS")
                                       .method("UPDATEPARAM", [](rt::Object& o, Args) {
                                         INQBALPRINT* w = static_cast<BalancePrintCallbacks&>(o).window_;
                                         return Usual(w ? w->PUSHOKBUTTON() : true);
                                       });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  void forget() { window_ = nullptr; }

 private:
  INQBALPRINT* window_;
};

bool on(const Usual& v) { return v.is_logic() && v.as_logic(); }

Usual spec(Ref<data::FIELDSPEC> s) { return Usual(Ref<rt::Object>(s.get())); }

// Creates a report of another family by class name, owned by `owner`, and
// sends it EXPOSE; the box when this version has no such report.
Ref<rt::Object> start_report(gui::Window* owner, const char* cls, const char* title, std::initializer_list<Usual> args) {
  Ref<rt::Object> r = rt::create_object(Symbol(cls));
  if (!r) {
    ui::boxes::info(owner, "Report Not Available",
                    std::string("The report \"") + title + "\" is not available in this version.");
    return {};
  }
  r->send(Symbol("INIT"), {owner ? Usual(Ref<rt::Object>(owner)) : Usual(), Usual(false), Usual(false)});
  r->send(Symbol("EXPOSE"), std::vector<Usual>(args));
  return r;
}

}  // namespace

AccountRows collect_account_rows(data::DBFSERVER& accounts) {
  AccountRows out;
  if (!accounts.USED()) return out;
  util::NotificationPause quiet(&accounts);
  for (accounts.GOTOP(); !accounts.EOF_(); accounts.SKIP()) {
    const std::string code = rt::text_or_empty(accounts.FIELDGET(Usual("ACISNO")));
    out.rows.add(Usual(Array{Usual(code), Usual(true), Usual(rt::number_or_zero(accounts.FIELDGET(Usual("ACOPBAL")))),
                             Usual(rt::number_or_zero(accounts.FIELDGET(Usual("ACCURBAL")))),
                             Usual(rt::text_or_empty(accounts.FIELDGET(Usual("ACNAME"))))}));
    out.names.add(Usual(Array{Usual(ledger_display_name(rt::text_or_empty(accounts.FIELDGET(Usual("ACPNAME"))),
                                                        rt::text_or_empty(accounts.FIELDGET(Usual("ACSTATION")))))}));
  }
  return out;
}

// ============================================================ the dialog

INQBALPRINT::INQBALPRINT() = default;

INQBALPRINT::~INQBALPRINT() {
  if (auto* cb = dynamic_cast<BalancePrintCallbacks*>(callbacks_.get())) cb->forget();
}

void INQBALPRINT::SHOW(const Usual& accounts, const std::string& heading) {
  Ref<INQBALPRINT> keep(this);
  OACC = accounts.is_object() ? rt::ref_cast<data::DBFSERVER>(accounts.as_object()) : Ref<data::DBFSERVER>();
  HEADERLINE = heading;
  const Usual logic = spec(rt::make_ref<data::LOGICALFS>());
  ADDPARAM(2L, 2L, "Balances", 10L, Symbol("BAL"), 1L, Usual(true), logic, Symbol("TBRADIOBUTTON"));
  ADDPARAM(2L, 15L, "Statement", 10L, Symbol("STMNT"), 1L, Usual(false), logic, Symbol("TBRADIOBUTTON"));
  ADDPARAM(2L, 28L, "Ledger", 10L, Symbol("LEDGER"), 1L, Usual(false), logic, Symbol("TBRADIOBUTTON"));
  ADDPARAM(1L, 2L, " ", 35L, Symbol("REPTYPE"), 38L, Usual("B"), spec(rt::make_ref<data::CHARACTERFS>(1)),
           Symbol("TBRADIOBUTTONGROUP"), Usual(Array{Usual("B"), Usual("S"), Usual("L")}), Usual(1.1));
  callbacks_ = rt::make_ref<BalancePrintCallbacks>(this);
  DRAWPARAM(Usual("Inquire Balance"), Usual(Array{Usual(0L), Usual(0L)}), Usual(callbacks_));
  if (destroyed()) return;
  STARTEDITCHANGE();
  LASTCONTROLOK(true);
  ui::PARAMETERDATAWINDOW::SHOW();
}

bool INQBALPRINT::PUSHOKBUTTON() {
  Ref<INQBALPRINT> keep(this);
  BAL = on(GETPARAMVALUE(Symbol("BAL")));
  STMNT = on(GETPARAMVALUE(Symbol("STMNT")));
  LEDGER = on(GETPARAMVALUE(Symbol("LEDGER")));
  REPTYPE = rt::text_or_empty(GETPARAMVALUE(Symbol("REPTYPE")));
  AccountRows r;
  if (OACC) r = collect_account_rows(*OACC);
  gui::Window* shell = owner().get();
  // The report outlives this dialog, which closes now: it is owned by the
  // dialog's own owner.
  if (STMNT)
    started_ = start_report(shell, "ACST", "Account Statement",
                            {Usual(), Usual(false), Usual(false), Usual(r.rows)});
  else if (LEDGER)
    started_ = start_report(shell, "LEDGER", "Ledger",
                            {Usual(), Usual(), Usual(false), Usual(r.names), Usual(r.rows)});
  else if (BAL)
    started_ = start_report(shell, "ACBAL", "Account Balances", {Usual(r.rows), Usual(HEADERLINE)});
  return true;
}

void INQBALPRINT::DESTROY() {
  Ref<INQBALPRINT> keep(this);
  OACC = {};
  if (auto* cb = dynamic_cast<BalancePrintCallbacks*>(callbacks_.get())) cb->forget();
  ui::PARAMETERDATAWINDOW::DESTROY();
}

// ============================================================ the balance list

bool ACBAL::EXPOSE(const Usual& rows, const Usual& heading, const Usual&, const Usual&, const Usual&, const Usual&) {
  ACARRAY = rows.is_array() ? rows.as_array() : Array();
  HEADERLINE = rt::text_or_empty(heading);
  return report::TBWINREPORT::EXPOSE(Usual("Account Balances"));
}

bool ACBAL::DEFINECOLUMNS() {
  report::TBREPORTCOL::Options name;
  name.font = Usual(Symbol("FONTNORMAL"));
  ACNAMECOL = ADDCOLUMN(Symbol("ACNAMECOL"), "Account Name", rt::make_ref<data::CHARACTERFS>(41), name);
  report::TBREPORTCOL::Options amount;
  amount.alignment = Usual(2L);
  amount.picture = Usual("##########.##");
  amount.totals = Usual(true);
  ACCRBALCOL = ADDACAMTCOLUMN(Symbol("ACCRBALCOL"), "Cur. Balance", rt::make_ref<data::NUMERICFS>(18, 2), amount);
  ACOPBALCOL = ADDACAMTCOLUMN(Symbol("ACOPBALCOL"), "Op.Balance", rt::make_ref<data::NUMERICFS>(18, 2), amount);
  return true;
}

bool ACBAL::START() {
  REPONAME = "Account Balances";
  LPRINTLINE = false;
  HEADLINE = Array{Usual(HEADERLINE)};
  bool printed = false;
  for (const Usual& row : ACARRAY.items()) {
    if (!row.is_array() || row.as_array().size() < 5) continue;
    const Array& a = row.as_array();
    if (!printed) PRINTHEADING();
    printed = true;
    EMPTYALLCOLS();
    ACNAMECOL->VALUE(Usual(rt::text_or_empty(a[5])));
    ACCRBALCOL->VALUE(Usual(rt::number_or_zero(a[4])));
    ACOPBALCOL->VALUE(Usual(rt::number_or_zero(a[3])));
    QOUTCOLS(Symbol("DATA"));
    if (!CONTINUED) break;
  }
  if (printed) PRINTTOTALS(1);
  PRINTOFF();
  return true;
}

// ============================================================ classes

const rt::ClassInfo& INQBALPRINT::klass() {
  auto self = [](rt::Object& o) -> INQBALPRINT& { return static_cast<INQBALPRINT&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("INQBALPRINT", &ui::PARAMETERDATAWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<INQBALPRINT>()); })
          .method("SHOW",
                  [self](rt::Object& o, Args a) {
                    if (a.empty())
                      self(o).ui::PARAMETERDATAWINDOW::SHOW();
                    else
                      self(o).SHOW(rt::arg(a, 0), rt::text_or_empty(rt::arg(a, 1)));
                    return Usual(true);
                  })
          .method("PUSHOKBUTTON", [self](rt::Object& o, Args) { return Usual(self(o).PUSHOKBUTTON()); })
          .ivar("HEADERLINE", [self](rt::Object& o) { return Usual(self(o).HEADERLINE); },
                [self](rt::Object& o, const Usual& v) { self(o).HEADERLINE = rt::text_or_empty(v); })
          .access("REPTYPE", [self](rt::Object& o) { return Usual(self(o).REPTYPE); });
  return c;
}

const rt::ClassInfo& ACBAL::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("ACBAL", &report::TBWINREPORT::klass()).factory([] {
    return Ref<rt::Object>(rt::make_ref<ACBAL>());
  });
  return c;
}

void register_balance_print_classes() {
  rt::register_class(INQBALPRINT::klass());
  rt::register_class(ACBAL::klass());
}

}  // namespace quim::accounting::inquiry
