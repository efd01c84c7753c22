#include "accounting/statutory/tdslists.h"

#include "accounting/masters/masterprotocol.h"
#include "accounting/statutory/tdsentry.h"
#include "data/accounting/fields.h"
#include "platform/gui/event.h"
#include "ui/dialogs/param_boxes.h"
#include "ui/grid/grid.h"
#include "ui/windows/datawindow.h"
#include "util/strings.h"
#include "ui/browse/columns.h"

namespace quim::accounting::statutory {

using data::accounting::number_at;
using data::accounting::text_at;
using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

using Args = std::span<const Usual>;

using ui::column;

// Puts the server on the row the grid highlights; false on an empty list.
bool on_highlighted_row(ui::TBTABLE& list, data::DBFSERVER* s) {
  if (!s || !s->USED()) return false;
  if (auto* g = dynamic_cast<gui::Grid*>(list.ODCBROWSER.get()))
    if (const Usual pos = g->current_position(); pos.is_number() && pos.as_long() > 0) s->GOTO(pos.as_long());
  return !s->EOF_() && !s->BOF();
}

// A window class this version lacks: said in a box, nothing opens.
bool class_missing(gui::Window* owner, Symbol klass, const char* caption) {
  if (rt::find_class(klass)) return false;
  ui::boxes::info(owner, "Not Available", std::string("\"") + caption + "\" is not available in this version.");
  return true;
}

gui::Window* main_window() {
  auto& f = ui::framework_services().main_window;
  return f ? dynamic_cast<gui::Window*>(f()) : nullptr;
}

}  // namespace

// ============================================================ the entries

rt::Array TDSENTRYBROWSER::GETBROWSERCOL() const {
  return Array{column("Entry No", "TDSSEQNO", 10),
               column("Date", "TDSDATE", 10),
               column("Party Code", "ACISNO", 10),
               column("Amount Paid/Credited", "WDAMOUNT", 15),
               column("Tax Code", "TAXACISNO", 10),
               column("TDS Amount", "TDSAMT", 11),
               column("Edu.Cess A/c", "TDSEDUCODE", 15),
               column("Edu. Cess", "TDSEDUCESS", 15),
               column("H.Edu.Cess A/c", "TDSSCCODE", 14),
               column("H.Edu.Cess Amount", "TDSSCAMT", 15),
               column("Cash and Bank A/c", "WDACISNO", 15),
               column("Cheque No", "CHEQUENO", 20),
               column("Bank", "BSRCODE", 10),
               column("Deposit Date", "DEPOSITDT", 10),
               column("Challan No", "TRNCHLNNO", 10),
               column("Sr", "TDSVHVTSR", 3),
               column("Voucher No", "TDSVHNO", 10),
               column("Remarks", "REMARK", 80),
               column("", "TFRMSEQNO", 0)};
}

bool TDSENTRYBROWSER::POSTINIT(Ref<gui::Window> owner, const Usual& id, const Ref<util::TableServer>&,
                               const Usual& extra, ui::ListOptions options) {
  TBWINDOWSYM = Symbol("TDSENTRYWINDOW");
  set_caption("TDS Entry Information");
  entries_ = masters::open_master_table("TDSDTL", "TDS_NO");
  if (ODCBROWSER && entries_ && entries_->USED())
    ODCBROWSER->USEWITHFS(Ref<util::TableServer>(entries_), {}, {}, {}, Usual(GETBROWSERCOL()));
  return ui::TBTABLE::POSTINIT(std::move(owner), id, entries_, extra, options);
}

bool TDSENTRYBROWSER::TBREMOVE() {
  Ref<TDSENTRYBROWSER> keep(this);
  data::DBFSERVER* s = entries();
  if (!on_highlighted_row(*this, s)) return false;
  // The link is read as the file holds it now: a certificate may have
  // gathered the entry since the list last showed it.
  s->SKIP(0);
  if (static_cast<long>(number_at(*s, "TFRMSEQNO")) != 0) {
    ui::boxes::info(nullptr, "Error", "TDS Form Entry Exist,First Remove Entry");
    return false;
  }
  return ui::TBTABLE::TBREMOVE();
}

bool TDSENTRYBROWSER::TBPRINT() {
  if (!entries() || !entries()->USED() || ISEOF()) return true;
  return ui::TBTABLE::TBPRINT();
}

void TDSENTRYBROWSER::DESTROY() {
  Ref<TDSENTRYBROWSER> keep(this);
  ui::TBTABLE::DESTROY();
  if (entries_ && entries_->USED()) entries_->CLOSE();
}

const rt::ClassInfo& TDSENTRYBROWSER::klass() {
  auto self = [](rt::Object& o) -> TDSENTRYBROWSER& { return static_cast<TDSENTRYBROWSER&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("TDSENTRYBROWSER", &ui::TBTABLE::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<TDSENTRYBROWSER>()); })
          .method("GETBROWSERCOL", [self](rt::Object& o, Args) { return Usual(self(o).GETBROWSERCOL()); })
          .method("TBREMOVE", [self](rt::Object& o, Args) { return Usual(self(o).TBREMOVE()); })
          .method("TBPRINT", [self](rt::Object& o, Args) { return Usual(self(o).TBPRINT()); });
  return c;
}

// ============================================================ the certificates

bool TDSHDRBROWSER::POSTINIT(Ref<gui::Window> owner, const Usual& id, const Ref<util::TableServer>&,
                             const Usual& extra, ui::ListOptions options) {
  TBWINDOWSYM = Symbol("TDSHDRWINDOW");
  set_caption("TDS Window");
  certificates_ = masters::open_master_table("TFRMHDR", "TFR_NO");
  if (ODCBROWSER && certificates_ && certificates_->USED())
    ODCBROWSER->USEWITHFS(Ref<util::TableServer>(certificates_), {}, {}, {},
                          Usual(Array{column("Entry No.", "TFRMSEQNO", 7), column("Acisno", "TFRMACISNO", 10),
                                      column("Issue Date", "TFRISDATE", 10), column("Place", "TFRPLACE", 20),
                                      column("Name", "TFRNAME", 20), column("Designation", "TFRDESIG", 20),
                                      column("First Ack", "FRTACKOW", 20), column("Sec.Ack", "SECACKOW", 20),
                                      column("Third Ack", "TRDACKOW", 20), column("Fourth", "FTHACKOW", 20),
                                      column("Nature", "NATURE", 20)}));
  return ui::TBTABLE::POSTINIT(std::move(owner), id, certificates_, extra, options);
}

void TDSHDRBROWSER::SHOW() {
  if (destroyed()) return;
  ADDTOOLBAR();
  ui::TBTABLE::SHOW();
}

bool TDSHDRBROWSER::ADDTOOLBAR() {
  if (TBTBHEIGHT == 0 || NTBBUTTONS > 0) return true;
  TBTBWIDTH = 40;
  ui::TBTABLE::ADDTOOLBAR();
  TBTOOLBARADD("Ctrl+T", Symbol("KEYCTRLT"), Usual("Ctrl+T => Print TDS Register"));
  TBTOOLBARSHOW();
  return true;
}

int TDSHDRBROWSER::KEYDOWN(int key, unsigned modifiers) {
  Ref<TDSHDRBROWSER> keep(this);
  const int r = ui::TBTABLE::KEYDOWN(key, modifiers);
  if (destroyed()) return r;
  if ((modifiers & gui::ModControl) && (key == 'T' || key == 't')) {
    KEYCTRLT();
    return 0;
  }
  return r;
}

void TDSHDRBROWSER::on_key_down(const gui::Event& e) {
  Ref<TDSHDRBROWSER> keep(this);
  // Keys on the grid come round through KEYDOWN.
  const bool on_grid = ODCBROWSER && e.control == ODCBROWSER.get();
  if (!on_grid && (e.modifiers & gui::ModControl) && (e.key == 'T' || e.key == 't')) {
    KEYCTRLT();
    return;
  }
  ui::TBTABLE::on_key_down(e);
}

bool TDSHDRBROWSER::KEYCTRLT() {
  Ref<TDSHDRBROWSER> keep(this);
  Ref<rt::Object> r = rt::create_object(Symbol("TDSREGISTER"));
  if (!r) {
    ui::boxes::info(this, "Report Not Available", "The report \"TDS Register\" is not available in this version.");
    return true;
  }
  register_ = r;
  r->send(Symbol("INIT"), {Usual(Ref<rt::Object>(this)), Usual(false), Usual(false)});
  r->send(Symbol("EXPOSE"), {Usual(false), Usual("")});
  return true;
}

bool TDSHDRBROWSER::TBPRINT() {
  Ref<TDSHDRBROWSER> keep(this);
  data::DBFSERVER* s = certificates();
  if (!on_highlighted_row(*this, s) || ISEOF()) return true;
  const std::string party = text_at(*s, "TFRMACISNO");
  const long number = static_cast<long>(number_at(*s, "TFRMSEQNO"));
  Ref<rt::Object> r = rt::create_object(Symbol("FORMTDS16A"));
  if (!r) {
    ui::boxes::info(this, "Report Not Available", "The report \"Form 16A\" is not available in this version.");
    return true;
  }
  certificate_print_ = r;
  gui::Window* shell = main_window();
  r->send(Symbol("INIT"), {shell ? Usual(Ref<rt::Object>(shell)) : Usual(), Usual(true)});
  r->send(Symbol("EXPOSE"), {Usual(true), Usual(party), Usual(static_cast<std::int64_t>(number))});
  return true;
}

bool TDSHDRBROWSER::TBADD() {
  if (class_missing(this, TBWINDOWSYM, "TDS Certificate")) return false;
  return ui::TBTABLE::TBADD();
}

bool TDSHDRBROWSER::TBMODIFY() {
  if (class_missing(this, TBWINDOWSYM, "TDS Certificate")) return false;
  return ui::TBTABLE::TBMODIFY();
}

bool TDSHDRBROWSER::TBREMOVE() {
  if (class_missing(this, TBWINDOWSYM, "TDS Certificate")) return false;
  return ui::TBTABLE::TBREMOVE();
}

bool TDSHDRBROWSER::TBVIEW() {
  if (class_missing(this, TBWINDOWSYM, "TDS Certificate")) return false;
  return ui::TBTABLE::TBVIEW();
}

void TDSHDRBROWSER::DESTROY() {
  Ref<TDSHDRBROWSER> keep(this);
  // The prints run on by themselves; the list only lets go of them.
  register_ = {};
  certificate_print_ = {};
  ui::TBTABLE::DESTROY();
  if (certificates_ && certificates_->USED()) certificates_->CLOSE();
}

const rt::ClassInfo& TDSHDRBROWSER::klass() {
  auto self = [](rt::Object& o) -> TDSHDRBROWSER& { return static_cast<TDSHDRBROWSER&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("TDSHDRBROWSER", &ui::TBTABLE::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<TDSHDRBROWSER>()); })
          .method("ADDTOOLBAR", [self](rt::Object& o, Args) { return Usual(self(o).ADDTOOLBAR()); })
          .method("KEYCTRLT", [self](rt::Object& o, Args) { return Usual(self(o).KEYCTRLT()); })
          .method("KEYDOWN",
                  [self](rt::Object& o, Args a) {
                    const Usual k = rt::arg(a, 0), m = rt::arg(a, 1);
                    return Usual(static_cast<long>(
                        self(o).KEYDOWN(k.is_number() ? static_cast<int>(k.as_long()) : 0,
                                        m.is_number() ? static_cast<unsigned>(m.as_long()) : 0u)));
                  })
          .method("TBPRINT", [self](rt::Object& o, Args) { return Usual(self(o).TBPRINT()); })
          .method("TBADD", [self](rt::Object& o, Args) { return Usual(self(o).TBADD()); })
          .method("TBMODIFY", [self](rt::Object& o, Args) { return Usual(self(o).TBMODIFY()); })
          .method("TBREMOVE", [self](rt::Object& o, Args) { return Usual(self(o).TBREMOVE()); })
          .method("TBVIEW", [self](rt::Object& o, Args) { return Usual(self(o).TBVIEW()); });
  return c;
}

void register_tds_list_classes() {
  register_tds_entry_classes();
  for (const rt::ClassInfo* c : {&TDSENTRYBROWSER::klass(), &TDSHDRBROWSER::klass()}) rt::register_class(*c);
}

}  // namespace quim::accounting::statutory
