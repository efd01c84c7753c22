#include "accounting/pdc/pdcregister.h"

#include "accounting/pdc/chequeprint.h"
#include "accounting/pdc/pdcform.h"
#include "accounting/pdc/pdcwrite.h"
#include "data/dbfcreate.h"
#include "data/opened_table.h"
#include "platform/gui/host.h"
#include "ui/grid/grid.h"
#include "util/messages.h"
#include "ui/browse/columns.h"

namespace quim::accounting::pdc {

using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

PDCBROWSER& reg(rt::Object& o) { return static_cast<PDCBROWSER&>(o); }

using ui::column;

void info(gui::Window* owner, std::string_view caption, std::string_view text) {
  if (gui::has_host())
    gui::host().message_box(owner, text, caption, gui::mb::OK | gui::mb::ICONINFORMATION);
  else
    util::info_box(caption, text);
}

bool ask(gui::Window* owner, std::string_view caption, std::string_view text) {
  if (gui::has_host())
    return gui::host().message_box(owner, text, caption, gui::mb::YESNO | gui::mb::ICONQUESTION) == gui::id::YES;
  return util::yes_no_box(caption, text);
}

}  // namespace

data::DBFSERVER* PDCBROWSER::headers() const { return headers_.get(); }

bool PDCBROWSER::POSTINIT(Ref<Window> owner, const Usual& id, const Ref<util::TableServer>&, const Usual& extra,
                          ui::ListOptions options) {
  MPDCSR = series();
  TBWINDOWSYM = Symbol("PDCHDRWINDOW");
  set_caption(register_caption());
  // A company without cheques yet gets its empty registers.
  for (const char* table : {"PDCHDR", "PDCDTL"})
    if (Ref<data::DBFSERVER> made = data::create_table(Symbol(table), data::unopened())) data::CREATEIFNOTEXIST(*made);
  accounts_ = rt::ref_cast<data::accounting::ACCOUNT>(data::create_table(Symbol("ACCOUNT"), data::unopened()));
  if (accounts_) {
    data::OpenAs how;
    how.access = data::Access::ReadOnly;
    how.order = Usual("AC_SR");
    how.optional = true;
    how.quiet = true;
    bool missing = false;
    std::string why;
    data::open_as(*accounts_, how, &missing, &why);
  }
  headers_ = data::create_table(Symbol("PDCHDRDETAIL"));
  if (headers_ && headers_->USED()) {
    if (accounts_ && accounts_->USED() && headers_->has_assign(Symbol("OACCOUNT")))
      headers_->set(Symbol("OACCOUNT"), Usual(Ref<rt::Object>(accounts_)));
    if (accounts_ && accounts_->USED()) headers_->SETRELATION(Ref<data::DBFSERVER>(accounts_), Usual("PDCACISNO"));
    headers_->SETORDER(Usual("PDC_NO"));
    // Only the cheques of this register, in entry-number order.
    headers_->ORDERSCOPE(0, Usual(MPDCSR));
    headers_->ORDERSCOPE(1, Usual(MPDCSR));
    headers_->GOBOTTOM();
  }
  if (ODCBROWSER && headers_)
    ODCBROWSER->USEWITHFS(Ref<util::TableServer>(headers_), {}, {}, {},
                          Usual(Array{column("Entry No.", "PDCSEQNO", 7), column("Date", "PDCDATE", 10),
                                      column("Code", "PDCACISNO", 10), column("Account Name", "PDCACNAME", 20),
                                      column("Amt.Recd.", "PDCAMTRECD", 10), column("Rebate", "PDCREBATE", 10),
                                      column("Interest", "PDCINTR", 10), column("Cheque No.", "PDCCHQNO", 10),
                                      column("Date", "PDCCHQDT", 10), column("Bank", "PDCBANK", 20),
                                      column("VoucherType", "PDCGLVTSR", 20), column("VoucherNo", "PDCGLVHNO", 20),
                                      column("Presented", "PDCPRESENT", 10)}));
  const bool ok = ui::TBTABLE::POSTINIT(std::move(owner), id, headers_, extra, options);
  if (ODCBROWSER) ODCBROWSER->FOLLOWSERVER();
  return ok;
}

void PDCBROWSER::SHOW() {
  if (destroyed()) return;
  ADDTOOLBAR();
  ui::TBTABLE::SHOW();
}

bool PDCBROWSER::ADDTOOLBAR() {
  if (TBTBHEIGHT == 0 || NTBBUTTONS > 0) return true;
  TBTBWIDTH = 45;
  ui::TBTABLE::ADDTOOLBAR();
  TBTOOLBARADDGAP();
  TBTOOLBARADD("&Cancel", Symbol("CANCELPDC"), Usual("Cancel this PDC"));
  TBTOOLBARSHOW();
  return true;
}

void PDCBROWSER::DESTROY() {
  Ref<PDCBROWSER> keep(this);
  ui::TBTABLE::DESTROY();
  if (accounts_ && accounts_->USED()) accounts_->CLOSE();
}

bool PDCBROWSER::TBREMOVE() {
  data::DBFSERVER* s = headers();
  if (s && s->USED() && !s->EOF_() && data::inventory::logic_of(s->FIELDGET(Usual("PDCPRESENT")))) {
    info(this, "Error", "Can Not Delete ,Entry Exist");
    return false;
  }
  return ui::TBTABLE::TBREMOVE();
}

bool PDCBROWSER::TBPRINT() { return open_cheque_list_print(*this, MPDCSR); }

bool PDCBROWSER::CANCELPDC() {
  Ref<PDCBROWSER> keep(this);
  data::DBFSERVER* s = headers();
  if (!s || !s->USED()) return false;
  if (auto* g = dynamic_cast<gui::Grid*>(ODCBROWSER.get()))
    if (const Usual pos = g->current_position(); pos.is_number() && pos.as_long() > 0) s->GOTO(pos.as_long());
  if (std::string why = cancel_refusal(*s); !why.empty()) {
    if (gui::has_host())
      gui::host().message_box(this, why, "Error", gui::mb::OK | gui::mb::ICONSTOP);
    else
      util::error_box(why);
    return false;
  }
  const long entry = static_cast<long>(data::inventory::number_of(s->FIELDGET(Usual("PDCSEQNO"))));
  if (!ask(this, "Cancel", "Cancel the post-dated cheque of entry " + std::to_string(entry) + "?")) return false;
  const std::int64_t rec = s->RECNO();
  const Posted p = cancel_cheque(*s);
  s->GOTO(rec);
  if (!p) {
    if (gui::has_host())
      gui::host().message_box(this, p.reason, "Error", gui::mb::OK | gui::mb::ICONSTOP);
    else
      util::error_box(p.reason);
  }
  if (ODCBROWSER) {
    if (ODCBROWSER->has_method(Symbol("REFRESH"))) ODCBROWSER->send(Symbol("REFRESH"));
    ODCBROWSER->FOLLOWSERVER();
  }
  return static_cast<bool>(p);
}

const rt::ClassInfo& PDCBROWSER::klass() {
  using Args = std::span<const Usual>;
  static const rt::ClassInfo c =
      rt::ClassInfo("PDCBROWSER", &ui::TBTABLE::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<PDCBROWSER>()); })
          .method("ADDTOOLBAR", [](rt::Object& o, Args) { return Usual(reg(o).ADDTOOLBAR()); })
          .method("CANCELPDC", [](rt::Object& o, Args) { return Usual(reg(o).CANCELPDC()); })
          .method("TBREMOVE", [](rt::Object& o, Args) { return Usual(reg(o).TBREMOVE()); })
          .method("TBPRINT", [](rt::Object& o, Args) { return Usual(reg(o).TBPRINT()); })
          .access("MPDCSR", [](rt::Object& o) { return Usual(reg(o).MPDCSR); })
          .access("LALLOWMODIFY", [](rt::Object& o) { return Usual(reg(o).LALLOWMODIFY); });
  return c;
}

const rt::ClassInfo& PDCRECEIPTBROWSER::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("PDCRECEIPTBROWSER", &PDCBROWSER::klass()).factory([] {
    return Ref<rt::Object>(rt::make_ref<PDCRECEIPTBROWSER>());
  });
  return c;
}

bool PDCISSUEBROWSER::TBMODIFY(bool allow) {
  LALLOWMODIFY = allow;
  return ui::TBTABLE::TBMODIFY();
}

const rt::ClassInfo& PDCISSUEBROWSER::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("PDCISSUEBROWSER", &PDCBROWSER::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<PDCISSUEBROWSER>()); })
          .method("TBMODIFY", [](rt::Object& o, std::span<const Usual> a) {
            const Usual allow = rt::arg(a, 0);
            return Usual(static_cast<PDCISSUEBROWSER&>(o).TBMODIFY(allow.is_logic() && allow.as_logic()));
          });
  return c;
}

void register_cheque_classes() {
  register_cheque_form_classes();
  for (const rt::ClassInfo* c : {&PDCBROWSER::klass(), &PDCRECEIPTBROWSER::klass(), &PDCISSUEBROWSER::klass()})
    rt::register_class(*c);
}

}  // namespace quim::accounting::pdc
