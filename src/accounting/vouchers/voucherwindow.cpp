#include "accounting/vouchers/voucherwindow.h"

#include <cmath>

#include "accounting/engine/journal.h"
#include "accounting/masters/lookupfields.h"
#include "accounting/masters/masterprotocol.h"
#include "accounting/masters/narrations.h"
#include "accounting/vouchers/voucherlines.h"
#include "accounting/vouchers/numbering.h"
#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/accounting/vntype.h"
#include "data/fieldspecs.h"
#include "data/nodetable.h"
#include "data/opened_table.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/host.h"
#include "platform/runtime/codeblock.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "settings/sysconst.h"
#include "ui/controls/edits.h"
#include "ui/controls/lookupedit.h"
#include "ui/grid/grid.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/navigation.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/server_guards.h"
#include "util/strings.h"
#include "ui/browse/columns.h"

namespace quim::accounting::vouchers {

using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using gui::ControlTemplate;
using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

namespace tpl = gui::tpl;

using ui::whole;

// Where the grid of lines lies, in dialog units, and the master row's height.
constexpr gui::TopLeftRect kGrid{4, 68, 432, 112};
constexpr int kMasterRowHeight = 14;

const gui::DialogTemplate& voucher_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const ControlTemplate controls[] = {
      {"TBSINGLELINEEDIT", "MVHVTSERIES", "", {36, 10, 22, 12}, tpl::Disabled | tpl::UpperCase, 3},
      {"EVNTYPENAMESLE", "MVHVTNAME", "", {68, 10, 110, 12}, tpl::UpperCase, 20},
      {"TBSINGLELINEEDIT", "MVHNO", "", {248, 10, 44, 12}, 0, 6},
      {"TBDATESLE", "MVHDATE", "", {352, 10, 60, 12}},
      {"TBSINGLELINEEDIT", "MVHREFVNO", "", {68, 26, 60, 12}, 0, 10},
      {"TBDATESLE", "MVHREFDATE", "", {352, 26, 60, 12}},
      {"EACCOUNTCODESLE", "MVHMACISNO", "", {4, 54, 50, 12}, tpl::UpperCase | tpl::Disabled, 7},
      {"EACCOUNTNAMESLE", "MVHMACNAME", "", {56, 54, 140, 12}, tpl::UpperCase | tpl::Disabled, 40},
      {"TBSINGLELINEEDIT", "MVHMDRAMOUNT", "", {198, 54, 56, 12}, tpl::Disabled},
      {"TBSINGLELINEEDIT", "MVHMCRAMOUNT", "", {256, 54, 56, 12}, tpl::Disabled},
      {"TBSINGLELINEEDIT", "MVHMREFVNO", "", {314, 54, 56, 12}, tpl::Disabled},
      {"TBDATESLE", "MVHMDUEDATE", "", {372, 54, 60, 12}, tpl::Disabled},
      {"TBNARRATIONEDIT", "MVHDRPART", "", {52, 200, 384, 26}},
      {"TBFIXEDTEXT", "SC_VHVTSERIES", "Type:", {10, 12, 24, 10}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "TXTLINE1", "_", {60, 12, 6, 10}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_VHNO", "Voucher No.:", {194, 12, 52, 10}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_VHDATE", "Date  :", {318, 12, 32, 10}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_VHREFVNO", "Ref. V. No. :", {10, 28, 56, 10}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_VHREFDATE", "Date  :", {318, 28, 32, 10}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "HEADACISNO", "Account Code", {4, 44, 50, 10}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "HEADACNAME", "Account Name", {56, 44, 140, 10}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "HEADDRAMOUNT", "Dr. Amount", {198, 44, 56, 10}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "HEADCRAMOUNT", "Cr.Amount", {256, 44, 56, 10}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "HEADREFNO", "Ref.No.", {314, 44, 56, 10}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "HEADDUEDATE", "Eff.Date", {372, 44, 60, 10}, 0, 0, -1, bold},
      // The totals under the grid's Debit and Credit columns.
      {"TBFIXEDTEXT", "TXTTOTAL", "Total :", {148, 184, 48, 10}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MDRTOTAL", "", {198, 182, 56, 12}, tpl::Disabled},
      {"TBSINGLELINEEDIT", "MCRTOTAL", "", {256, 182, 56, 12}, tpl::Disabled},
      {"TBFIXEDTEXT", "TXTNARRATION", "Narration: ", {4, 202, 46, 10}, 0, 0, -1, bold},
      {"TBGROUPBOX", "GROUPBOX1", "", {4, 2, 432, 40}},
  };
  static const gui::DialogTemplate t{"VoucherWindow", 440, 232, ui::dialog_font(), "Edit Voucher Information",
                                     controls};
  return t;
}

rt::Ref<gui::Control> voucher_control(const ControlTemplate& t) {
  if (t.klass == "TBFIXEDTEXT" || t.klass == "TBGROUPBOX" || t.klass == "TBPUSHBUTTON") return {};
  if (t.klass == "TBNARRATIONEDIT") {
    auto n = rt::make_ref<masters::TBNARRATIONEDIT>(t.name);
    n->set_caption("Narration: ");
    return n;
  }
  rt::Ref<gui::Control> c;
  if (t.klass == "EVNTYPENAMESLE" || t.klass == "EACCOUNTCODESLE" || t.klass == "EACCOUNTNAMESLE")
    c = masters::make_lookup_field(t.klass, t.name);
  if (!c) {
    ControlTemplate plain = t;
    if (t.klass != "TBDATESLE") plain.klass = "TBSINGLELINEEDIT";
    c = ui::make_template_control(plain);
  }
  auto* e = dynamic_cast<ui::TBSINGLELINEEDIT*>(c.get());
  if (t.name == "MVHNO" && e) {
    e->FIELDSPEC(rt::make_ref<data::NUMERIC6>());
    e->PICTURE("999999");
    c->set_caption(kNumberCaption);
  } else if ((t.name == "MVHMDRAMOUNT" || t.name == "MVHMCRAMOUNT" || t.name == "MDRTOTAL" || t.name == "MCRTOTAL") &&
             e) {
    e->FIELDSPEC(rt::make_ref<data::NUMERIC13_2>());
  } else if ((t.name == "MVHREFVNO" || t.name == "MVHMREFVNO") && e) {
    e->FIELDSPEC(rt::make_ref<data::CHARACTER10>());
    c->set_caption(t.name == "MVHREFVNO" ? "Ref. V. No.:" : "Ref.No.");
  } else if (t.name == "MVHVTSERIES" && e) {
    e->FIELDSPEC(rt::make_ref<data::CHARACTERFS>(3));
    c->set_caption("Type:");
  } else if (t.name == "MVHDATE" || t.name == "MVHREFDATE") {
    c->set_caption("Date:");
  } else if (t.name == "MVHMDUEDATE") {
    c->set_caption("Eff.Date");
  } else if (t.name == "MVHVTNAME") {
    c->set_caption("Voucher Type");
  } else if (t.name == "MVHMACISNO") {
    c->set_caption("Account Code");
  } else if (t.name == "MVHMACNAME") {
    c->set_caption("Account Name");
  }
  if (e && (t.styles & tpl::UpperCase)) e->set_upper_case(true);
  return c;
}

bool trn_log_wanted() {
  if (!settings::has_sysconst()) return false;
  return settings::sysconst().TRNLOGSERIES.find("/V/") != std::string::npos;
}

}  // namespace

// ============================================================ values

Usual VOUCHERWINDOW::value(const char* name) const {
  gui::Control* c = ctl(name);
  return c ? c->value() : Usual();
}

void VOUCHERWINDOW::set_value(const char* name, const Usual& v) {
  ui::set_control_value(*this, name, v);
}

std::string VOUCHERWINDOW::text(const char* name) const { return rt::text_or_empty(value(name)); }

void VOUCHERWINDOW::enable(const char* name, bool on) {
  if (gui::Control* c = ctl(name)) c->set_enabled(on);
}

std::string VOUCHERWINDOW::series() const { return series_key(text("MVHVTSERIES")); }
long VOUCHERWINDOW::number() const { return static_cast<long>(std::lround(rt::number_or_zero(value("MVHNO")))); }
std::string VOUCHERWINDOW::number_text() const { return vouchers::number_text(number()); }
rt::Date VOUCHERWINDOW::date() const {
  const Usual v = value("MVHDATE");
  return v.is_date() ? v.as_date() : rt::Date();
}
rt::Date VOUCHERWINDOW::reference_date() const {
  const Usual v = value("MVHREFDATE");
  return v.is_date() ? v.as_date() : rt::Date();
}
data::accounting::ACCOUNT* VOUCHERWINDOW::accounts() const {
  return dynamic_cast<data::accounting::ACCOUNT*>(accounts_.get());
}
data::accounting::GRLEDGER* VOUCHERWINDOW::lines() const {
  return dynamic_cast<data::accounting::GRLEDGER*>(lines_.get());
}
bool VOUCHERWINDOW::has_master() const { return !util::trim(MACISNO).empty(); }
std::string VOUCHERWINDOW::holder() const { return MACHINEID.empty() ? data::machine_id() : MACHINEID; }

rt::Ref<data::FIELDSPEC> VOUCHERWINDOW::reference_spec() const {
  rt::Ref<rt::Object> o = rt::create_object(Symbol(MRVFSNAME));
  rt::Ref<data::FIELDSPEC> s = rt::ref_cast<data::FIELDSPEC>(o);
  if (!s) s = rt::make_ref<data::CHARACTER10>();
  return s;
}

// ============================================================ building

void VOUCHERWINDOW::INIT() {
  const gui::DialogUnits u = ui::build_template(*this, voucher_template(), voucher_control);
  auto grid = rt::make_ref<ui::TBBROWSER>("VOUCHERDETAILBROWSER");
  const auto [origin, size] = u.place(kGrid, u.y(voucher_template().height));
  grid->INIT(*this, origin, size);
  MABROWSERSIZE = size;
  JVBROWSERSIZE = gui::Dimension{size.width, size.height + u.y(kMasterRowHeight)};
  TBDETAILBROWSER = rt::Ref<gui::Control>(grid);
  set_caption("Edit Voucher Information");
  HYPERLABEL(data::make_label(Symbol("VOUCHERWINDOW"), "Edit Voucher Information", {}, "Voucher Entry"));
}

rt::Ref<data::DBFSERVER> VOUCHERWINDOW::open_own_server() {
  return masters::open_master_table("VHEADER", "VH_SR");
}

bool VOUCHERWINDOW::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<data::DBFSERVER>& server,
                             const Usual& extra) {
  CREATELOGENTRY = true;
  settings::set_global("FLAGG", Usual(true));
  // A company without these tables yet gets them made, empty.
  accounts_ = masters::open_master_table("ACCOUNT", "AC_SR");
  types_ = masters::open_master_table("VNTYPE", "VT_SR");
  lines_ = masters::open_master_table("GRLEDGER", "GL_SR");
  ISDETAIL = true;
  TBDETAILWINDOWSYM = Symbol("VOUCHERDETAILWINDOW");
  if (!settings::global_logic("WITHCODES")) enable("MVHMACISNO", false);

  if (auto* grid = dynamic_cast<ui::TBBROWSER*>(TBDETAILBROWSER.get()); grid && lines_ && lines_->USED()) {
    rt::Ref<data::DBFSERVER> names = accounts_;
    auto account_name = rt::make_block(
        [names](std::span<const Usual> a) -> Usual {
          data::DBFSERVER* s = !a.empty() && a[0].is_object() ? dynamic_cast<data::DBFSERVER*>(a[0].as_object().get())
                                                               : nullptr;
          if (!s || !names || !names->USED()) return Usual(std::string(40, ' '));
          if (names->SEEK(Usual(padded(text_at(*s, "GLACISNO"), 7)))) return Usual(text_at(*names, "ACNAME"));
          return Usual(std::string(40, ' '));
        },
        "GLACNAME");
    auto side = [](bool debit) {
      return rt::make_block(
          [debit](std::span<const Usual> a) -> Usual {
            data::DBFSERVER* s = !a.empty() && a[0].is_object()
                                     ? dynamic_cast<data::DBFSERVER*>(a[0].as_object().get())
                                     : nullptr;
            const double v = s ? number_at(*s, "GLAMOUNT") : 0.0;
            return Usual(debit ? (v < 0 ? -v : 0.0) : (v > 0 ? v : 0.0));
          },
          debit ? "GLDRAMOUNT" : "GLCRAMOUNT");
    };
    grid->USEWITHFS(lines_, {}, {}, {},
                    Usual(Array{Usual(Array{Usual("Account Code"), Usual(Symbol("GLACISNO")), whole(14)}),
                                Usual(Array{Usual("Account Name"), Usual(account_name), whole(43)}),
                                Usual(Array{Usual("Debit"), Usual(side(true)), whole(14), whole(2)}),
                                Usual(Array{Usual("Credit"), Usual(side(false)), whole(14), whole(2)}),
                                Usual(Array{Usual("Ref V.No."), Usual(Symbol("GLREFVNO")), whole(12)}),
                                Usual(Array{Usual("Eff.Date"), Usual(Symbol("GLDUEDATE")), whole(12)})}));
  }
  const bool ok = ui::TBFORM::POSTINIT(std::move(owner), id, server, extra);
  if (gui::Control* n = ctl("MVHNO")) GLOBALNOCTRL(n);

  if (!settings::global_logic("LSETRESOLUTION")) fit_grid(true);

  // The list's default series, two characters padded to three.
  if (TBMASTERBROWSER && TBMASTERBROWSER->has_access(Symbol("DEFAULTVTSERIES"))) {
    const std::string s = rt::text_or_empty(TBMASTERBROWSER->get(Symbol("DEFAULTVTSERIES")));
    if (!util::trim(s).empty()) default_series_ = series_key(s);
  }
  set_value("MVHVTSERIES", Usual(default_series_));
  set_value("MVHVTNAME", Usual(std::string(20, ' ')));
  gui::Control* type = ctl("MVHVTNAME");
  if (type && type->has_method(Symbol("CREATETABLE"))) {
    type->send(Symbol("CREATETABLE"), {});
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(type)) {
      // Only the voucher types without a window of their own are offered.
      f->TBFILTER(Usual("Empty(VTWBLOCK)"));
      f->RETURNVALUE(Usual(default_series_));
    }
  }
  gui::Control* code = ctl("MVHMACISNO");
  gui::Control* name = ctl("MVHMACNAME");
  if (code && code->has_method(Symbol("CREATETABLE"))) {
    code->send(Symbol("CREATETABLE"), {});
    if (name && name->has_method(Symbol("CREATETABLE")) && code->has_access(Symbol("TBTABLE")))
      name->send(Symbol("CREATETABLE"), {code->get(Symbol("TBTABLE"))});
  }
  return ok;
}

void VOUCHERWINDOW::DESTROY() {
  rt::Ref<VOUCHERWINDOW> keep(this);
  ui::TBFORM::DESTROY();
  for (data::DBFSERVER* s : {accounts_.get(), types_.get(), lines_.get()})
    if (s && s->USED()) s->CLOSE();
}

bool VOUCHERWINDOW::QUERYCLOSE() {
  rt::Ref<VOUCHERWINDOW> keep(this);
  if (ISAPPENDMODE() && APPENDRECORD && !TBDETAILVISIBLE()) {
    cancel();
    return false;
  }
  return ui::TBFORM::QUERYCLOSE();
}

void VOUCHERWINDOW::fit_grid(bool journal) {
  if (settings::global_logic("LSETRESOLUTION")) return;
  if (TBDETAILBROWSER) TBDETAILBROWSER->set_geometry(TBDETAILBROWSER->origin(), journal ? JVBROWSERSIZE : MABROWSERSIZE);
}

// ============================================================ new and existing vouchers

void VOUCHERWINDOW::TBINIT() {
  enable("MVHVTNAME", true);
  enable("MVHNO", true);
  if (date().empty()) {
    set_value("MVHDATE", Usual(settings::global_date("CURRENTDATE", rt::Date::today())));
    set_value("MVHVTSERIES", Usual(default_series_));
    set_value("MVHVTNAME", Usual(std::string(20, ' ')));
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(ctl("MVHVTNAME"))) f->RETURNVALUE(Usual(default_series_));
  }
  set_value("MVHNO", whole(0));
  set_value("MVHREFVNO", Usual(std::string(10, ' ')));
  set_value("MVHREFDATE", Usual(rt::Date()));
  set_value("MVHDRPART", Usual(std::string()));
  totals = {};
  fit_grid(true);
  UPDATEFOOTER();
  SETSCOPE(false);
  MVSISNO1 = kMasterLine;
}

void VOUCHERWINDOW::TBREAD() {
  data::DBFSERVER* h = SERVER();
  enable("MVHVTNAME", false);
  enable("MVHNO", false);
  enable("MVHMACISNO", false);
  enable("MVHMACNAME", false);
  set_value("MVHNO", whole(static_cast<long>(std::lround(util::read_number(text_at(*h, "VHNO"))))));
  set_value("MVHDATE", h->FIELDGET(Usual("VHDATE")));
  const std::string sr = padded(text_at(*h, "VHVTSERIES"), 3);
  set_value("MVHVTSERIES", Usual(sr));
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(ctl("MVHVTNAME"))) f->RETURNVALUE(Usual(sr));
  set_value("MVHREFVNO", Usual(text_at(*h, "VHREFVNO")));
  set_value("MVHREFDATE", h->FIELDGET(Usual("VHREFDATE")));
  std::string narration;
  if (auto* v = dynamic_cast<data::accounting::VHEADER*>(h)) narration = util::trim(v->VHNARRATION());
  set_value("MVHDRPART", Usual(narration));
  totals = {};
  set_value("MVHMREFVNO", REFVALUE(std::string(10, ' ')));
  VALIDVTSERIES();
  MACISNO = padded(text_at(*h, "VHACISNO"), 7);
  if (util::trim(MACISNO).empty()) MACISNO.clear();
  set_value("MVHMACISNO", Usual(padded(MACISNO, 7)));
  std::string name(40, ' ');
  if (accounts_ && accounts_->USED() && has_master() && accounts_->SEEK(Usual(padded(MACISNO, 7))))
    name = text_at(*accounts_, "ACNAME");
  set_value("MVHMACNAME", Usual(name));
  enable("MVHMACISNO", false);
  enable("MVHMACNAME", false);
  CALCTOTALS();
  fit_grid(!has_master());
  UPDATEFOOTER();
  SETSCOPE(true);
}

void VOUCHERWINDOW::TBFORMAT() {
  PVTSERIES = series();
  type_picked();
}

bool VOUCHERWINDOW::type_picked() {
  std::string prompt;
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(ctl("MVHVTNAME"))) {
    const std::string sr = series_key(rt::text_or_empty(f->RETURNVALUE()));
    if (!util::trim(sr).empty()) set_value("MVHVTSERIES", Usual(sr));
  }
  if (types_ && types_->USED() && types_->SEEK(Usual(series()))) {
    prompt = text_at(*types_, "VTRVPROMPT");
    if (util::trim(text("MVHVTNAME")).empty()) set_value("MVHVTNAME", Usual(text_at(*types_, "VTNAME")));
  }
  VoucherType t;
  t.ref_prompt = prompt;
  const AppliedType a = applied_type(t, false, false);
  if (gui::Control* h = ctl("HEADREFNO")) h->set_caption(a.ref_heading);
  LCHQPRMPT = a.cheque_prompt;
  return true;
}

void VOUCHERWINDOW::TBSHOW() {
  if (gui::Control* h = ctl("HEADDUEDATE")) h->set_caption(MVTCRDAYS > 0 ? "Due Date" : "Eff.Date");
  // A line just saved shows in the grid while the next one is typed.
  if (auto* grid = dynamic_cast<ui::TBBROWSER*>(TBDETAILBROWSER.get())) grid->refresh();
}

bool VOUCHERWINDOW::VALIDVTSERIES() {
  const std::string sr = series();
  VoucherType t;
  if (types_ && types_->USED() && types_->SEEK(Usual(sr))) t = voucher_type_of(*types_);
  const bool adding = ISAPPENDMODE();
  const AppliedType a = applied_type(t, adding, settings::global_logic("WITHCODES"));
  if (adding) {
    MSTDPART = t.narration;
    MACISNO = t.account;
    set_value("MVHMACISNO", Usual(padded(MACISNO, 7)));
    std::string name(40, ' ');
    if (accounts_ && accounts_->USED() && has_master() && accounts_->SEEK(Usual(padded(MACISNO, 7))))
      name = text_at(*accounts_, "ACNAME");
    set_value("MVHMACNAME", Usual(name));
    if (!util::trim(sr).empty() && (number() == 0 || PVTSERIES != sr)) {
      data::DBFSERVER* headers = SERVER();
      data::GLOBALTABLE* node = data::global_table();
      if (headers && headers->USED() && node) {
        const NextNumber next = next_voucher_number(*headers, sr);
        long n = next.number;
        if (reserve_number(*node, *headers, holder(), sr, n).empty()) {
          set_value("MVHNO", whole(n));
          if (next.last_date) set_value("MVHDATE", Usual(*next.last_date));
        } else {
          // Nothing was reserved: the number has to be typed.
          set_value("MVHNO", whole(0));
        }
      }
    }
  }
  if (date().empty()) set_value("MVHDATE", Usual(settings::global_date("CURRENTDATE", rt::Date::today())));
  PVTSERIES = sr;
  MACDRFLAG = t.account_debit;
  MACEDIT = t.account_editable;
  MVTCRDAYS = t.credit_days;
  MRVTYPE = t.ref_kind.empty() ? std::string("C") : t.ref_kind.substr(0, 1);
  MRVDEC = t.ref_decimals;
  MRVPICT = a.reference.picture;
  MRVFSNAME = a.reference.field_spec;
  if (auto* r = dynamic_cast<ui::TBSINGLELINEEDIT*>(ctl("MVHMREFVNO"))) {
    const std::string old = util::trim(rt::text_or_empty(r->value()));
    const Usual was = r->value();
    r->FIELDSPEC(reference_spec());
    r->PICTURE(MRVPICT);
    if (was.is_number())
      r->VALUE(REFVALUE(util::TRANS(was, MRVPICT)));
    else
      r->VALUE(REFVALUE(old.empty() ? std::string(10, ' ') : std::string(old)));
  }
  if (adding) set_value("MVHDRPART", Usual(util::trim(MSTDPART)));
  if (!has_master()) {
    enable("MVHMACISNO", false);
    enable("MVHMACNAME", false);
    fit_grid(true);
  } else {
    enable("MVHMACISNO", adding && MACEDIT && settings::global_logic("WITHCODES") && APPENDRECORD);
    enable("MVHMACNAME", adding && MACEDIT && APPENDRECORD);
    fit_grid(false);
  }
  (void)a.code_enabled;
  SETSCOPE(true);
  TBSHOW();
  return true;
}

// ============================================================ numbers

bool VOUCHERWINDOW::TBFORMLOAD() {
  if (ISAPPENDMODE()) return VALIDVTSERIES();
  data::GLOBALTABLE* node = data::global_table();
  if (!node) return true;
  return mark_open(*node, holder(), series(), number()).empty();
}

bool VOUCHERWINDOW::TBFORMUNLOAD(bool saved) {
  if (data::GLOBALTABLE* node = data::global_table(); node && number() > 0)
    release_number(*node, holder(), ISAPPENDMODE(), series(), number(), saved);
  return true;
}

bool VOUCHERWINDOW::GLOBALUNIQUECHECK(const Usual& value, gui::Control* control, bool message, const Usual&) {
  const long n = static_cast<long>(std::lround(rt::number_or_zero(value)));
  if (n <= 0) return false;
  data::DBFSERVER* h = SERVER();
  if (!h || !h->USED()) return false;
  const std::int64_t current = APPENDRECORD ? 0 : h->RECNO();
  if (!number_used(*h, series(), n, current)) return true;
  if (message)
    util::error_box("Duplicate " + (control ? control->caption() : std::string(kNumberCaption)) + "\r\nNot Allowed");
  return false;
}

bool VOUCHERWINDOW::TBVALID_MVHNO(const Usual& v) {
  const long n = static_cast<long>(std::lround(rt::number_or_zero(v)));
  if (!GLOBALUNIQUECHECK(v, ctl("MVHNO"), true)) return false;
  data::GLOBALTABLE* node = data::global_table();
  data::DBFSERVER* h = SERVER();
  if (node && h && h->USED()) {
    const std::string why = take_typed_number(*node, *h, holder(), series(), n, APPENDRECORD ? 0 : h->RECNO());
    // The node table has shown its own box for a number held elsewhere.
    if (!why.empty()) return false;
  }
  SETSCOPE(true);
  return true;
}

// ============================================================ the grid and the totals

bool VOUCHERWINDOW::SETSCOPE(bool show_lines) {
  if (!lines_ || !lines_->USED()) return true;
  if (show_lines) {
    // The master row shows the master line; a deletion takes it with the rest.
    const bool skip_master = has_master() && !ISDELETEMODE();
    lines_->ORDERSCOPE(0, Usual(key() + (skip_master ? "\x80\x81" : kMasterLine)));
    lines_->ORDERSCOPE(1, Usual(key() + kLastLine));
  } else {
    lines_->ORDERSCOPE(0, Usual("B"));
    lines_->ORDERSCOPE(1, Usual("A"));
  }
  lines_->GOBOTTOM();
  if (auto* grid = dynamic_cast<ui::TBBROWSER*>(TBDETAILBROWSER.get())) grid->refresh();
  return true;
}

void VOUCHERWINDOW::CALCTOTALS() {
  data::OpenAs how;
  how.order = Usual("GL_SR");
  data::OpenedTable<data::accounting::GRLEDGER> g(how);
  if (!g) return;
  const std::string k = key();
  g->SEEK(Usual(k), Usual(true));
  if (has_master() && !g->EOF_() && text_at(*g, "GLVTSERIES") + text_at(*g, "GLVHNO") == k)
    set_value("MVHMREFVNO", REFVALUE(text_at(*g, "GLREFVNO")));
  for (; !g->EOF_(); g->SKIP(1)) {
    if (padded(text_at(*g, "GLVTSERIES"), 3) + padded(text_at(*g, "GLVHNO"), 6) != k) break;
    const std::string serial = text_at(*g, "GLISNO");
    const bool master_line = has_master() && serial == kMasterLine &&
                             padded(text_at(*g, "GLACISNO"), 7) == padded(MACISNO, 7);
    if (!master_line) totals.add(number_at(*g, "GLAMOUNT"));
    MVSISNO1 = serial;
  }
}

void VOUCHERWINDOW::UPDATEFOOTER() {
  row_ = master_row(totals, has_master(), MACDRFLAG);
  set_value("MDRTOTAL", Usual(row_.footer_debit));
  set_value("MCRTOTAL", Usual(row_.footer_credit));
  if (has_master()) {
    set_value("MVHMDRAMOUNT", Usual(row_.master_debit));
    set_value("MVHMCRAMOUNT", Usual(row_.master_credit));
  }
}

Usual VOUCHERWINDOW::REFVALUE(const std::string& reference) const {
  if (MRVTYPE == "N") return Usual(reference_number(reference));
  return Usual(reference);
}

void VOUCHERWINDOW::UPDATEREFNO(const std::string& reference, int sign) {
  if (!has_master() || MRVTYPE != "N") return;
  const double now = rt::number_or_zero(value("MVHMREFVNO"));
  set_value("MVHMREFVNO", Usual(now + reference_number(reference) * sign));
}

// ============================================================ checks and saving

std::string VOUCHERWINDOW::TBVALIDATERECORD(bool final_check) {
  if (has_master() && util::trim(text("MVHMACISNO")).empty()) return "Empty Master Account";
  if (util::trim(text("MVHVTNAME")).empty()) {
    if (gui::Control* c = ctl("MVHVTNAME")) set_focus(c);
    return "Empty Voucher Type";
  }
  if (number() <= 0) {
    if (gui::Control* c = ctl("MVHNO")) set_focus(c);
    return "Empty Voucher No";
  }
  if (!final_check) return {};
  if (std::string why = balance_refusal(totals, has_master(), MACDRFLAG); !why.empty()) return why;
  return lock_lines();
}

std::string VOUCHERWINDOW::lock_lines() {
  if (!lines_ || !lines_->USED()) return {};
  util::PreservedServer keep(*lines_);
  lines_->ORDERSCOPE(0);
  lines_->ORDERSCOPE(1);
  const std::string k = key();
  std::size_t busy = 0;
  for (lines_->SEEK(Usual(k), Usual(true)); !lines_->EOF_(); lines_->SKIP(1)) {
    if (padded(text_at(*lines_, "GLVTSERIES"), 3) + padded(text_at(*lines_, "GLVHNO"), 6) != k) break;
    if (!lines_->RLOCK(lines_->RECNO())) ++busy;
  }
  if (busy == 0) return {};
  lines_->UNLOCK();
  return std::to_string(busy) + (busy == 1 ? " line of the voucher is" : " lines of the voucher are") +
         " in use by another user. The voucher was not saved.";
}

void VOUCHERWINDOW::TBUPDATE(bool final_save) {
  data::DBFSERVER* h = SERVER();
  const std::string sr = series();
  const std::string no = number_text();
  h->FIELDPUT(Usual("VHVTSERIES"), Usual(sr));
  h->FIELDPUT(Usual("VHNO"), Usual(no));
  h->FIELDPUT(Usual("VHDATE"), Usual(date()));
  h->FIELDPUT(Usual("VHREFVNO"), Usual(text("MVHREFVNO")));
  h->FIELDPUT(Usual("VHREFDATE"), Usual(reference_date()));
  h->FIELDPUT(Usual("VHAMOUNT"), Usual(std::fabs(has_master() ? row_.balancing : totals.credit)));
  h->FIELDPUT(Usual("VHACISNO"), Usual(padded(has_master() ? text("MVHMACISNO") : std::string(), 7)));
  if (auto* v = dynamic_cast<data::accounting::VHEADER*>(h)) v->set_narration(util::trim(text("MVHDRPART")));
  h->COMMIT();

  if (!final_save) {
    enable("MVHVTNAME", false);
    enable("MVHNO", false);
    enable("MVHMACISNO", false);
    enable("MVHMACNAME", false);
  }

  if (final_save && lines_ && lines_->USED()) {
    data::accounting::ACCOUNT* a = accounts();
    const rt::Date d = date();
    util::NotificationPause quiet(lines_.get());
    const Usual top = lines_->ORDERSCOPE(0);
    const Usual bottom = lines_->ORDERSCOPE(1);
    if (has_master() && a) {
      // The lines were locked by the check before this save. The master
      // line and the balances it moves are one posting: a balance that
      // cannot move takes the line back with it.
      const std::string master_code = padded(text("MVHMACISNO"), 7);
      const double amount = row_.signed_amount();
      accounting::engine::PostingUnit unit(util::trim(sr) + " " + no);
      std::string why = unit.failure();
      std::string notice;
      try {
        if (why.empty() && lines_->SEEK(Usual(key() + kMasterLine))) {
          const double old = number_at(*lines_, "GLAMOUNT");
          if (!a->post_to_balance(text_at(*lines_, "GLACISNO"), -old, false))
            why = "The balance of account " + util::trim(text_at(*lines_, "GLACISNO")) + " could not be changed.";
        } else if (why.empty() && lines_->APPEND()) {
          lines_->FIELDPUT(Usual("GLVTSERIES"), Usual(sr));
          lines_->FIELDPUT(Usual("GLVHNO"), Usual(no));
          lines_->FIELDPUT(Usual("GLISNO"), Usual(std::string(kMasterLine)));
        } else if (why.empty()) {
          why = "The master line could not be added.";
        }
        if (why.empty()) {
          lines_->FIELDPUT(Usual("GLDATE"), Usual(d));
          lines_->FIELDPUT(Usual("GLACISNO"), Usual(master_code));
          lines_->FIELDPUT(Usual("GLAMOUNT"), Usual(amount));
          lines_->FIELDPUT(Usual("GLREFVNO"),
                           Usual(master_reference_text(MRVTYPE == "N", rt::number_or_zero(value("MVHMREFVNO")), MRVPICT)));
          if (!lines_->COMMIT()) why = "The master line could not be written.";
        }
        if (why.empty() && !a->post_to_balance(master_code, amount, true, &notice))
          why = "The balance of account " + util::trim(master_code) + " could not be changed.";
      } catch (const std::exception& e) {
        why = e.what();
      }
      if (why.empty()) why = unit.commit();
      if (!why.empty()) {
        unit.rollback(why);
        util::error_box("The master line of the voucher could not be posted: " + why + " Please check the voucher.");
      } else if (!notice.empty()) {
        util::info_box("Cash Balance", notice);
      }
    }
    // Every line keeps the header's date.
    lines_->ORDERSCOPE(0);
    lines_->ORDERSCOPE(1);
    const std::string k = key();
    for (lines_->SEEK(Usual(k), Usual(true)); !lines_->EOF_(); lines_->SKIP(1)) {
      if (padded(text_at(*lines_, "GLVTSERIES"), 3) + padded(text_at(*lines_, "GLVHNO"), 6) != k) break;
      const Usual ld = lines_->FIELDGET(Usual("GLDATE"));
      if (!(ld.is_date() && ld.as_date() == d)) {
        lines_->FIELDPUT(Usual("GLDATE"), Usual(d));
        lines_->COMMIT();
      }
    }
    lines_->UNLOCK();
    lines_->ORDERSCOPE(0, top);
    lines_->ORDERSCOPE(1, bottom);
    lines_->GOBOTTOM();
    h->SKIP(0);
  }
  ui::TBFORM::TBUPDATE(final_save);
}

bool VOUCHERWINDOW::UPDATELOG(const Usual&, const Usual&, const Usual&, const Usual&, const Usual&) {
  if (!trn_log_wanted()) return true;
  const double amount = std::fabs(has_master() ? row_.balancing : totals.credit);
  return ui::TBFORM::UPDATELOG(Usual("VHEADER"), whole(number()), whole(0), whole(0), Usual(amount));
}

void VOUCHERWINDOW::TBDELETE(bool move) {
  if (auto* v = dynamic_cast<data::accounting::VHEADER*>(SERVER()); v && v->USED() && !v->EOF_()) v->DELETEPART();
  ui::TBFORM::TBDELETE(move);
}

bool VOUCHERWINDOW::TBSETFOCUS() {
  gui::Control* c = ISAPPENDMODE() && APPENDRECORD ? ctl("MVHVTNAME") : ctl("MVHDATE");
  if (c && c->enabled()) set_focus(c);
  return true;
}

// ============================================================ commands

void VOUCHERWINDOW::add_toolbar() {
  ui::TBFORM::ADDTOOLBAR(false, true);
  TBTOOLBARADDGAP();
  TBTOOLBARADD("F6", Symbol("KEYF6"), Usual("F6 => Create Cheque Entry"));
  if (!ISDELETEMODE() && !ISVIEWMODE()) {
    TBTOOLBARADD("F2", Symbol("KEYF2"), Usual("F2 => Enter Adjustments"));
    TBTOOLBARADD("F3", Symbol("KEYF3"), Usual("F3 => Display Adjustments"));
  }
  TBTOOLBARSHOW();
}

bool VOUCHERWINDOW::line_modify() {
  if (lines_ && lines_->USED() && !lines_->EOF_() &&
      (money::significant(number_at(*lines_, "GLLINK")) || money::significant(number_at(*lines_, "GLLINKED")))) {
    util::info_box("Can Not Modify", "Voucher already Linked");
    return false;
  }
  return rt::is_true(ui::TBFORM::TBMODIFY());
}

bool VOUCHERWINDOW::cancel() {
  rt::Ref<VOUCHERWINDOW> keep(this);
  if (TBDETAILVISIBLE()) return false;
  if (ISAPPENDMODE() && !APPENDRECORD) {
    // The header and lines of this voucher are already stored.
    if (!util::yes_no_box(caption(), "The lines entered are saved. Quit and delete this voucher?")) {
      TBSETFOCUS();
      return false;
    }
    if (!discard_saved_voucher()) {
      TBSETFOCUS();
      return false;
    }
  }
  return ui::TBFORM::TBCANCEL();
}

bool VOUCHERWINDOW::cancel_off() {
  // A line being saved: its form is still open over this one.
  if (TBDETAILVISIBLE()) return true;
  return DISABLECANCELBUTTON();
}

bool VOUCHERWINDOW::discard_saved_voucher() {
  data::DBFSERVER* h = SERVER();
  data::accounting::GRLEDGER* g = lines();
  data::accounting::ACCOUNT* a = accounts();
  if (!h || !g || !a) return false;
  if (std::string why = lock_lines(); !why.empty()) {
    util::error_box(std::string("The voucher was not deleted: ") + why.substr(0, why.find(". ")) + ".");
    return false;
  }
  {
    util::NotificationPause quiet(g);
    g->ORDERSCOPE(0, Usual(key() + kMasterLine));
    g->ORDERSCOPE(1, Usual(key() + kLastLine));
    for (g->GOTOP(); !g->EOF_();) {
      std::string notice;
      if (Posted p = remove_line_effects(*g, *a, LCHQPRMPT, &notice); !p) {
        g->UNLOCK();
        util::error_box(p.reason);
        SETSCOPE(true);
        return false;
      }
      g->DELETE_();
      g->COMMIT();
      g->SKIP(1);
    }
    g->UNLOCK();
  }
  if (auto* v = dynamic_cast<data::accounting::VHEADER*>(h)) v->DELETEPART();
  h->DELETE_();
  h->COMMITANDUNLOCK();
  totals = {};
  SETSCOPE(false);
  return true;
}

bool VOUCHERWINDOW::KEYADJUSTMENT(int mode) {
  if (NDETAILCOUNT <= 0 || !lines_ || !lines_->USED() || lines_->EOF_()) return true;
  LINKADJWINDOWDISPLAY(this, text_at(*lines_, "GLVTSERIES"), text_at(*lines_, "GLVHNO"), text_at(*lines_, "GLISNO"),
                       mode);
  return true;
}

bool VOUCHERWINDOW::KEYF6() {
  util::info_box("Information", "Please Use PDC Issue Option");
  return true;
}

bool VOUCHERWINDOW::UPDATENARRATION() {
  data::OpenAs how;
  how.order = Usual("LINK_SR");
  how.optional = true;
  how.quiet = true;
  data::OpenedTable<data::DBFSERVER> links(data::create_table(Symbol("LINK"), data::unopened()), how);
  data::accounting::GRLEDGER* g = lines();
  if (!links || !g) return true;
  std::string narration = util::trim(text("MVHDRPART"));
  const std::string head = series() + number_text();
  for (links->SEEK(Usual(head)); !links->EOF_(); links->SKIP(1)) {
    if (padded(text_at(*links, "LINKGLSR"), 3) + padded(text_at(*links, "LINKGLVN"), 6) != head) break;
    narration += text_at(*links, "LINKEDGLSR") + "-" + text_at(*links, "LINKEDGLVN");
  }
  util::NotificationPause quiet(g);
  g->ORDERSCOPE(0);
  g->ORDERSCOPE(1);
  if (g->SEEK(Usual(head + kMasterLine))) g->set_narration(narration);
  SETSCOPE(true);
  return true;
}

bool VOUCHERWINDOW::master_code_picked() {
  std::string name(40, ' ');
  if (accounts_ && accounts_->USED() && accounts_->SEEK(Usual(padded(text("MVHMACISNO"), 7))))
    name = text_at(*accounts_, "ACNAME");
  set_value("MVHMACNAME", Usual(name));
  return true;
}

bool VOUCHERWINDOW::master_name_picked() {
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(ctl("MVHMACNAME"))) {
    const std::string code = rt::text_or_empty(f->RETURNVALUE());
    if (!util::trim(code).empty()) set_value("MVHMACISNO", Usual(padded(code, 7)));
  }
  return true;
}

void VOUCHERWINDOW::on_key_down(const gui::Event& e) {
  rt::Ref<VOUCHERWINDOW> keep(this);
  ui::TBFORM::on_key_down(e);
  if (destroyed() || (e.modifiers & (gui::ModAlt | gui::ModControl | gui::ModShift))) return;
  switch (e.key) {
    case gui::vk::F2: KEYADJUSTMENT(1); break;
    case gui::vk::F3: KEYADJUSTMENT(2); break;
    case gui::vk::F6: KEYF6(); break;
    case gui::vk::F10:
      if (auto* n = dynamic_cast<masters::TBNARRATIONEDIT*>(ctl("MVHDRPART"))) n->OPENTABLE();
      break;
    default: break;
  }
}

const rt::ClassInfo& VOUCHERWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> VOUCHERWINDOW& { return static_cast<VOUCHERWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("VOUCHERWINDOW", &ui::TBFORM::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<VOUCHERWINDOW>()); })
          .method("ADDTOOLBAR",
                  [self](rt::Object& o, Args) {
                    self(o).add_toolbar();
                    return Usual();
                  })
          .method("TBMODIFY", [self](rt::Object& o, Args) { return Usual(self(o).line_modify()); })
          .method("TBCANCEL", [self](rt::Object& o, Args) { return Usual(self(o).cancel()); })
          .method("DISABLECANCELBUTTON", [self](rt::Object& o, Args) { return Usual(self(o).cancel_off()); })
          .method("TBVALID_MVHNO", [self](rt::Object& o, Args a) { return Usual(self(o).TBVALID_MVHNO(rt::arg(a, 0))); })
          .method("TBSLEVALID_MVHVTNAME",
                  [self](rt::Object& o, Args) {
                    self(o).type_picked();
                    return Usual(self(o).VALIDVTSERIES());
                  })
          .method("TBSLEVALID_MVHMACISNO", [self](rt::Object& o, Args) { return Usual(self(o).master_code_picked()); })
          .method("TBSLEVALID_MVHMACNAME", [self](rt::Object& o, Args) { return Usual(self(o).master_name_picked()); })
          .method("VALIDVTSERIES", [self](rt::Object& o, Args) { return Usual(self(o).VALIDVTSERIES()); })
          .method("KEYF2", [self](rt::Object& o, Args) { return Usual(self(o).KEYADJUSTMENT(1)); })
          .method("KEYF3", [self](rt::Object& o, Args) { return Usual(self(o).KEYADJUSTMENT(2)); })
          .method("KEYF6", [self](rt::Object& o, Args) { return Usual(self(o).KEYF6()); })
          .method("UPDATENARRATION", [self](rt::Object& o, Args) { return Usual(self(o).UPDATENARRATION()); })
          .method("UPDATEFOOTER",
                  [self](rt::Object& o, Args) {
                    self(o).UPDATEFOOTER();
                    return Usual();
                  })
          .access("GLOBALSR", [self](rt::Object& o) { return Usual(self(o).series()); })
          .access("LCHQPRMPT", [self](rt::Object& o) { return Usual(self(o).LCHQPRMPT); })
          .access("TBDETAILWINDOWATTOP", [](rt::Object&) { return Usual(false); })
          .access("TBDETAILWINDOWATTOPONGRID", [](rt::Object&) { return Usual(false); });
  return c;
}

}  // namespace quim::accounting::vouchers
