#include "accounting/receivables/linkbrowser.h"

#include <cmath>

#include "accounting/postingtools.h"
#include "accounting/receivables/linkadjwindow.h"
#include "accounting/receivables/linkrules.h"
#include "accounting/receivables/linkwindow.h"
#include "data/accounting/fields.h"
#include "data/opened_table.h"
#include "platform/runtime/error.h"
#include "platform/runtime/settings.h"
#include "settings/globalvalues.h"
#include "util/dates.h"
#include "util/money.h"
#include "util/tablestate.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::accounting::receivables {

using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

std::string settling_key(data::DBFSERVER& l) {
  return padded(text_at(l, "LINKGLSR"), 3) + padded(text_at(l, "LINKGLVN"), 6) + padded(text_at(l, "LINKGLIS"), 2);
}

// Stands the ledger on one line, found by its whole key or not at all,
// and reads it afresh: another server may have just written it.
bool seek_exact(data::accounting::GRLEDGER& g, const std::string& key) {
  rt::SettingGuard<bool> exact(&rt::RunSettings::softseek, false);
  if (!g.SEEK(Usual(key)) || g.EOF_()) return false;
  g.SKIP(0);
  return true;
}

Usual col(const char* caption, const char* field, long width, long decimals = -1) {
  Array a{Usual(caption), Usual(Symbol(field)), Usual(width)};
  if (decimals >= 0) a.add(Usual(decimals));
  return Usual(a);
}

rt::Date start_date() {
  const Usual d = settings::global_value("SDATE");
  return d.is_date() ? d.as_date() : rt::Date();
}

// Whether a post-dated cheque names the bill of a link.
bool pdc_names(std::string_view series, std::string_view number, std::string_view line) {
  data::OpenAs how;
  how.access = data::Access::ReadOnly;
  how.optional = true;
  how.quiet = true;
  data::OpenedTable<data::DBFSERVER> d(data::create_table(Symbol("PDCDTL"), data::unopened()), how);
  if (!d) return false;
  const std::string key = padded(series, 3) + padded(number, 6) + padded(line, 2);
  for (d->GOTOP(); !d->EOF_(); d->SKIP(1))
    if (padded(text_at(*d, "PD2BILLSR"), 3) + padded(text_at(*d, "PD2GLVHNO"), 6) + padded(text_at(*d, "PD2GLISNO"), 2) ==
        key)
      return true;
  return false;
}

}  // namespace

bool account_links_locked(rt::Date voucher_date) {
  // The entry forms' rule: the lock holds every operator but a super user
  // working without a user code.
  std::string user = rt::text_or_empty(settings::global_value("CUSERCODE"));
  if (!settings::global_value("CUSERCODE").is_string())
    if (auto& f = util::services().user_code) user = f();
  const bool holds = !(settings::global_logic("SUPERUSER") && util::trim(user).empty());
  return voucher_date_locked(voucher_date, settings::global_date("LOCKDATE", util::working_dates().LOCKDATE), holds);
}

// ============================================================ the server

void LINKBROWSERSERVER::PREINIT(const Usual& arg) {
  CDBFNAME = "LINK.DBF";
  data::accounting::LINK::PREINIT(arg);
}

rt::Date LINKBROWSERSERVER::LINKDATE() {
  if (!GRLEDGER || !GRLEDGER->USED() || EOF_()) return {};
  if (!seek_exact(*GRLEDGER, settling_key(*this))) return {};
  const Usual d = GRLEDGER->FIELDGET(Usual("GLDATE"));
  return d.is_date() ? d.as_date() : rt::Date();
}

std::string LINKBROWSERSERVER::LINKPART() {
  if (!GRLEDGER || !GRLEDGER->USED() || EOF_()) return {};
  const std::string text =
      GRLEDGER->GETNARRATION(text_at(*this, "LINKGLSR"), text_at(*this, "LINKGLVN"), text_at(*this, "LINKGLIS"), true);
  return text.substr(0, std::min<std::size_t>(35, text.size()));
}

std::string LINKBROWSERSERVER::LINKEDREFNO() {
  if (EOF_()) return {};
  return linked_ref_text(text_at(*this, "LINKEDGLSR"), text_at(*this, "LINKEDGLVN"));
}

std::string LINKBROWSERSERVER::LINKNO() {
  if (EOF_()) return {};
  return padded(text_at(*this, "LINKGLSR"), 3) + "-" + text_at(*this, "LINKGLVN");
}

double LINKBROWSERSERVER::LINKDRAMOUNT() {
  const double a = EOF_() ? 0 : number_at(*this, "LINKAMOUNT");
  return a < 0 ? -a : 0;
}

double LINKBROWSERSERVER::LINKCRAMOUNT() {
  const double a = EOF_() ? 0 : number_at(*this, "LINKAMOUNT");
  return a > 0 ? a : 0;
}

// ============================================================ the list

Ref<LINKBROWSER> LINKBROWSER::open(Ref<gui::Window> owner, std::string_view series, std::string_view number,
                                   std::string_view line, bool entry, LINKADJWINDOW* dialog, bool allow_account) {
  auto b = rt::make_ref<LINKBROWSER>();
  b->LENTRYFLAG = entry;
  b->LALLOWACCOUNT = allow_account;
  b->OLINKADJWINDOW = Ref<LINKADJWINDOW>(dialog);
  b->MDATE = start_date();
  try {
    data::InitArgs g;
    g.order = Usual("GL_SR");
    b->GRLEDGER = data::open_table<data::accounting::GRLEDGER>(g);
    data::InitArgs l;
    l.order = Usual(entry ? "Link_SR" : "Linkd_Sr");
    l.read_only = Usual(true);
    b->LINKTBL = data::open_table<LINKBROWSERSERVER>(l);
  } catch (const rt::RuntimeError& e) {
    util::error_box(std::string("The bill links could not be opened.\r\n") + e.what());
    if (b->GRLEDGER && b->GRLEDGER->USED()) b->GRLEDGER->CLOSE();
    if (b->LINKTBL && b->LINKTBL->USED()) b->LINKTBL->CLOSE();
    b->OLINKADJWINDOW = nullptr;
    return {};
  }
  b->LINKTBL->GRLEDGER = b->GRLEDGER;
  b->opened_ = true;
  // Opened by the dialog the list has no owner: the dialog runs it modally
  // (LINKADJWINDOW::open_list) over whatever window opened the dialog, which
  // may itself be held disabled by a form open over it.
  ui::TBTABLE::construct(*b, dialog ? Ref<gui::Window>() : owner, Usual(), {}, Usual());
  b->SETSCOPE(series, number, line);
  return b;
}

void LINKBROWSER::construct_by_name(Ref<gui::Window> owner) {
  // By name the list shows the links of no line until its scope is set.
  Ref<LINKBROWSER> keep(this);
  LENTRYFLAG = true;
  MDATE = start_date();
  try {
    data::InitArgs g;
    g.order = Usual("GL_SR");
    GRLEDGER = data::open_table<data::accounting::GRLEDGER>(g);
    data::InitArgs l;
    l.order = Usual("Link_SR");
    l.read_only = Usual(true);
    LINKTBL = data::open_table<LINKBROWSERSERVER>(l);
    LINKTBL->GRLEDGER = GRLEDGER;
    opened_ = true;
  } catch (const rt::RuntimeError& e) {
    util::error_box(std::string("The bill links could not be opened.\r\n") + e.what());
  }
  ui::TBTABLE::construct(*this, std::move(owner), Usual(), {}, Usual());
  if (opened_) SETSCOPE("", "", "");
}

bool LINKBROWSER::POSTINIT(Ref<gui::Window> owner, const Usual& id, const Ref<util::TableServer>&, const Usual& extra,
                           ui::ListOptions options) {
  TBWINDOWSYM = Symbol("LINKWINDOW");
  DBLIBSTYLE = true;
  BROWSERPOS(35);
  Ref<util::TableServer> shown;
  if (LINKTBL && LINKTBL->USED()) {
    shown = Ref<util::TableServer>(LINKTBL.get());
    const Usual columns = LENTRYFLAG
                              ? Usual(Array{col("SR.NO.", "LINKEDREFNO", 11), col("Debit Amount", "LINKDRAMOUNT", 14, 2),
                                            col("Credit Amount", "LINKCRAMOUNT", 14, 2), col("Remark", "LINKREMARK", 40)})
                              : Usual(Array{col("VH.NO.", "LINKNO", 11), col("Date", "LINKDATE", 11),
                                            col("Debit Amount", "LINKDRAMOUNT", 14, 2),
                                            col("Credit Amount", "LINKCRAMOUNT", 14, 2), col("Remark", "LINKPART", 50)});
    ODCBROWSER->USEWITHFS(shown, {}, {}, {}, columns);
  }
  int width = 690;
  if (OLINKADJWINDOW && OLINKADJWINDOW->owner()) width = std::max(width, OLINKADJWINDOW->owner()->size().width);
  options.width = width;
  options.height = 200;
  options.add = LENTRYFLAG;
  options.modify = LENTRYFLAG;
  options.remove = LENTRYFLAG;
  options.print = false;
  // The list closes its link table itself, with the ledger it reads.
  AUTOCLOSESERVER_ = false;
  const bool ok = ui::TBTABLE::POSTINIT(std::move(owner), id, shown, extra, options);
  ENABLEMAXBOX(false);
  return ok;
}

bool LINKBROWSER::reread_line() {
  if (!GRLEDGER || !GRLEDGER->USED()) return false;
  const std::string key = padded(MGLVTSERIES, 3) + padded(MGLVHNO, 6) + padded(MGLISNO, 2);
  if (!seek_exact(*GRLEDGER, key)) {
    MGLAMOUNT = MGLLINK = MGLLINKED = 0;
    return false;
  }
  MACISNO = padded(text_at(*GRLEDGER, "GLACISNO"), 7);
  const Usual d = GRLEDGER->FIELDGET(Usual("GLDATE"));
  MDATE = d.is_date() ? d.as_date() : rt::Date();
  MGLAMOUNT = number_at(*GRLEDGER, "GLAMOUNT");
  MGLLINK = number_at(*GRLEDGER, "GLLINK");
  MGLLINKED = number_at(*GRLEDGER, "GLLINKED");
  return true;
}

bool LINKBROWSER::SETSCOPE(std::string_view series, std::string_view number, std::string_view line) {
  MGLVTSERIES = padded(series, 3);
  MGLVHNO = padded(number, 6);
  MGLISNO = padded(line, 2);
  if (LINKTBL && LINKTBL->USED()) {
    LINKTBL->set_scope(Usual(MGLVTSERIES + MGLVHNO + MGLISNO));
    LINKTBL->GOTOP();
    if (ODCBROWSER) ODCBROWSER->FOLLOWSERVER();
  }
  if (UPDATEHERE) reread_line();
  UPDATECAPTION();
  return true;
}

bool LINKBROWSER::UPDATECAPTION() {
  set_caption(link_list_caption(LENTRYFLAG, MGLAMOUNT, MGLLINK, MGLLINKED));
  return true;
}

bool LINKBROWSER::SHOWINCENTER() {
  gui::Point at{50, 75};
  if (OLINKADJWINDOW && OLINKADJWINDOW->owner()) {
    const gui::Point o = OLINKADJWINDOW->owner()->origin();
    at = {o.x + 2, o.y + 52};
  }
  set_geometry(at, size());
  return true;
}

void LINKBROWSER::SHOW() {
  first_entry_done_ = false;
  ui::TBTABLE::SHOW();
  // Shown without a modal run (no dialog under it, or no screen): the
  // list is up now.
  if (!destroyed() && !modal() && !ASDIALOG()) open_first_entry();
}

void LINKBROWSER::ACTIVATE() {
  ui::TBTABLE::ACTIVATE();
  if (!destroyed() && visible()) open_first_entry();
}

void LINKBROWSER::open_first_entry() {
  if (first_entry_done_) return;
  first_entry_done_ = true;
  if (!LENTRYFLAG || !LINKTBL || !LINKTBL->USED()) return;
  if (auto* f = dynamic_cast<gui::Window*>(TBWINDOW.get()); f && !f->destroyed() && f->visible()) return;
  LINKTBL->GOTOP();
  if (LINKTBL->EOF_()) {
    TBADD();
  } else {
    LINKTBL->GOBOTTOM();
    if (ODCBROWSER) ODCBROWSER->FOLLOWSERVER();
  }
}

bool LINKBROWSER::TBADD() {
  // A fully adjusted line takes no further link.
  if (money::is_zero(money::round(open_amount(), 2))) return false;
  return ui::TBTABLE::TBADD();
}

bool LINKBROWSER::TBMODIFY() {
  if (!LINKTBL || !LINKTBL->USED() || LINKTBL->EOF_()) return false;
  const double own = number_at(*LINKTBL, "LINKAMOUNT");
  if (money::is_zero(money::round(open_amount() - own, 2))) return false;
  return ui::TBTABLE::TBMODIFY();
}

bool LINKBROWSER::TBREMOVE() {
  if (!LINKTBL || !LINKTBL->USED() || LINKTBL->EOF_()) return false;
  const std::string series = text_at(*LINKTBL, "LINKEDGLSR");
  if (pdc_names(series, text_at(*LINKTBL, "LINKEDGLVN"), text_at(*LINKTBL, "LINKEDGLIS"))) {
    util::info_box("Error", "This is an PDC Entrey ,Please Delete Voucher");
    return false;
  }
  // Removing an account link takes its line out of the voucher.
  if (util::trim(series).empty() && account_links_locked(MDATE)) {
    util::error_box("Voucher Date is Locked");
    return false;
  }
  return ui::TBTABLE::TBREMOVE();
}

void LINKBROWSER::DESTROY() {
  if (destroyed()) return;
  Ref<LINKBROWSER> keep(this);
  ui::TBTABLE::DESTROY();
  if (LINKTBL) {
    LINKTBL->GRLEDGER = nullptr;
    if (LINKTBL->USED()) LINKTBL->CLOSE();
  }
  if (GRLEDGER && GRLEDGER->USED()) GRLEDGER->CLOSE();
  if (Ref<LINKADJWINDOW> d = std::exchange(OLINKADJWINDOW, nullptr); d && !d->destroyed()) {
    if (d->DIRECTOPTION != 0)
      d->DESTROY();
    else
      d->come_back();
  }
}

// ============================================================ classes

const rt::ClassInfo& LINKBROWSERSERVER::klass() {
  auto self = [](rt::Object& o) -> LINKBROWSERSERVER& { return static_cast<LINKBROWSERSERVER&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("LINKBROWSERSERVER", &data::accounting::LINK::klass())
          .factory([] {
            auto s = rt::make_ref<LINKBROWSERSERVER>();
            s->INIT(data::unopened());
            return Ref<rt::Object>(s);
          })
          .access("LINKDATE", [self](rt::Object& o) { return Usual(self(o).LINKDATE()); })
          .access("LINKPART", [self](rt::Object& o) { return Usual(self(o).LINKPART()); })
          .access("LINKEDREFNO", [self](rt::Object& o) { return Usual(self(o).LINKEDREFNO()); })
          .access("LINKNO", [self](rt::Object& o) { return Usual(self(o).LINKNO()); })
          .access("LINKDRAMOUNT", [self](rt::Object& o) { return Usual(self(o).LINKDRAMOUNT()); })
          .access("LINKCRAMOUNT", [self](rt::Object& o) { return Usual(self(o).LINKCRAMOUNT()); });
  return c;
}

const rt::ClassInfo& LINKBROWSER::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> LINKBROWSER& { return static_cast<LINKBROWSER&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("LINKBROWSER", &ui::TBTABLE::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<LINKBROWSER>()); })
          .access("MAINCAPTION", [self](rt::Object& o) { return Usual(self(o).MAINCAPTION()); })
          .access("LALLOWACCOUNT", [self](rt::Object& o) { return Usual(self(o).LALLOWACCOUNT); })
          .method("UPDATECAPTION", [self](rt::Object& o, Args) { return Usual(self(o).UPDATECAPTION()); })
          .method("SHOWINCENTER", [self](rt::Object& o, Args) { return Usual(self(o).SHOWINCENTER()); })
          .method("SETSCOPE", [self](rt::Object& o, Args a) {
            auto arg = [&a](std::size_t i) { return i < a.size() ? rt::text_or_empty(a[i]) : std::string(); };
            return Usual(self(o).SETSCOPE(arg(0), arg(1), arg(2)));
          });
  return c;
}

void register_link_classes() {
  static const bool once = [] {
    rt::register_class(LINKBROWSERSERVER::klass());
    data::register_table_maker(Symbol("LINKBROWSERSERVER"), [] {
      auto s = rt::make_ref<LINKBROWSERSERVER>();
      return Ref<data::DBFSERVER>(s);
    });
    rt::register_class(LINKBROWSER::klass());
    rt::register_class(LINKWINDOW::klass());
    rt::register_class(LINKADJWINDOW::klass());
    return true;
  }();
  (void)once;
}

}  // namespace quim::accounting::receivables
