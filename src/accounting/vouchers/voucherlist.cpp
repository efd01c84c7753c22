#include "accounting/vouchers/voucherlist.h"

#include "accounting/masters/masterprotocol.h"
#include "accounting/vouchers/numbering.h"
#include "accounting/vouchers/voucherlineform.h"
#include "accounting/vouchers/voucherlines.h"
#include "accounting/vouchers/voucherprint.h"
#include "accounting/vouchers/voucherwindow.h"
#include "data/accounting/books.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "settings/globalvalues.h"
#include "ui/dialogs/inputbox.h"
#include "ui/grid/grid.h"
#include "util/messages.h"
#include "util/strings.h"
#include "ui/browse/columns.h"

namespace quim::accounting::vouchers {

using data::accounting::padded;
using data::accounting::text_at;
using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

using ui::whole;

rt::Ref<gui::Window> shell_window() {
  if (auto& m = ui::framework_services().main_window)
    if (rt::Object* o = m()) return rt::Ref<gui::Window>(dynamic_cast<gui::Window*>(o));
  return {};
}

// The search's answer: two characters of series, six digits of number.
class VoucherNumberSpec final : public data::FIELDSPEC {
 public:
  VoucherNumberSpec() : FIELDSPEC({}, "C", 8, 0) { set_picture("XX999999"); }
};

}  // namespace

std::string search_key(std::string_view answer) {
  const std::string a(answer);
  std::string series = a.substr(0, std::min<std::size_t>(2, a.size()));
  series = padded(series, 3);
  std::string digits = a.size() > 2 ? util::trim(a.substr(a.size() >= 8 ? a.size() - 6 : 2)) : std::string();
  if (digits.size() < 6) digits = std::string(6 - digits.size(), '0') + digits;
  return series + digits;
}

bool VOUCHERBROWSER::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<util::TableServer>& server,
                              const Usual& extra, ui::ListOptions options) {
  TBWINDOWSYM = Symbol("VOUCHERWINDOW");
  rt::Ref<util::TableServer> s = server;
  if (!s) {
    auto h = masters::open_master_table("VHEADER", "VH_SR", READONLY);
    if (h && h->USED()) h->GOTOP();
    s = h;
  }
  set_caption("Voucher Information");
  if (ODCBROWSER && s) {
    ODCBROWSER->USEWITHFS(s, {}, {}, {},
                          Usual(Array{Usual(Array{Usual("Type"), Usual(Symbol("VHVTSERIES")), whole(6)}),
                                      Usual(Array{Usual("Voucher No."), Usual(Symbol("VHNO")), whole(12)}),
                                      Usual(Array{Usual("Date"), Usual(Symbol("VHDATE")), whole(12)}),
                                      Usual(Array{Usual("A/c Code"), Usual(Symbol("VHACISNO")), whole(10)}),
                                      Usual(Array{Usual("Amount"), Usual(Symbol("VHAMOUNT")), whole(15)}),
                                      Usual(Array{Usual("Ref.V.No."), Usual(Symbol("VHREFVNO")), whole(12)}),
                                      Usual(Array{Usual("Date"), Usual(Symbol("VHREFDATE")), whole(12)}),
                                      Usual(Array{Usual("Narration"), Usual(Symbol("VHNARRATION")), whole(120)})}));
  }
  // With direct add on, showing the list starts a new voucher at once; the
  // list comes up when that form hands back.
  TBDIRECTADDFLAG = settings::global_logic("DIRECTADDMODE");
  if (!options.width) options.width = 640;
  const bool ok = ui::TBTABLE::POSTINIT(std::move(owner), id, s, extra, options);
  if (extra.is_string() && extra.str().size() == 2) DEFAULTVTSERIES = extra.str();
  return ok;
}

Usual VOUCHERBROWSER::search() {
  util::TableServer* s = server();
  ui::TBDATACOLUMN* column = ODCBROWSER ? ODCBROWSER->current_data_column() : nullptr;
  const Symbol field = column ? column->field() : Symbol();
  const bool by_number = field == Symbol("VHVTSERIES") || field == Symbol("VHNO");
  if (!s || !by_number || !ODCBROWSER->TBORDERINDEXORDER.empty()) return ui::TBTABLE::TBSEARCH();
  std::string start;
  if (!s->EOF_())
    start = padded(rt::text_or_empty(s->FIELDGET(Symbol("VHVTSERIES"))), 2).substr(0, 2) +
            padded(rt::text_or_empty(s->FIELDGET(Symbol("VHNO"))), 6);
  rt::Ref<ui::INPUTBOX> box = ui::INPUTBOX::make(rt::Ref<Window>(this));
  const Usual answer = box->SHOWMODAL("Enter Voucher No", rt::make_ref<VoucherNumberSpec>(), Usual(start), true);
  const std::string typed = rt::text_or_empty(answer);
  if (util::trim(typed).empty()) return Usual(true);
  const std::string key = search_key(typed);
  auto* d = dynamic_cast<data::DBFSERVER*>(s);
  const std::int64_t here = d ? d->RECNO() : 0;
  if (!s->SEEK(Usual(key)) && !s->SEEK(Usual(rt::upper_ascii(key)))) {
    if (d) d->GOTO(here);
  }
  ODCBROWSER->FOLLOWSERVER();
  return Usual(true);
}

bool VOUCHERBROWSER::TBREMOVE() {
  util::TableServer* s = server();
  if (!s || ISEOF()) return true;
  const std::string sr = padded(rt::text_or_empty(s->FIELDGET(Symbol("VHVTSERIES"))), 3);
  const std::string no = padded(rt::text_or_empty(s->FIELDGET(Symbol("VHNO"))), 6);
  if (!CHKVNADJ(sr, no, "  ")) return false;
  data::OpenAs how;
  how.order = Usual("TDS_SR");
  how.optional = true;
  how.quiet = true;
  {
    data::OpenedTable<data::DBFSERVER> tds(data::create_table(Symbol("TDSDTL"), data::unopened()), how);
    if (tds && tds->SEEK(Usual(sr + no))) {
      util::info_box("Error", "TDS Entry Exist,First Remove Entry");
      return false;
    }
  }
  return ui::TBTABLE::TBREMOVE();
}

bool VOUCHERBROWSER::TBPRINT() {
  util::TableServer* s = server();
  std::string sr;
  long number = 0;
  if (s && !ISEOF()) {
    sr = rt::text_or_empty(s->FIELDGET(Symbol("VHVTSERIES")));
    number = static_cast<long>(util::read_number(rt::text_or_empty(s->FIELDGET(Symbol("VHNO")))));
  }
  return open_voucher_print(*this, sr, number);
}

const rt::ClassInfo& VOUCHERBROWSER::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> VOUCHERBROWSER& { return static_cast<VOUCHERBROWSER&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("VOUCHERBROWSER", &ui::TBTABLE::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<VOUCHERBROWSER>()); })
          // Opened by name (a ledger line's double click) the list has no
          // owner given: it takes the shell.
          .method("INIT",
                  [](rt::Object& o, Args a) {
                    rt::Ref<gui::Window> owner = !a.empty() && a[0].is_object()
                                                     ? rt::ref_cast<gui::Window>(a[0].as_object())
                                                     : rt::Ref<gui::Window>();
                    if (!owner) owner = shell_window();
                    const Usual series = rt::arg(a, 3);
                    ui::TBTABLE::construct(static_cast<VOUCHERBROWSER&>(o), owner, rt::arg(a, 1), {}, series);
                    return Usual(rt::Ref<rt::Object>(&o));
                  })
          .method("TBSEARCH", [self](rt::Object& o, Args) { return self(o).search(); })
          .ivar(
              "DEFAULTVTSERIES", [self](rt::Object& o) { return Usual(self(o).DEFAULTVTSERIES); },
              [self](rt::Object& o, const Usual& v) {
                if (v.is_string() && v.str().size() == 2) self(o).DEFAULTVTSERIES = v.str();
              });
  return c;
}

bool open_voucher_list(rt::Ref<gui::Window> shell, std::string_view series) {
  rt::Ref<ui::TBTABLE> list =
      ui::TBTABLE::create(Symbol("VOUCHERBROWSER"), std::move(shell), {}, {}, Usual(std::string(series)));
  if (!list || list->destroyed()) return false;
  list->SHOW();
  return true;
}

void register_voucher_entry_classes() {
  static const bool once = [] {
    rt::register_class(VOUCHERBROWSER::klass());
    rt::register_class(VOUCHERWINDOW::klass());
    rt::register_class(VOUCHERDETAILWINDOW::klass());
    rt::register_class(VOUCHERDETAILWINDOWNARRATION::klass());
    return true;
  }();
  (void)once;
}

}  // namespace quim::accounting::vouchers
