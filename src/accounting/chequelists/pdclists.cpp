#include "accounting/chequelists/pdclists.h"

#include "accounting/chequelists/pdclprint.h"
#include "data/accounting/fields.h"
#include "data/dbfcreate.h"
#include "data/opened_table.h"
#include "util/messages.h"
#include "ui/browse/columns.h"

namespace quim::accounting::chequelists {

using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

PDCLISTBROWSER& list(rt::Object& o) { return static_cast<PDCLISTBROWSER&>(o); }

using ui::column;

}  // namespace

bool PDCLISTBROWSER::POSTINIT(Ref<Window> owner, const Usual& id, const Ref<util::TableServer>&, const Usual& extra,
                              ui::ListOptions) {
  return POSTINIT(std::move(owner), id, extra, series(), list_caption());
}

bool PDCLISTBROWSER::POSTINIT(Ref<Window> owner, const Usual& id, const Usual& extra, std::string_view series,
                              std::string_view caption) {
  // A company without cheques yet shows an empty list.
  for (const char* table : {"PDCHDR", "PDCDTL"})
    if (Ref<data::DBFSERVER> made = data::create_table(Symbol(table), data::unopened())) data::CREATEIFNOTEXIST(*made);
  cheques_ = data::create_table(Symbol("PDCHDRDETAIL"), data::unopened());
  if (cheques_) {
    bool missing = false;
    std::string why;
    data::OpenAs how;
    how.access = READONLY ? data::Access::ReadOnly : data::Access::Shared;
    how.quiet = true;
    if (!data::open_as(*cheques_, how, &missing, &why)) {
      util::error_box("The post-dated cheques (PDCHDR) could not be read; the list stays empty.\r\n" + why);
      cheques_ = {};
    }
  }
  accounts_ = data::create_table(Symbol("ACCOUNT"), data::unopened());
  if (accounts_) {
    bool missing = false;
    std::string why;
    data::OpenAs read;
    read.access = data::Access::ReadOnly;
    read.order = Usual("AC_SR");
    read.optional = true;
    read.quiet = true;
    data::open_as(*accounts_, read, &missing, &why);
  }
  TBWINDOWSYM = Symbol("PDCHDRWINDOW");
  set_caption(std::string(caption));
  MPDCMSR = data::accounting::padded(series, 3);
  if (cheques_ && cheques_->USED()) {
    if (accounts_ && accounts_->USED()) {
      if (cheques_->has_assign(Symbol("OACCOUNT"))) cheques_->set(Symbol("OACCOUNT"), Usual(Ref<rt::Object>(accounts_)));
      cheques_->SETRELATION(accounts_, Usual("PDCACISNO"));
    }
    // Only the cheques still to be presented.
    cheques_->SETFILTER(Usual(".NOT. PDCPRESENT"));
    cheques_->SETORDER(Usual("PDC_NO"));
    cheques_->ORDERSCOPE(0, Usual(MPDCMSR));
    cheques_->ORDERSCOPE(1, Usual(MPDCMSR));
    cheques_->GOBOTTOM();
  }
  if (ODCBROWSER && cheques_)
    ODCBROWSER->USEWITHFS(Ref<util::TableServer>(cheques_), {}, {}, {},
                          Usual(Array{column("Entry No.", "PDCSEQNO", 7), column("Date", "PDCDATE", 10),
                                      column("Account Name", "PDCACNAME", 20), column("Amt.Recd.", "PDCAMTRECD", 10),
                                      column("Rebate", "PDCREBATE", 10), column("Interest", "PDCINTR", 10),
                                      column("Cheque No.", "PDCCHQNO", 10), column("Date", "PDCCHQDT", 10),
                                      column("Bank", "PDCBANK", 20), column("Presented", "PDCPRESENT", 10)}));
  ui::ListOptions options;
  options.add = false;
  options.modify = false;
  options.remove = false;
  options.print = true;
  const bool ok = ui::TBTABLE::POSTINIT(std::move(owner), id, cheques_, extra, options);
  if (ODCBROWSER) ODCBROWSER->FOLLOWSERVER();
  return ok;
}

void PDCLISTBROWSER::SHOW() {
  if (destroyed()) return;
  if (TBTBHEIGHT != 0 && NTBBUTTONS == 0) {
    ui::TBTABLE::ADDTOOLBAR();
    TBTOOLBARADDGAP();
    TBTOOLBARADD("&View", Symbol("TBVIEW"), Usual("Alt+V => View this Record"));
    TBTOOLBARSHOW();
  }
  ui::TBTABLE::SHOW();
}

void PDCLISTBROWSER::DESTROY() {
  Ref<PDCLISTBROWSER> keep(this);
  ui::TBTABLE::DESTROY();
  print_ = {};
  if (accounts_ && accounts_->USED()) accounts_->CLOSE();
}

bool PDCLISTBROWSER::TBPRINT() {
  auto r = rt::make_ref<PDCLPRINT>();
  r->INIT(this, false, false);
  print_ = r;
  r->EXPOSE(Usual(MPDCMSR));
  return true;
}

const rt::ClassInfo& PDCLISTBROWSER::klass() {
  using Args = std::span<const Usual>;
  static const rt::ClassInfo c =
      rt::ClassInfo("PDCLISTBROWSER", &ui::TBTABLE::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<PDCLISTBROWSER>()); })
          .method("TBPRINT", [](rt::Object& o, Args) { return Usual(list(o).TBPRINT()); })
          .access("MPDCSR", [](rt::Object& o) { return Usual(list(o).MPDCMSR); })
          .access("MPDCMSR", [](rt::Object& o) { return Usual(list(o).MPDCMSR); });
  return c;
}

const rt::ClassInfo& PDCRECEIPTLISTBROWSER::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("PDCRECEIPTLISTBROWSER", &PDCLISTBROWSER::klass()).factory([] {
    return Ref<rt::Object>(rt::make_ref<PDCRECEIPTLISTBROWSER>());
  });
  return c;
}

const rt::ClassInfo& PDCISSUELISTBROWSER::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("PDCISSUELISTBROWSER", &PDCLISTBROWSER::klass()).factory([] {
    return Ref<rt::Object>(rt::make_ref<PDCISSUELISTBROWSER>());
  });
  return c;
}

}  // namespace quim::accounting::chequelists
