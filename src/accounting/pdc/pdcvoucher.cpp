#include "accounting/pdc/pdcvoucher.h"

#include "accounting/accounts/masterfields.h"
#include "accounting/pdc/chequeprint.h"
#include "accounting/pdc/pdcrepost.h"
#include "accounting/vouchers/numbering.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "data/nodetable.h"
#include "data/opened_table.h"
#include "platform/runtime/symbol.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/paramcontrol.h"
#include "ui/dialogs/selectwin.h"
#include "settings/globalvalues.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/savedparams.h"
#include "util/strings.h"

namespace quim::accounting::pdc {

using data::accounting::padded;
using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

constexpr char kParamFile[] = "PDCTOVH.REP";
// Red 163, green 201, blue 209.
constexpr long kConvertedColour = 163L + 201L * 256 + 209L * 65536;

Usual spec(rt::Ref<data::FIELDSPEC> s) { return Usual(rt::Ref<rt::Object>(std::move(s))); }

std::string text(const Usual& v) { return v.is_string() ? v.str() : std::string(); }

}  // namespace

std::string PDCVOUCHER::text_of(const char* control) const {
  return OPARAMWINDOW ? text(OPARAMWINDOW->GETPARAMVALUE(Symbol(control))) : std::string();
}

std::string PDCVOUCHER::account_of(const char* control) const {
  auto* f = OPARAMWINDOW ? dynamic_cast<ui::TBTABLESLE*>(OPARAMWINDOW->GETCONTROL(Symbol(control))) : nullptr;
  if (!f || util::trim(text(f->VALUE())).empty()) return std::string(7, ' ');
  return padded(text(f->RETURNVALUE()), 7);
}

std::string PDCVOUCHER::name_of(const char* control) const {
  auto* f = OPARAMWINDOW ? dynamic_cast<ui::TBTABLESLE*>(OPARAMWINDOW->GETCONTROL(Symbol(control))) : nullptr;
  return f ? util::rtrim(text(f->VALUE())) : std::string();
}

bool PDCVOUCHER::SHOW(const rt::Ref<gui::Window>& owner, std::string_view series, std::string_view caption) {
  rt::Ref<PDCVOUCHER> keep(this);
  MPDCMSR = padded(series, 3);
  received_ = series_factor(MPDCMSR) == 1;
  PDCDATE = VPDCDATE = util::working_dates().CURRENTDATE;
  OPARAMWINDOW = rt::make_ref<ui::PARAMETERDATAWINDOW>();
  gui::Window::construct(*OPARAMWINDOW, owner);
  ui::PARAMETERDATAWINDOW& w = *OPARAMWINDOW;
  const Usual edit(Symbol("TBSINGLELINEEDIT")), box(Symbol("TBCHECKBOX"));
  const Usual dates(Symbol("TBDATESLE")), accounts(Symbol("EACCOUNTNAMESLE"));
  const Usual date_spec = spec(rt::make_ref<data::DATEFS>()), logic = spec(rt::make_ref<data::LOGICALFS>());
  w.ADDPARAM(1, 2, "Bank Deposit Date", 15, Symbol("VPDCDATE"), 10, Usual(VPDCDATE), date_spec, edit, {}, {}, {}, dates);
  w.ADDPARAM(2, 2, "PDC DATE", 15, Symbol("PDCDATE"), 10, Usual(PDCDATE), date_spec, edit, {}, {}, {}, dates);
  w.ADDPARAM(3, 2, "Show All PDC", 10, Symbol("SHOWALL"), 1, Usual(SHOWALL), logic, box);
  w.ADDPARAM(3, 20, "Select Cheques", 12, Symbol("PDCLIST"), 0, {}, {}, Symbol("TBPUSHBUTTON"));
  const Usual name_spec = spec(rt::make_ref<data::CHARACTER40>());
  if (received_)
    w.ADDPARAM(4, 2, "Bank A/c", 15, Symbol("BANKNAME"), 27, Usual(BANKNAME), name_spec, edit, {}, {}, {}, accounts);
  w.ADDPARAM(5, 2, "Rebate A/c", 15, Symbol("REBATEACNAME"), 27, Usual(REBATEACNAME), name_spec, edit, {}, {}, {},
             accounts);
  w.ADDPARAM(6, 2, "Interest A/c", 15, Symbol("INTRACNAME"), 27, Usual(INTRACNAME), name_spec, edit, {}, {}, {},
             accounts);
  w.ADDPARAM(7, 2, "Voucher Type", 15, Symbol("VTSERIES"), 6, Usual(VTSERIES), spec(rt::make_ref<data::CHARACTERFS>(20)),
             edit, {}, {}, {}, Usual(Symbol("EVNTYPECODESLE")));
  w.ADDPARAM(7, 25, "-", 1, Symbol("VHNO"), 7, Usual(0L), spec(rt::make_ref<data::NUMERIC6>()), edit);
  w.ADDPARAM(7, 35, "Print Report", 7, Symbol("PRINTPDC"), 1, Usual(PRINTPDC), logic, box);
  if (!received_) w.ADDPARAM(8, 2, "Modify PDC", 10, Symbol("LMODIFY"), 1, Usual(LMODIFY), logic, box);
  w.DRAWPARAM(Usual(std::string(caption)), Usual(Array{Usual(0L), Usual(0L)}), Usual(rt::Ref<rt::Object>(this)),
              Usual(true));
  if (w.destroyed()) return false;
  w.SHOW();
  return !w.destroyed();
}

void PDCVOUCHER::POSTINIT() {
  if (!OPARAMWINDOW) return;
  ui::PARAMETERDATAWINDOW& w = *OPARAMWINDOW;
  MACHINEID = run_holder(data::machine_id());
  auto field = [&w](const char* name) { return dynamic_cast<ui::TBTABLESLE*>(w.GETCONTROL(Symbol(name))); };
  if (auto* vt = field("VTSERIES")) {
    vt->CREATETABLE();
    vt->TBFILTER(Usual("Empty(VTWBLOCK)"));
  }
  for (const char* f : {"BANKNAME", "REBATEACNAME", "INTRACNAME"})
    if (auto* a = field(f)) a->CREATETABLE();
  if (gui::Control* number = w.GETCONTROL(Symbol("VHNO"))) number->set_enabled(false);
  VTSERIES = "   ";
  BANKAC = REBATEAC = INTRAC = std::string(7, ' ');
  {
    Usual saved[3];
    if (util::RESTPARAMSREP(kParamFile, saved)) {
      if (saved[0].is_string()) BANKAC = padded(saved[0].str(), 7);
      if (saved[1].is_string()) REBATEAC = padded(saved[1].str(), 7);
      if (saved[2].is_string()) INTRAC = padded(saved[2].str(), 7);
    }
  }
  if (util::trim(REBATEAC).empty()) REBATEAC = padded(settings::global_text("REBATEAC"), 7);
  if (util::trim(INTRAC).empty()) INTRAC = padded(settings::global_text("INTRAC"), 7);
  auto choose = [&](const char* name, const std::string& code) {
    if (auto* a = field(name); a && !util::trim(code).empty()) a->RETURNVALUE(Usual(code));
  };
  if (received_) choose("BANKNAME", BANKAC);
  choose("REBATEACNAME", REBATEAC);
  choose("INTRACNAME", INTRAC);
  MFACTOR = series_factor(MPDCMSR);
}

bool PDCVOUCHER::PDCLIST() {
  rt::Ref<PDCVOUCHER> keep(this);
  if (!OPARAMWINDOW) return true;
  PDCARRAY = Array();
  PDCRNGARRAY = Array();
  const Usual cut = OPARAMWINDOW->GETPARAMVALUE(Symbol("PDCDATE"));
  const Usual all = OPARAMWINDOW->GETPARAMVALUE(Symbol("SHOWALL"));
  std::string failure;
  const std::vector<ChequeRow> rows = offered_cheques(MPDCMSR, cut.is_date() ? cut.as_date() : rt::Date(),
                                                      all.is_logic() && all.as_logic(), &failure);
  if (!failure.empty()) {
    util::error_box(failure);
    return true;
  }
  for (const ChequeRow& r : rows) {
    PDCARRAY.add(Usual(Array{Usual(r.account_name), Usual(r.cheque_no), Usual(r.amount), Usual(r.converted)}));
    PDCRNGARRAY.add(Usual(Array{Usual(r.account), Usual(true), Usual(r.entry), Usual(r.converted), Usual(r.amount)}));
  }
  const Array fields{Usual(Array{"PDCACNAME", "C", 30L, 0L}), Usual(Array{"PDCCHQNO", "C", 30L, 0L}),
                     Usual(Array{"PDCAMTRECD", "N", 13L, 2L}), Usual(Array{"PDCPRESENT", "L", 1L, 0L})};
  const Array columns{Usual(Array{"A/c Name", Usual(Symbol("PDCACNAME")), 30L}),
                      Usual(Array{"Cheque No", Usual(Symbol("PDCCHQNO")), 10L}),
                      Usual(Array{"Cheque Amt.", Usual(Symbol("PDCAMTRECD")), 12L}),
                      Usual(Array{"Deposited", Usual(Symbol("PDCPRESENT")), 10L})};
  auto list = rt::make_ref<ui::SELECTIONWINDOW>();
  gui::Window::construct(*list, rt::Ref<gui::Window>(OPARAMWINDOW.get()));
  const gui::Point at{OPARAMWINDOW->size().width, 0};
  // Converted cheques (shown with "Show All PDC") stand out.
  list->colour_rows(Usual("Server:FIELDGET('PDCPRESENT')"), Usual(kConvertedColour));
  list->SHOW(Usual(), Usual(PDCARRAY), Usual(PDCRNGARRAY), Usual("Pending/Converted Cheques"),
             Usual(Array{Usual(static_cast<long>(at.x)), Usual(0L)}), {}, Usual(52L), Usual(fields), Usual(columns), {},
             {}, Usual(!received_));
  // The amounts of the rows chosen, as the list left them.
  for (std::size_t i = 1; i <= PDCRNGARRAY.size(); ++i) {
    Array sel = PDCRNGARRAY[i].as_array();
    if (!(sel[2].is_logic() && sel[2].as_logic())) continue;
    const Usual amount = PDCARRAY[i].as_array()[3];
    if (amount.is_number()) sel[5] = amount;
  }
  return true;
}

bool PDCVOUCHER::VALIDVTSERIES(bool message) {
  const std::string series = padded(text_of("VTSERIES"), 3);
  vouchers::VoucherType t;
  data::OpenAs how;
  how.order = Usual("VT_SR");
  how.access = data::Access::ReadOnly;
  how.optional = true;
  how.quiet = true;
  data::OpenedTable<data::DBFSERVER> types(data::create_table(Symbol("VNTYPE"), data::unopened()), how);
  if (types && !util::trim(series).empty() && types->SEEK(Usual(series))) t = vouchers::voucher_type_of(*types);
  if (received_) {
    BANKNAME = name_of("BANKNAME");
    BANKAC = account_of("BANKNAME");
  } else {
    BANKNAME.clear();
    BANKAC.clear();
  }
  const std::string why = voucher_type_refusal(t, BANKAC, BANKNAME, received_, false);
  if (!why.empty() && message) util::error_box(why);
  return why.empty();
}

bool PDCVOUCHER::refuse(const std::string& text, const char* focus) {
  util::error_box(text);
  if (OPARAMWINDOW && !OPARAMWINDOW->destroyed())
    if (gui::Control* c = OPARAMWINDOW->GETCONTROL(Symbol(focus))) OPARAMWINDOW->set_focus(c);
  return false;
}

bool PDCVOUCHER::UPDATEPARAM() {
  rt::Ref<PDCVOUCHER> keep(this);
  if (!OPARAMWINDOW) return false;
  const Usual cut = OPARAMWINDOW->GETPARAMVALUE(Symbol("PDCDATE"));
  PDCDATE = cut.is_date() ? cut.as_date() : rt::Date();
  VTSERIES = padded(text_of("VTSERIES"), 3);
  if (received_) {
    BANKNAME = name_of("BANKNAME");
    BANKAC = account_of("BANKNAME");
    LMODIFY = false;
  } else {
    BANKNAME.clear();
    BANKAC.clear();
    const Usual m = OPARAMWINDOW->GETPARAMVALUE(Symbol("LMODIFY"));
    LMODIFY = m.is_logic() && m.as_logic();
  }
  REBATEACNAME = name_of("REBATEACNAME");
  REBATEAC = account_of("REBATEACNAME");
  INTRACNAME = name_of("INTRACNAME");
  INTRAC = account_of("INTRACNAME");
  const Usual all = OPARAMWINDOW->GETPARAMVALUE(Symbol("SHOWALL")), print = OPARAMWINDOW->GETPARAMVALUE(Symbol("PRINTPDC"));
  SHOWALL = all.is_logic() && all.as_logic();
  PRINTPDC = print.is_logic() && print.as_logic();
  const Usual deposit = OPARAMWINDOW->GETPARAMVALUE(Symbol("VPDCDATE"));
  VPDCDATE = deposit.is_date() ? deposit.as_date() : rt::Date();

  std::vector<ChequeRow> chosen;
  for (const Usual& r : PDCRNGARRAY.items()) {
    const Array a = r.as_array();
    ChequeRow c;
    c.account = text(a[1]);
    c.selected = a[2].is_logic() && a[2].as_logic();
    c.entry = a[3].is_number() ? static_cast<long>(a[3].as_long()) : 0;
    c.converted = a[4].is_logic() && a[4].as_logic();
    c.amount = a[5].is_number() ? a[5].as_double() : 0;
    if (c.selected) chosen.push_back(c);
  }
  if (chosen.empty()) return refuse("Please Select Cheques", "PDCLIST");
  if (!received_)
    for (const ChequeRow& c : chosen)
      if (!(c.amount > 0)) return refuse("Please Check Cheque Amount, Amount Should Be Greater than 0", "PDCLIST");
  if (util::trim(VTSERIES).empty()) return refuse("Please Select Voucher Type", "VTSERIES");
  if (received_ && util::trim(BANKAC).empty()) return refuse("Please Select Bank", "BANKNAME");
  if (util::trim(REBATEAC).empty()) return refuse("Please Select Rebate A/c", "REBATEACNAME");
  if (util::trim(INTRAC).empty()) return refuse("Please Select Interest A/c", "INTRACNAME");
  // A type whose master account is another bank stops here.
  if (!VALIDVTSERIES(true)) {
    if (gui::Control* c = OPARAMWINDOW->GETCONTROL(Symbol("VTSERIES"))) OPARAMWINDOW->set_focus(c);
    return false;
  }
  const Usual saved[] = {Usual(received_ ? BANKAC : std::string(7, ' ')), Usual(REBATEAC), Usual(INTRAC)};
  util::SAVEPARAMSREP(kParamFile, saved);

  ConversionRequest r;
  r.register_series = MPDCMSR;
  r.voucher_series = VTSERIES;
  r.voucher_date = VPDCDATE;
  r.bank = BANKAC;
  r.rebate_account = REBATEAC;
  r.interest_account = INTRAC;
  r.holder = MACHINEID.empty() ? run_holder(data::machine_id()) : MACHINEID;
  r.cheques = chosen;
  last_ = convert_cheques(r);
  if (gui::Control* number = OPARAMWINDOW->GETCONTROL(Symbol("VHNO")); number && !last_.vouchers.empty()) {
    const std::string& v = last_.vouchers.back();
    number->set_value(Usual(std::atol(v.substr(v.find('-') + 1).c_str())));
  }
  for (long e : last_.entries) MSEQLIST.push_back(e);
  util::info_box("PDC to Voucher", conversion_summary(last_));
  // The slip lists the cheques this run converted.
  if (PRINTPDC && !last_.entries.empty())
    open_deposit_slip(rt::Ref<gui::Window>(OPARAMWINDOW->owner().get()), MPDCMSR, last_.entries, PDCDATE, BANKNAME);
  PDCARRAY = Array();
  PDCRNGARRAY = Array();
  if (!received_ && LMODIFY)
    for (long e : MSEQLIST) OPENPDCISSUE(rt::Ref<gui::Window>(OPARAMWINDOW->owner().get()), e);
  return false;
}

void PDCVOUCHER::DESTROY() {
  OPARAMWINDOW = {};
  PDCARRAY = Array();
  PDCRNGARRAY = Array();
}

const rt::ClassInfo& PDCVOUCHER::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> PDCVOUCHER& { return static_cast<PDCVOUCHER&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("PDCVOUCHER")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<PDCVOUCHER>()); })
          .method("SHOW",
                  [self](rt::Object& o, Args a) {
                    rt::Ref<gui::Window> owner;
                    if (!a.empty() && a[0].is_object()) owner = rt::ref_cast<gui::Window>(a[0].as_object());
                    const std::string series = a.size() > 1 ? text(a[1]) : std::string(kReceivedSeries);
                    const std::string caption = a.size() > 2 ? text(a[2]) : std::string("PDC Deposit");
                    return Usual(self(o).SHOW(owner, series, caption));
                  })
          .method("POSTINIT",
                  [self](rt::Object& o, Args) {
                    self(o).POSTINIT();
                    return Usual(true);
                  })
          .method("PDCLIST", [self](rt::Object& o, Args) { return Usual(self(o).PDCLIST()); })
          .method("TBSLEVALID_VTSERIES", [self](rt::Object& o, Args) { return Usual(self(o).VALIDVTSERIES(true)); })
          .method("UPDATEPARAM", [self](rt::Object& o, Args) { return Usual(self(o).UPDATEPARAM()); })
          .method("DESTROY", [self](rt::Object& o, Args) {
            self(o).DESTROY();
            return Usual(true);
          });
  return c;
}

bool OPENPDCISSUE(const rt::Ref<gui::Window>& owner, long entry) {
  rt::Ref<rt::Object> o = rt::create_object(Symbol("PDCISSUEBROWSER"));
  auto w = rt::ref_cast<gui::Window>(o);
  if (!w) {
    util::info_box("Message", "You cannot Access this entry from here.");
    return true;
  }
  gui::Window::construct(*w, owner);
  if (w->destroyed()) return true;
  w->SHOW();
  w->send(Symbol("SEEK"), {Usual(cheque_key(kIssuedSeries, entry))});
  w->send(Symbol("TBMODIFY"), {Usual(true)});
  return true;
}

namespace {
bool open_conversion(gui::Window& shell, const char* series, const char* caption) {
  auto v = rt::make_ref<PDCVOUCHER>();
  v->SHOW(rt::Ref<gui::Window>(&shell), series, caption);
  return true;
}
}  // namespace

bool PDCRECEIPTVOUCHER(gui::Window& shell) { return open_conversion(shell, kReceivedSeries, "PDC Deposit"); }
bool PDCISSUEVOUCHER(gui::Window& shell) { return open_conversion(shell, kIssuedSeries, "PDC Clear"); }

void register_pdc_run_classes() {
  static const bool once = [] {
    rt::register_class(PDCVOUCHER::klass());
    rt::register_class(PDCREPOST::klass());
    register_cheque_print_classes();
    return true;
  }();
  (void)once;
}

}  // namespace quim::accounting::pdc
