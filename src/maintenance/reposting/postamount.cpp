#include "maintenance/reposting/postamount.h"

#include <algorithm>
#include <cmath>

#include "accounting/ledgerpost.h"
#include "accounting/postingtools.h"
#include "accounting/purchasepost.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/opened_table.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/event.h"
#include "platform/gui/host.h"
#include "platform/runtime/symbol.h"
#include "ui/browse/table.h"
#include "ui/grid/arrayserver.h"
#include "ui/grid/grid.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/dlgtemplate.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::maintenance::reposting {

using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Symbol;
using rt::Usual;

namespace {

double r2(double v) { return money::round(v, 2); }

std::size_t index_of(const std::vector<std::string>& accounts, const std::string& account) {
  const std::string key = padded(account, 7);
  for (std::size_t i = 0; i < accounts.size(); ++i)
    if (padded(accounts[i], 7) == key) return i;
  return accounts.size();
}

}  // namespace

std::string side_of(double signed_amount) { return signed_amount < 0 ? "Dr" : "Cr"; }

PostingAmounts PostingAmounts::load(const std::vector<std::string>& accounts, const std::vector<double>& computed,
                                    const std::vector<PostedLine>* ledger,
                                    const std::function<std::string(const std::string&)>& name_of) {
  PostingAmounts p;
  // One row per account: a computed account met twice adds up.
  std::vector<std::string> a;
  std::vector<double> c;
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    const double amount = i < computed.size() ? computed[i] : 0;
    const std::size_t at = i == 0 ? a.size() : index_of(a, accounts[i]);
    if (at < a.size()) {
      c[at] = r2(c[at] + amount);
    } else {
      a.push_back(accounts[i]);
      c.push_back(amount);
    }
  }
  std::vector<double> posting(a.size(), 0.0);
  bool found = false;
  if (ledger) {
    std::vector<bool> seen(a.size(), false);
    for (const PostedLine& l : *ledger) {
      found = true;
      const bool party_line = l.GLISNO == accounting::kMainLine;
      const std::size_t at = party_line && !a.empty() ? 0 : index_of(a, l.GLACISNO);
      if (at < a.size()) {
        // Lines of one account add up.
        posting[at] = seen[at] ? r2(posting[at] + l.GLAMOUNT) : l.GLAMOUNT;
        seen[at] = true;
      } else if (l.GLISNO.empty() || l.GLISNO[0] != accounting::kAdjustmentMark) {
        a.push_back(l.GLACISNO);
        c.push_back(0);
        posting.push_back(l.GLAMOUNT);
        seen.push_back(true);
      } else if (!posting.empty()) {
        posting[0] = r2(posting[0] + l.GLAMOUNT);
      }
    }
  }
  if (!found) posting = c;
  for (std::size_t i = 0; i < a.size(); ++i) {
    PostingAmountRow r;
    r.ACISNO = a[i];
    if (name_of) r.ACNAME = name_of(a[i]).substr(0, 30);
    r.PAMOUNT = std::fabs(posting[i]);
    r.PCDPRMPT = side_of(posting[i]);
    r.CAMOUNT = std::fabs(c[i]);
    r.CCDPRMPT = side_of(c[i]);
    p.rows_.push_back(std::move(r));
  }
  p.loaded_accounts_ = a;
  p.loaded_amounts_ = posting;
  return p;
}

bool PostingAmounts::set_posting(std::size_t row, double amount) {
  if (row < 2 || row > rows_.size()) return false;
  rows_[row - 1].PAMOUNT = r2(std::fabs(amount));
  return true;
}

void PostingAmounts::copy_computed() {
  for (PostingAmountRow& r : rows_) {
    r.PAMOUNT = r.CAMOUNT;
    r.PCDPRMPT = r.CCDPRMPT;
  }
}

double PostingAmounts::balance() const {
  double sum = 0;
  for (const PostingAmountRow& r : rows_) sum = r2(sum + r.posting());
  return sum;
}

bool PostingAmounts::balanced(double epsilon) const { return std::fabs(balance()) < epsilon; }

std::string PostingAmounts::unbalanced_text() const {
  return "Voucher Is unbalanced By " + util::trim(util::TRANS(Usual(balance()), "@CX ########.##"));
}

void PostingAmounts::take(std::vector<std::string>& accounts, std::vector<double>& amounts) const {
  accounts.clear();
  amounts.clear();
  for (const PostingAmountRow& r : rows_) {
    accounts.push_back(r.ACISNO);
    amounts.push_back(r2(r.posting()));
  }
}

void PostingAmounts::take_loaded(std::vector<std::string>& accounts, std::vector<double>& amounts) const {
  accounts = loaded_accounts_;
  amounts = loaded_amounts_;
}

std::vector<PostedLine> posted_lines(std::string_view series, std::string_view number) {
  std::vector<PostedLine> out;
  data::OpenedTable<data::accounting::GRLEDGER> g(accounting::open_in("GL_SR", data::Access::ReadOnly));
  if (!g) return out;
  const std::string key = padded(series, 3) + accounting::voucher_number(number);
  for (g->SEEK(Usual(key), Usual(true));
       !g->EOF_() && padded(text_at(*g, "GLVTSERIES"), 3) + padded(text_at(*g, "GLVHNO"), 6) == key; g->SKIP(1))
    if (!g->DELETED())
      out.push_back({padded(text_at(*g, "GLISNO"), 2), text_at(*g, "GLACISNO"), number_at(*g, "GLAMOUNT")});
  return out;
}

// ---------------------------------------------------------------- the dialog

namespace {

const gui::DialogTemplate& edit_template() {
  static const gui::ControlTemplate controls[] = {
      {"TBPUSHBUTTON", "PBF10", "F10=>Change Posting Amt With Calculated Amt", {1, 86, 164, 13}},
      {"TBPUSHBUTTON", "PBOK", "&Ok", {229, 86, 53, 13}, gui::tpl::DefaultButton},
      {"TBPUSHBUTTON", "DESTROY", "&Cancel", {286, 86, 54, 13}},
  };
  static const gui::DialogTemplate t{"EDITCODEAMTARRAY", 344, 102, ui::dialog_font(), "Edit Purchase Voucher",
                                     controls};
  return t;
}

}  // namespace

EDITCODEAMTARRAY::EDITCODEAMTARRAY() : TBDIALOGWINDOW(true) {}

void EDITCODEAMTARRAY::INIT() {
  TBDIALOGWINDOW::INIT();
  const gui::DialogUnits u = ui::build_template(*this, edit_template());
  set_caption("Edit Purchase Voucher");
  auto grid = rt::make_ref<ui::TBBROWSER>("MPOSTINGBROWSER");
  const auto [origin, size] = u.place({0, 0, 340, 86}, u.y(102));
  grid->INIT(*this, origin, size);
}

ui::TBBROWSER* EDITCODEAMTARRAY::browser() const {
  return dynamic_cast<ui::TBBROWSER*>(control(Symbol("MPOSTINGBROWSER")));
}

void EDITCODEAMTARRAY::fill() {
  rt::Array structure{Usual(rt::Array{Usual("ACISNO"), Usual("C"), Usual(7L), Usual(0L)}),
                      Usual(rt::Array{Usual("ACNAME"), Usual("C"), Usual(30L), Usual(0L)}),
                      Usual(rt::Array{Usual("PAMOUNT"), Usual("N"), Usual(13L), Usual(2L)}),
                      Usual(rt::Array{Usual("PCDPRMPT"), Usual("C"), Usual(2L), Usual(0L)}),
                      Usual(rt::Array{Usual("CAMOUNT"), Usual("N"), Usual(13L), Usual(2L)}),
                      Usual(rt::Array{Usual("CCDPRMPT"), Usual("C"), Usual(2L), Usual(0L)})};
  rt::Array rows;
  for (const PostingAmountRow& r : model_.rows())
    rows.add(Usual(rt::Array{Usual(r.ACISNO), Usual(r.ACNAME), Usual(r.PAMOUNT), Usual(r.PCDPRMPT), Usual(r.CAMOUNT),
                             Usual(r.CCDPRMPT)}));
  const std::int64_t at = CODEAMTSERVER && !CODEAMTSERVER->EOF_() ? CODEAMTSERVER->RECNO() : 1;
  if (!CODEAMTSERVER) CODEAMTSERVER = rt::make_ref<ui::BARRAYSERVER>(structure);
  CODEAMTSERVER->USE(rows);
  CODEAMTSERVER->GOTO(at);
  ui::TBBROWSER* g = browser();
  if (!g) return;
  // The columns at their widths, narrowed alike when they do not fit the
  // grid, then the last one widened to its edge.
  auto columns = [](double scale) {
    auto column = [scale](const char* caption, const char* field, long width, bool editable = false) {
      rt::Array c{Usual(caption), Usual(Symbol(field)), Usual(std::max(3L, static_cast<long>(width * scale)))};
      if (editable) {
        c.resize(9);
        c[9] = Usual(true);
      }
      return Usual(c);
    };
    return rt::Array{column("A/c Code", "ACISNO", 10),          column("Account Name", "ACNAME", 30),
                     column("Posting Amount", "PAMOUNT", 16, true), column(".", "PCDPRMPT", 3),
                     column("Calulated Amount", "CAMOUNT", 16),  column(".", "CCDPRMPT", 3)};
  };
  g->USEWITHFS(rt::Ref<util::TableServer>(CODEAMTSERVER), {}, {}, {}, Usual(columns(1.0)));
  const long total = g->TOTALCOLUMNWIDTH(), area = g->data_area_width();
  if (total > area && total > 0)
    g->USEWITHFS(rt::Ref<util::TableServer>(CODEAMTSERVER), {}, {}, {},
                 Usual(columns(static_cast<double>(area) / static_cast<double>(total) * 0.92)));
  g->SETCOLUMNWIDTHTOFIT(true);
  g->cell_edit_end = [this, g](const Usual& value, bool accept) {
    if (accept) CELLEDIT(ui::kCellEditAccepted, g->current_row(), 3, value);
    g->close_cell_editor();
    g->refresh();
    return true;
  };
  g->refresh();
}

bool EDITCODEAMTARRAY::show_amounts(PostingAmounts amounts) {
  rt::Ref<gui::Window> keep(this);
  RTNVAL = false;
  LEDITABLE = true;
  model_ = std::move(amounts);
  fill();
  if (gui::Control* ok = control(Symbol("PBOK"))) set_focus(ok);
  SHOWINCENTER();
  TBDIALOGWINDOW::SHOW();
  return RTNVAL;
}

bool EDITCODEAMTARRAY::SHOW(const Usual&, std::string_view series, const Usual& number, const Usual&,
                            std::vector<std::string>& accounts, std::vector<double>& amounts, bool read_ledger) {
  rt::Ref<gui::Window> keep(this);
  const std::string n = number.is_number() ? std::to_string(number.as_long())
                        : number.is_string() ? util::trim(number.str())
                                             : std::string();
  std::vector<PostedLine> ledger;
  if (read_ledger) ledger = posted_lines(series, n);
  data::OpenedTable<data::accounting::ACCOUNT> names(accounting::open_in("AC_SR", data::Access::ReadOnly, true));
  auto name_of = [&](const std::string& code) -> std::string {
    if (names && names->SEEK(Usual(padded(code, 7)))) return util::trim(text_at(*names, "ACNAME"));
    return {};
  };
  PostingAmounts model = PostingAmounts::load(accounts, amounts, read_ledger ? &ledger : nullptr, name_of);
  const bool ok = show_amounts(model);
  if (ok) model_.take(accounts, amounts);
  else model_.take_loaded(accounts, amounts);
  return ok;
}

bool EDITCODEAMTARRAY::PBF10() {
  model_.copy_computed();
  fill();
  if (ui::TBBROWSER* g = browser()) {
    if (CODEAMTSERVER) CODEAMTSERVER->GOTO(model_.rows().size() >= 2 ? 2 : 1);
    g->FOLLOWSERVER();
    g->SETCURRENTCOLUMNWITHFOCUS(3);
  }
  return true;
}

bool EDITCODEAMTARRAY::TBOK() {
  rt::Ref<gui::Window> keep(this);
  if (LEDITABLE && !model_.balanced(money::kTolerance)) {
    if (gui::has_host())
      gui::host().message_box(this, model_.unbalanced_text(), "Error", gui::mb::OK | gui::mb::ICONSTOP);
    return false;
  }
  RTNVAL = true;
  DESTROY();
  return true;
}

Usual EDITCODEAMTARRAY::CELLEDIT(int mode, int, int column, const Usual& value) {
  const std::size_t row = CODEAMTSERVER && !CODEAMTSERVER->EOF_() ? static_cast<std::size_t>(CODEAMTSERVER->RECNO()) : 0;
  if (mode == ui::kCellEditAskMouse || mode == ui::kCellEditAsk)
    return Usual(PostingAmounts::editable(row, static_cast<std::size_t>(column)));
  if (mode == ui::kCellEditAccepted) {
    if (!PostingAmounts::editable(row, static_cast<std::size_t>(column))) return Usual(false);
    model_.set_posting(row, rt::number_or_zero(value));
    CODEAMTSERVER->FIELDPUT(Usual("PAMOUNT"), Usual(model_.rows()[row - 1].PAMOUNT));
    CODEAMTSERVER->COMMIT();
    return Usual(true);
  }
  return {};
}

bool EDITCODEAMTARRAY::edit_current() {
  ui::TBBROWSER* g = browser();
  if (!g || !CODEAMTSERVER || CODEAMTSERVER->EOF_()) return false;
  if (!PostingAmounts::editable(static_cast<std::size_t>(CODEAMTSERVER->RECNO()), 3)) return false;
  g->SETCURRENTCOLUMNWITHFOCUS(3);
  return g->begin_cell_edit(3);
}

void EDITCODEAMTARRAY::KEYDOWN(int key, unsigned modifiers) {
  TBDIALOGWINDOW::KEYDOWN(key, modifiers);
  if (key == gui::vk::F10 && (modifiers & (gui::ModAlt | gui::ModControl | gui::ModShift)) == 0) PBF10();
}

const rt::ClassInfo& EDITCODEAMTARRAY::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> EDITCODEAMTARRAY& { return static_cast<EDITCODEAMTARRAY&>(o); };
  auto n = [](Args a, std::size_t i) { return static_cast<int>(rt::number_or_zero(rt::arg(a, i))); };
  static const rt::ClassInfo c =
      rt::ClassInfo("EDITCODEAMTARRAY", &TBDIALOGWINDOW::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<EDITCODEAMTARRAY>()); })
          .method("PBF10", [self](rt::Object& o, Args) { return Usual(self(o).PBF10()); })
          .method("PBOK", [self](rt::Object& o, Args) { return Usual(self(o).PBOK()); })
          .method("TBOK", [self](rt::Object& o, Args) { return Usual(self(o).TBOK()); })
          .method("CELLEDIT",
                  [self, n](rt::Object& o, Args a) { return self(o).CELLEDIT(n(a, 0), n(a, 1), n(a, 2), rt::arg(a, 3)); })
          .method("KEYDOWN", [self, n](rt::Object& o, Args a) {
            const int key = n(a, 0);
            const unsigned mods = static_cast<unsigned>(n(a, 1));
            EDITCODEAMTARRAY& d = self(o);
            if (key == gui::vk::F10 && (mods & (gui::ModAlt | gui::ModControl | gui::ModShift)) == 0) {
              d.PBF10();
              return Usual(0L);
            }
            if ((key == gui::vk::F2 || key == gui::vk::RETURN) && mods == 0 && d.edit_current()) return Usual(0L);
            return Usual();
          });
  return c;
}

void edit_posting_amounts(rt::Ref<gui::Window> owner, const std::string& series, long number, rt::Date date,
                          std::vector<std::string>& accounts, std::vector<double>& amounts, bool read_ledger) {
  register_posting_amount_dialog();
  rt::Ref<gui::Window> w = gui::Window::create(Symbol("EDITCODEAMTARRAY"), std::move(owner));
  auto* d = dynamic_cast<EDITCODEAMTARRAY*>(w.get());
  if (!d || d->destroyed()) return;
  d->SHOW(Usual(), series, Usual(number), Usual(date), accounts, amounts, read_ledger);
}

void register_posting_amount_dialog() {
  static const bool once = [] {
    rt::register_class(EDITCODEAMTARRAY::klass());
    // The purchase posting offers its computed voucher for editing here.
    accounting::purchase_voucher_edit() = [](const std::string& series, long number, rt::Date date,
                                             accounting::PostingArray& rows, bool load_posted) {
      if (!gui::has_host()) return;
      rt::Ref<gui::Window> owner;
      if (ui::framework_services().main_window)
        if (auto* w = dynamic_cast<gui::Window*>(ui::framework_services().main_window())) owner = rt::Ref<gui::Window>(w);
      edit_posting_amounts(owner, series, number, date, rows.accounts, rows.amounts, load_posted);
    };
    return true;
  }();
  (void)once;
}

}  // namespace quim::maintenance::reposting
