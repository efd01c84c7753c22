#include "accounting/books/daybookwindows.h"

#include <algorithm>

#include "accounting/books/daybookrules.h"
#include "accounting/daybook/bookprint.h"
#include "accounting/lookups.h"
#include "accounting/masters/lookupfields.h"
#include "accounting/masters/masterprotocol.h"
#include "data/accounting/fields.h"
#include "data/accounting/tables.h"
#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/opened_table.h"
#include "platform/gui/dialog_template.h"
#include "ui/controls/edits.h"
#include "ui/controls/pickedits.h"
#include "ui/dialogs/paramwindow.h"
#include "ui/grid/grid.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/navigation.h"
#include "util/messages.h"
#include "util/strings.h"
#include "ui/browse/columns.h"

namespace quim::accounting::books {

using gui::ControlTemplate;
using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

namespace tpl = gui::tpl;

using data::accounting::padded;
using ui::whole;

void enable(gui::Window& w, const char* name, bool on) {
  if (gui::Control* c = w.control(Symbol(name))) c->set_enabled(on);
}
void show(gui::Window& w, const char* name, bool on) {
  if (gui::Control* c = w.control(Symbol(name))) c->set_visible(on);
}

// A field of a design or a column with the control that shows it and the
// value a new one starts with.
struct Field {
  const char* control;
  const char* field;
  enum Kind { Text, Number, Flag } kind;
  int width;
  const char* caption;
  const char* initial;  // a text field's start (padded to the width); null: blanks
  long number = 0;      // a number field's start
};

constexpr Field kBookFields[] = {
    {"MBKISNO", "BKISNO", Field::Text, 2, "Code:", nullptr},
    {"MBKNAME", "BKNAME", Field::Text, 30, "Name of Book:", nullptr},
    {"MBKTYPE", "BKTYPE", Field::Text, 1, "Book Type", "A"},
    {"MBKACISNO", "BKACISNO", Field::Text, 7, "Account Name", nullptr},
    {"MBKVTSERIES", "BKVTSERIES", Field::Text, 255, "Voucher Type:", nullptr},
    {"MBKDRAMT", "BKDRAMT", Field::Text, 12, "Amount Col. Headings Dr.:", "Dr. Amount"},
    {"MBKCRAMT", "BKCRAMT", Field::Text, 12, "Cr.:", "Cr. Amount"},
    {"MBKPAGESKIP", "BKPAGESKIP", Field::Flag, 0, "Page Skip On Each Date", nullptr},
    {"MBKWBLOCK", "BKWBLOCK", Field::Text, 255, "Code Block:", nullptr},
    {"MBKPRNDATE", "BKPRNDATE", Field::Flag, 0, "Transaction Date", nullptr},
    {"MBKDTCD", "BKDTCD", Field::Text, 6, "Tdate:", nullptr},
    {"MBKPRNVNO", "BKPRNVNO", Field::Flag, 0, "Voucher Seq.No", nullptr},
    {"MBKVNOCD", "BKVNOCD", Field::Text, 6, "Tv No:", nullptr},
    {"MBKPRNREFNO", "BKPRNREFNO", Field::Flag, 0, "Ref.Voucher No.", nullptr},
    {"MBKREFCD", "BKREFCD", Field::Text, 10, "trefvno:", nullptr},
    {"MBKPRNREFDT", "BKPRNREFDT", Field::Flag, 0, "Ref.V.No.Date", nullptr},
    {"MBKREFDTCD", "BKREFDTCD", Field::Text, 6, "tref:", nullptr},
    {"MBKPRNDREF", "BKPRNDREF", Field::Flag, 0, "Detail No.", nullptr},
    {"MBKDREFCD", "BKDREFCD", Field::Text, 10, "tdetailno:", nullptr},
    {"MBKPRNACNM", "BKPRNACNM", Field::Flag, 0, "Account Name", nullptr},
    {"MBKACCD", "BKACCD", Field::Text, 30, "taccountname:", nullptr},
    {"MBKPRNACST", "BKPRNACST", Field::Flag, 0, "Station Name", nullptr},
    {"MBKSTCD", "BKSTCD", Field::Text, 20, "tstation:", nullptr},
    {"MBKPRNNET", "BKPRNNET", Field::Flag, 0, "Net Amount", nullptr},
    {"MBKNETCD", "BKNETCD", Field::Text, 20, "Tnetamount:", nullptr},
    {"MBKPRNPART", "BKPRNPART", Field::Flag, 0, "Narration", nullptr},
    {"MBKPARTCD", "BKPARTCD", Field::Text, 40, "tparticulars:", nullptr},
    {"MBKPRNNETFL", "BKPRNNETFL", Field::Flag, 0, "Cr. Net Amt. In Brackets", nullptr},
    {"MBKPARTFL", "BKPARTFL", Field::Flag, 0, "Narration In Separate Col.", nullptr},
    {"MBKPRNACLEN", "BKPRNACLEN", Field::Number, 2, "Acc Column Width:", nullptr, 40},
    {"MBKPRNSTLEN", "BKPRNSTLEN", Field::Number, 2, "Column Width:", nullptr, 0},
    {"MBKPRNNETCW", "BKPRNNETCW", Field::Number, 2, "Column Width:", nullptr, 0},
    {"MBKWPREBLOC", "BKWPREBLOC", Field::Text, 255, "Pre Report Code Block", nullptr},
    {"MBKWENDBLOC", "BKWENDBLOC", Field::Text, 255, "End Report Code Block", nullptr},
    {"MBKWRECBLOC", "BKWRECBLOC", Field::Text, 255, "Code:", nullptr},
};

constexpr Field kColumnFields[] = {
    {"MBDISNO", "BDISNO", Field::Text, 2, "S.No:", "01"},
    {"MBDTYPE", "BDTYPE", Field::Text, 1, "Column Type", "A"},
    {"MBDACISNO", "BDACISNO", Field::Text, 7, "Account Code", nullptr},
    {"MBDSCISNO", "BDSCISNO", Field::Number, 3, "Schedule", nullptr, 0},
    {"MBDWCOND", "BDWCOND", Field::Text, 255, "Code Block", nullptr},
    {"MBDCOLDESC", "BDCOLDESC", Field::Text, 20, "Col Heading:", nullptr},
    {"MBDCOLWIDTH", "BDCOLWIDTH", Field::Number, 2, "Col. Width:", nullptr, 10},
    {"MBDDRFLAG", "BDDRFLAG", Field::Text, 1, "Print Dr Amount", "B"},
    {"MBDCRFLAG", "BDCRFLAG", Field::Text, 1, "Print Cr Amount", "Y"},
};

template <std::size_t N>
const Field* field_of(const Field (&fields)[N], std::string_view control) {
  for (const Field& f : fields)
    if (control == f.control) return &f;
  return nullptr;
}

Usual initial_value(const Field& f) {
  if (f.kind == Field::Flag) return Usual(false);
  if (f.kind == Field::Number) return whole(f.number);
  return Usual(padded(f.initial ? f.initial : "", static_cast<std::size_t>(f.width)));
}

rt::Ref<data::FIELDSPEC> spec_of(const Field& f) {
  if (f.kind == Field::Number) return rt::make_ref<data::NUMERICFS>(f.width, 0);
  return rt::make_ref<data::CHARACTERFS>(f.width);
}

// An edit made for a field: the look-up field the template names when the
// program has it, else a plain edit; with its field spec and caption.
rt::Ref<gui::Control> field_control(const ControlTemplate& t, const Field& f) {
  rt::Ref<gui::Control> c;
  if (t.klass == "TBMULTISELECTIONSLE") {
    c = rt::make_ref<ui::TBMULTISELECTIONSLE>(t.name);
  } else if (t.klass != "TBSINGLELINEEDIT") {
    c = masters::make_lookup_field(t.klass, t.name);
  }
  if (!c) {
    ControlTemplate plain = t;
    plain.klass = "TBSINGLELINEEDIT";
    c = ui::make_template_control(plain);
  }
  if (auto* e = dynamic_cast<ui::TBSINGLELINEEDIT*>(c.get())) {
    e->FIELDSPEC(spec_of(f));
    e->TEXTLIMIT(f.width);
    if (t.styles & tpl::UpperCase) e->set_upper_case(true);
  }
  c->set_caption(f.caption);
  return c;
}

// A name field beside a code field: its look-up class, else a plain edit.
rt::Ref<gui::Control> name_control(const ControlTemplate& t, const char* caption) {
  rt::Ref<gui::Control> c = masters::make_lookup_field(t.klass, t.name);
  if (!c) {
    ControlTemplate plain = t;
    plain.klass = "TBSINGLELINEEDIT";
    c = ui::make_template_control(plain);
    rt::ref_cast<ui::TBSINGLELINEEDIT>(c)->FIELDSPEC(rt::make_ref<data::CHARACTER40>());
  }
  c->set_caption(caption);
  return c;
}

Usual value_of(const gui::Window& w, const char* name) {
  gui::Control* c = w.control(Symbol(name));
  if (auto* group = dynamic_cast<ui::TBRADIOBUTTONGROUP*>(c)) return group->VALUE();
  return c ? c->value() : Usual();
}

void set_value_of(gui::Window& w, const char* name, const Usual& v) {
  ui::set_control_value(w, name, v);
}

// Fields into controls, controls into fields.
template <std::size_t N>
void read_fields(gui::Window& w, data::DBFSERVER& s, const Field (&fields)[N]) {
  for (const Field& f : fields) {
    const Usual v = s.FIELDGET(Usual(f.field));
    if (f.kind == Field::Flag)
      set_value_of(w, f.control, Usual(rt::is_true(v)));
    else if (f.kind == Field::Number)
      set_value_of(w, f.control, whole(v.is_number() ? static_cast<long>(v.as_long()) : 0));
    else
      set_value_of(w, f.control, Usual(padded(rt::text_or_empty(v), static_cast<std::size_t>(f.width))));
  }
}

Usual stored_value(const gui::Window& w, const Field& f) {
  const Usual v = value_of(w, f.control);
  if (f.kind == Field::Flag) return Usual(rt::is_true(v));
  if (f.kind == Field::Number) return whole(static_cast<long>(data::inventory::number_of(v)));
  return Usual(rt::text_or_empty(v));
}

const gui::DialogTemplate& book_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const ControlTemplate controls[] = {
      // The book's own fields.
      {"TBSINGLELINEEDIT", "MBKNAME", "", {74, 9, 124, 12}, 0, 30},
      {"TBSINGLELINEEDIT", "MBKISNO", "", {236, 9, 20, 12}, tpl::UpperCase, 2},
      {"TBCOMBOBOX", "MBKTYPE", "", {312, 9, 82, 70}},
      {"EACCOUNTCODESLE", "MBKACISNO", "", {74, 25, 40, 12}, tpl::UpperCase, 7},
      {"EACCOUNTNAMESLE", "MBKACNAME", "", {118, 25, 180, 12}, tpl::UpperCase, 40},
      {"TBMULTISELECTIONSLE", "MBKVTSERIES", "", {74, 41, 224, 12}, 0, 255},
      {"TBCHECKBOX", "MBKPAGESKIP", "Page Skip On Each Date   ", {304, 42, 94, 10}},
      {"TBSINGLELINEEDIT", "MBKDRAMT", "", {74, 66, 60, 12}, 0, 12},
      {"TBSINGLELINEEDIT", "MBKCRAMT", "", {206, 66, 60, 12}, 0, 12},
      {"TBSINGLELINEEDIT", "MBKWBLOCK", "", {74, 86, 320, 12}, 0, 255},
      // The print choices of a multi-column book, each box on the line of
      // its heading.
      {"TBCHECKBOX", "MBKPRNDATE", "Transaction Date", {12, 126, 100, 10}},
      {"TBSINGLELINEEDIT", "MBKDTCD", "", {124, 125, 40, 12}, 0, 6},
      {"TBCHECKBOX", "MBKPRNVNO", "Voucher Seq.No", {12, 141, 100, 10}},
      {"TBSINGLELINEEDIT", "MBKVNOCD", "", {124, 140, 40, 12}, 0, 6},
      {"TBCHECKBOX", "MBKPRNREFNO", "Ref.Voucher No.", {12, 156, 100, 10}},
      {"TBSINGLELINEEDIT", "MBKREFCD", "", {124, 155, 56, 12}, 0, 10},
      {"TBCHECKBOX", "MBKPRNREFDT", "Ref.V.No.Date", {12, 171, 100, 10}},
      {"TBSINGLELINEEDIT", "MBKREFDTCD", "", {124, 170, 40, 12}, 0, 6},
      {"TBCHECKBOX", "MBKPRNDREF", "Detail No.", {12, 186, 100, 10}},
      {"TBSINGLELINEEDIT", "MBKDREFCD", "", {124, 185, 56, 12}, 0, 10},
      {"TBCHECKBOX", "MBKPRNACNM", "Account Name", {12, 201, 100, 10}},
      {"TBSINGLELINEEDIT", "MBKACCD", "", {124, 200, 120, 12}, 0, 30},
      {"TBCHECKBOX", "MBKPRNACST", "Station Name", {12, 216, 100, 10}},
      {"TBSINGLELINEEDIT", "MBKSTCD", "", {124, 215, 90, 12}, 0, 20},
      {"TBCHECKBOX", "MBKPRNNET", "Net Amount", {12, 231, 100, 10}},
      {"TBSINGLELINEEDIT", "MBKNETCD", "", {124, 230, 90, 12}, 0, 20},
      {"TBCHECKBOX", "MBKPRNPART", "Narration", {12, 246, 100, 10}},
      {"TBSINGLELINEEDIT", "MBKPARTCD", "", {124, 245, 150, 12}, 0, 40},
      {"TBCHECKBOX", "MBKPRNNETFL", "Cr. Net Amt. In Brackets", {262, 126, 132, 10}},
      {"TBCHECKBOX", "MBKPARTFL", "Narration In Separate Col.", {262, 141, 132, 10}},
      {"TBSINGLELINEEDIT", "MBKPRNACLEN", "", {376, 160, 18, 12}, 0, 2},
      {"TBSINGLELINEEDIT", "MBKPRNSTLEN", "", {376, 176, 18, 12}, 0, 2},
      {"TBSINGLELINEEDIT", "MBKPRNNETCW", "", {376, 192, 18, 12}, 0, 2},
      {"TBPUSHBUTTON", "EDITCODEBLOCK", "Edit Code Blocks", {310, 226, 84, 14}},
      {"TBSINGLELINEEDIT", "MBKWPREBLOC", "", {300, 240, 8, 12}, tpl::Hidden | tpl::Disabled, 255},
      {"TBSINGLELINEEDIT", "MBKWENDBLOC", "", {310, 240, 8, 12}, tpl::Hidden | tpl::Disabled, 255},
      {"TBSINGLELINEEDIT", "MBKWRECBLOC", "", {320, 240, 8, 12}, tpl::Hidden | tpl::Disabled, 255},
      // Labels and frames.
      {"TBFIXEDTEXT", "SC_BKNAME", "Name of Book:", {10, 11, 62, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_BKISNO", "Code:", {206, 11, 28, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_BKTYPE", "Book Type:", {264, 11, 46, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_BKACISNO", "Account Name:", {10, 27, 62, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_BKVTSERIES", "Voucher Type:", {10, 43, 62, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_BKDRAMT", "Debit  Amount:", {14, 68, 58, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_BKCRAMT", "Credit Amount:", {144, 68, 60, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_BKBLOCK", "Code Block:", {10, 88, 62, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "FIXEDTEXT15", "  Print Following Columns                  ", {10, 114, 112, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "COLHEADING", "   Column Headings                   ", {124, 114, 120, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_BKPRNACLEN", "Acc. Name Width                       :", {262, 162, 112, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_BKPRNSTLEN", "Station  Width                       :", {262, 178, 112, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_BKPRNNETCW", "Net Amt. Width :", {262, 194, 112, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "TXTLINE", "_", {4, 348, 6, 9}, 0, 0, -1, bold},
      {"TBGROUPBOX", "GROUPBOX3", "Column Heading", {8, 55, 292, 28}},
      {"TBGROUPBOX", "GROUPBOX2", "", {4, 2, 396, 102}},
      {"TBGROUPBOX", "PARAMGROUP", "", {4, 106, 396, 156}},
  };
  static const gui::DialogTemplate t{"DayBookWindow", 404, 360, ui::dialog_font(), "Edit Book Type Master Data",
                                     controls};
  return t;
}

// Where the column list lies in the book's form, in dialog units.
constexpr gui::TopLeftRect kColumnList{4, 266, 396, 80};

const gui::DialogTemplate& column_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const ControlTemplate controls[] = {
      {"TBSINGLELINEEDIT", "MBDISNO", "", {4, 14, 18, 12}, 0, 2},
      {"TBCOMBOBOX", "MBDTYPE", "", {26, 14, 56, 60}},
      {"TBSINGLELINEEDIT", "MBDACISNO", "", {86, 30, 8, 12}, tpl::Hidden | tpl::Disabled, 7},
      {"EACCOUNTNAMESLE", "MBDACNAME", "", {86, 14, 130, 12}, tpl::UpperCase, 40},
      {"TBSINGLELINEEDIT", "MBDSCISNO", "", {96, 30, 8, 12}, tpl::Hidden | tpl::Disabled, 3},
      {"ESCHEDULENAMESLE", "MBDSCNAME", "", {86, 14, 130, 12}, tpl::UpperCase, 40},
      {"TBSINGLELINEEDIT", "MBDWCOND", "", {86, 14, 130, 12}, 0, 255},
      {"TBSINGLELINEEDIT", "MBDCOLDESC", "", {220, 14, 80, 12}, 0, 20},
      {"TBSINGLELINEEDIT", "MBDCOLWIDTH", "", {304, 14, 24, 12}, 0, 2},
      {"TBCOMBOBOX", "MBDDRFLAG", "", {332, 14, 58, 50}},
      {"TBCOMBOBOX", "MBDCRFLAG", "", {394, 14, 58, 50}},
      {"TBFIXEDTEXT", "SC_BDISNO", "S.No", {4, 4, 20, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_BDTYPE", "Type", {26, 4, 56, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_BDCOLUMN", "Account Name", {86, 4, 130, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_BDCOLDESC", "Column Heading", {220, 4, 80, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_BDCOLWIDTH", "Width", {304, 4, 26, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_BDDRFLAG", "Print Dr Amt ", {332, 4, 58, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_BDCRFLAG", "Print Cr Amt", {394, 4, 54, 9}, 0, 0, -1, bold},
  };
  static const gui::DialogTemplate t{"DayBookDetailWindow", 470, 34, ui::dialog_font(), "Day Book Detail", controls};
  return t;
}

std::vector<std::pair<std::string, Usual>> print_flag_choices() {
  return {{"Yes", Usual("Y")}, {"No", Usual("N")}, {"In Bracket", Usual("B")}};
}

}  // namespace

// ============================================================ the column table

void DAYBOOKDETAILSERVER::PREINIT(const Usual& arg) {
  CDBFNAME = "BKDETAIL.DBF";
  data::accounting::BKDETAIL::PREINIT(arg);
}

std::string DAYBOOKDETAILSERVER::DESCRIPTION() {
  if (!ACCOUNT || !SCHEDULE || !ACCOUNT->USED() || !SCHEDULE->USED()) {
    const std::string type = util::trim(rt::text_or_empty(FIELDGET(Usual("BDTYPE"))));
    return type == "A" || type == "S" ? std::string() : rt::text_or_empty(FIELDGET(Usual("BDWCOND")));
  }
  return column_description(*this, *ACCOUNT, *SCHEDULE);
}

const rt::ClassInfo& DAYBOOKDETAILSERVER::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("DAYBOOKDETAILSERVER", &data::accounting::BKDETAIL::klass())
          .factory([] {
            auto s = rt::make_ref<DAYBOOKDETAILSERVER>();
            s->INIT();
            return rt::Ref<rt::Object>(s);
          })
          .access("DESCRIPTION",
                  [](rt::Object& o) { return Usual(static_cast<DAYBOOKDETAILSERVER&>(o).DESCRIPTION()); });
  return c;
}

// ============================================================ the list

masters::MasterList DAYBOOKBROWSER::master_list() const {
  return {"DAYBOOKWINDOW",
          "Day Books",
          "BKTYPE",
          "BK_NM",
          {{"Name of Book", "BKNAME", 25},
           {"Code", "BKISNO", 8},
           {"Book Type", "BKTYPE", 15},
           {"Voucher Type", "BKVTSERIES", 22},
           {"Amount Col.Headings Dr.", "BKDRAMT", 25},
           {"Cr.", "BKCRAMT", 15},
           {"Page Skip On Each Date", "BKPAGESKIP", 25},
           {"Code Block", "BKWBLOCK", 50}}};
}

bool DAYBOOKBROWSER::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<util::TableServer>& server,
                              const Usual& extra, ui::ListOptions options) {
  // Unlike most masters' lists the day books are picked by Enter.
  Usual setting = extra;
  if (setting.is_nil()) setting = Usual(Array{Usual(true), Usual(true), Usual(), Usual("BK_NM")});
  if (!options.width) options.width = 250;
  if (!options.height) options.height = 400;
  return MASTERBROWSER::POSTINIT(std::move(owner), id, server, setting, options);
}

bool DAYBOOKBROWSER::TBPRINT() {
  rt::Ref<Window> shell = owner();
  data::DBFSERVER* s = table();
  if (!s || !s->USED() || s->EOF_()) return true;
  // The books print from a list the main window owns (the shell answers
  // BK_PRINT); elsewhere the user is told.
  if (!shell || !shell->has_method(Symbol("BK_PRINT"))) {
    util::info_box("Day Book", "This option is not available in this version.");
    return true;
  }
  return daybook::BK_PRINT(rt::text_or_empty(s->FIELDGET(Usual("BKISNO"))), shell);
}

bool DAYBOOKBROWSER::TBSELECT() {
  if (is_lookup()) return ui::TBTABLE::TBSELECT();
  TBPRINT();
  if (destroyed()) return true;
  return SELECTBYENTER() ? ui::TBTABLE::TBSELECT() : true;
}

bool DAYBOOKBROWSER::TBADD() {
  if (SYMADDWINDOW.empty()) return ui::TBTABLE::TBADD();
  rt::Ref<Window> w = Window::create(SYMADDWINDOW, owner());
  if (!w) return false;
  if (!w->destroyed()) w->SHOW();
  return true;
}

const rt::ClassInfo& DAYBOOKBROWSER::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("DAYBOOKBROWSER", &masters::MASTERBROWSER::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<DAYBOOKBROWSER>()); })
          .ivar(
              "SYMADDWINDOW", [](rt::Object& o) { return Usual(static_cast<DAYBOOKBROWSER&>(o).SYMADDWINDOW); },
              [](rt::Object& o, const Usual& v) {
                static_cast<DAYBOOKBROWSER&>(o).SYMADDWINDOW =
                    v.is_symbol() ? v.as_symbol() : v.is_string() ? Symbol(v.str()) : Symbol();
              });
  return c;
}

// ============================================================ the book's form

std::vector<masters::MasterKey> DAYBOOKWINDOW::master_keys() const {
  return {{"MBKISNO", "BKCD", "BK_SR", 2, false}, {"MBKNAME", "BKNM", "BK_NM", 30, true}};
}

void DAYBOOKWINDOW::INIT() {
  const gui::DialogUnits u =
      ui::build_template(*this, book_template(), [](const ControlTemplate& t) -> rt::Ref<gui::Control> {
        if (t.name == "MBKACNAME") return name_control(t, "Account Name");
        const Field* f = field_of(kBookFields, t.name);
        if (!f || f->kind == Field::Flag || t.klass == "TBCOMBOBOX") return {};
        return field_control(t, *f);
      });
  if (auto* types = dynamic_cast<ui::TBCOMBOBOX*>(control(Symbol("MBKTYPE")))) {
    std::vector<std::pair<std::string, Usual>> items;
    for (const BookTypeChoice& b : kBookTypes) items.emplace_back(b.shown, Usual(b.value));
    types->fill(items);
    types->set_caption("Book Type");
  }
  auto grid = rt::make_ref<ui::TBBROWSER>("DAYBOOKDETAILBROWSER");
  const auto [origin, size] = u.place(kColumnList, u.y(book_template().height));
  grid->INIT(*this, origin, size);
  TBDETAILBROWSER = rt::Ref<gui::Control>(grid);
  set_caption("Edit Book Type Master Data");
  HYPERLABEL(data::make_label(Symbol("DAYBOOKWINDOW"), "Edit Book Type Master Data", {}, "Day Books"));
}

bool DAYBOOKWINDOW::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<data::DBFSERVER>& server,
                             const Usual& extra) {
  accounts_ = masters::open_master_table("ACCOUNT", "AC_SR", true);
  schedules_ = masters::open_master_table("SCHEDULE", "SC_SR", true);
  // The column table is made first when the company has none yet.
  if (auto made = masters::open_master_table("BKDETAIL", "BD_SR"); made && made->USED()) made->CLOSE();
  data::InitArgs by_serial;
  by_serial.order = Usual("BD_SR");
  columns_ = data::open_table<DAYBOOKDETAILSERVER>(by_serial);
  columns_->ACCOUNT = accounts_;
  columns_->SCHEDULE = schedules_;

  // A book may be saved without columns.
  ISDETAIL = true;
  LISDETAILOPTIONAL = true;
  TBDETAILWINDOWSYM = Symbol("DAYBOOKDETAILWINDOW");
  if (auto* grid = dynamic_cast<ui::TBBROWSER*>(TBDETAILBROWSER.get()); grid && columns_->USED()) {
    grid->USEWITHFS(columns_, {}, {}, {},
                    Usual(Array{Usual(Array{Usual("S.No"), Usual(Symbol("BDISNO")), whole(8)}),
                                Usual(Array{Usual("Sr"), Usual(Symbol("BDTYPE")), whole(8)}),
                                Usual(Array{Usual("Description"), Usual(Symbol("DESCRIPTION")), whole(55), whole(1)}),
                                Usual(Array{Usual("Heading"), Usual(Symbol("BDCOLDESC")), whole(15)}),
                                Usual(Array{Usual("Col.Width"), Usual(Symbol("BDCOLWIDTH")), whole(10)}),
                                Usual(Array{Usual("Dr Amt"), Usual(Symbol("BDDRFLAG")), whole(10)}),
                                Usual(Array{Usual("Cr Amt"), Usual(Symbol("BDCRFLAG")), whole(10)})}));
  }
  const bool ok = MASTERFORM::POSTINIT(std::move(owner), id, server, extra);
  // The grid holds exactly the columns of the book on the form.
  if (data::DBFSERVER* books = SERVER(); books && books->USED() && columns_->USED())
    books->SETSELECTIVERELATION(rt::Ref<data::DBFSERVER>(columns_), Usual("BKISNO"));
  gui::Control* code = control(Symbol("MBKACISNO"));
  gui::Control* name = control(Symbol("MBKACNAME"));
  if (code && code->has_method(Symbol("CREATETABLE"))) {
    code->send(Symbol("CREATETABLE"), {Usual(), Usual(), Usual()});
    if (name && name->has_method(Symbol("CREATETABLE")) && code->has_access(Symbol("TBTABLE")))
      name->send(Symbol("CREATETABLE"), {code->get(Symbol("TBTABLE")), Usual(), Usual()});
  }
  return ok;
}

void DAYBOOKWINDOW::DESTROY() {
  rt::Ref<DAYBOOKWINDOW> keep(this);
  if (data::DBFSERVER* books = SERVER(); books && books->USED()) books->CLEARRELATION();
  MASTERFORM::DESTROY();
  for (data::DBFSERVER* s : {static_cast<data::DBFSERVER*>(columns_.get()), accounts_.get(), schedules_.get()})
    if (s && s->USED()) s->CLOSE();
}

void DAYBOOKWINDOW::TBINIT() {
  for (const Field& f : kBookFields) set_value_of(*this, f.control, initial_value(f));
  set_value_of(*this, "MBKACNAME", Usual(std::string(40, ' ')));
  enable(*this, "MBKISNO", true);
  enable(*this, "MBKVTSERIES", false);
}

void DAYBOOKWINDOW::TBREAD() {
  read_fields(*this, *SERVER(), kBookFields);
  enable(*this, "MBKISNO", false);
  account_from_code();
}

void DAYBOOKWINDOW::TBUPDATE(bool commit) {
  data::DBFSERVER* s = SERVER();
  for (const Field& f : kBookFields) s->FIELDPUT(Usual(f.field), stored_value(*this, f));
  // The row is committed with the framework's save.
  MASTERFORM::TBUPDATE(commit);
}

void DAYBOOKWINDOW::TBFORMAT() {
  CHANGECONTROL();
  focus("MBKNAME");
  MASTERFORM::TBFORMAT();
}

bool DAYBOOKWINDOW::TBSETFOCUS() {
  focus("MBKNAME");
  return true;
}

std::string DAYBOOKWINDOW::TBVALIDATERECORD(bool) {
  const Refusal r =
      design_refusal({text("MBKNAME"), text("MBKISNO"), text("MBKTYPE"), text("MBKACISNO"), text("MBKACNAME")});
  if (!r.refused()) return {};
  focus(r.control.c_str());
  return r.message;
}

void DAYBOOKWINDOW::TBDELETE(bool move) {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED() || s->EOF_()) return;
  data::OpenAs how;
  how.order = Usual("BD_SR");
  how.optional = true;
  how.quiet = true;
  std::string why;
  {
    data::OpenedTable<data::accounting::BKDETAIL> all_columns(how);
    if (!all_columns && !all_columns.missing())
      why = "The columns of the book could not be read. Nothing was deleted.";
    else if (all_columns)
      why = delete_design(*s, *all_columns);
    else if (!s->RECLOCK())
      why = "The book is in use by another user. Nothing was deleted.";
    else {
      s->DELETE_();
      s->COMMITANDUNLOCK();
    }
  }
  if (!why.empty()) {
    util::error_box(why);
    return;
  }
  if (move) {
    s->SKIP(1);
    if (s->EOF_()) s->SKIP(-1);
  }
}

bool DAYBOOKWINDOW::CHANGECONTROL() {
  const BookTypeControls c = book_type_controls(text("MBKTYPE"));
  enable(*this, "MBKVTSERIES", c.series);
  enable(*this, "MBKACISNO", c.account);
  enable(*this, "MBKACNAME", c.account);
  if (gui::Control* skip = control(Symbol("MBKPAGESKIP"))) {
    skip->set_caption(c.page_skip_caption);
    skip->set_description(c.page_skip_help);
  }
  if (auto* g = dynamic_cast<ui::TBGROUPBOX*>(control(Symbol("PARAMGROUP")))) {
    // The hidden code-block edits keep their own state.
    if (c.multi_column)
      g->ENABLE({"MBKWPREBLOC", "MBKWENDBLOC", "MBKWRECBLOC"});
    else
      g->DISABLE({"MBKWPREBLOC", "MBKWENDBLOC", "MBKWRECBLOC"});
  }
  enable(*this, "EDITCODEBLOCK", c.multi_column);
  if (c.multi_column) {
    ENABLEADDBUTTON();
    ENABLEMODIFYBUTTON();
    ENABLEREMOVEBUTTON();
  } else {
    DISABLEADDBUTTON();
    DISABLEMODIFYBUTTON();
    DISABLEREMOVEBUTTON();
  }
  return true;
}

void DAYBOOKWINDOW::LISTBOXSELECT(const gui::Event& e) {
  MASTERFORM::LISTBOXSELECT(e);
  if (e.control && e.control->name() == Symbol("MBKTYPE")) CHANGECONTROL();
}

void DAYBOOKWINDOW::on_button_click(gui::Control& c) {
  rt::Ref<DAYBOOKWINDOW> keep(this);
  MASTERFORM::on_button_click(c);
  if (destroyed()) return;
  const PrintChoice* p = print_choice(c.name().name());
  if (!p) return;
  if (const auto heading = heading_after_click(p->check_box, rt::is_true(c.value()), text(p->heading_edit)))
    set_value_of(*this, p->heading_edit, Usual(*heading));
}

bool DAYBOOKWINDOW::TBSELECTMBKVTSERIES() {
  std::string selection = series_selection(text("MBKVTSERIES"));
  Array items;
  PickWindow where;
  where.rows = whole(12);
  where.owner = rt::Ref<gui::Window>(this);
  if (gui::Control* field = control(Symbol("MBKVTSERIES")))
    where.origin = Usual(Array{whole(field->origin().x), whole(field->origin().y)});
  if (GETVTSERIES(selection, items, SeriesList{}, where))
    set_value_of(*this, "MBKVTSERIES", Usual(series_from_selection(selection)));
  return true;
}

bool DAYBOOKWINDOW::EDITCODEBLOCK() {
  auto editor = rt::make_ref<ui::PARAMETERWINDOW>();
  Window::construct(*editor, rt::Ref<Window>(this));
  const auto spec = [] { return Usual(rt::Ref<rt::Object>(rt::make_ref<data::CHARACTER255>())); };
  editor->ADDPARAM(whole(1), whole(1), Usual("Pre Report Block"), whole(18), Usual(Symbol("PREBLOCK")), whole(60),
                   Usual(text("MBKWPREBLOC")), spec());
  editor->ADDPARAM(whole(2), whole(1), Usual("End Report Block"), whole(18), Usual(Symbol("ENDBLOCK")), whole(60),
                   Usual(text("MBKWENDBLOC")), spec());
  editor->ADDPARAM(whole(3), whole(1), Usual("Per Record Block"), whole(18), Usual(Symbol("RECBLOCK")), whole(60),
                   Usual(text("MBKWRECBLOC")), spec());
  // OK calls EDITCODEBLOCKUPDATEPARAM here; Exit leaves the texts.
  editor->DRAWPARAM(Usual("Edit Code Blocks"), {}, Usual(rt::Ref<rt::Object>(this)), {}, Usual("EditCodeBlock"));
  editor->SHOW({});
  return true;
}

bool DAYBOOKWINDOW::EDITCODEBLOCKUPDATEPARAM(rt::Object& editor) {
  auto* w = dynamic_cast<ui::ParamWindowBase*>(&editor);
  if (!w) return false;
  set_value_of(*this, "MBKWPREBLOC", Usual(rt::text_or_empty(w->GETPARAMVALUE(Symbol("PREBLOCK")))));
  set_value_of(*this, "MBKWENDBLOC", Usual(rt::text_or_empty(w->GETPARAMVALUE(Symbol("ENDBLOCK")))));
  set_value_of(*this, "MBKWRECBLOC", Usual(rt::text_or_empty(w->GETPARAMVALUE(Symbol("RECBLOCK")))));
  return true;
}

bool DAYBOOKWINDOW::account_from_code() {
  std::string name(40, ' ');
  const std::string code = util::trim(text("MBKACISNO"));
  if (!code.empty() && accounts_ && accounts_->USED()) {
    accounts_->SETORDER(Usual("AC_SR"));
    if (accounts_->SEEK(Usual(padded(code, 7)))) name = rt::text_or_empty(accounts_->FIELDGET(Usual("ACNAME")));
  }
  set_value_of(*this, "MBKACNAME", Usual(name));
  return true;
}

bool DAYBOOKWINDOW::account_from_name() {
  const std::string name = rt::upper_ascii(util::trim(text("MBKACNAME")));
  std::string code(7, ' ');
  if (!name.empty() && accounts_ && accounts_->USED()) {
    accounts_->SETORDER(Usual("AC_NM"));
    if (accounts_->SEEK(Usual(name)) && rt::upper_ascii(util::trim(rt::text_or_empty(accounts_->FIELDGET(Usual("ACNAME"))))) == name)
      code = rt::text_or_empty(accounts_->FIELDGET(Usual("ACISNO")));
    accounts_->SETORDER(Usual("AC_SR"));
  }
  set_value_of(*this, "MBKACISNO", Usual(code));
  return true;
}

const rt::ClassInfo& DAYBOOKWINDOW::klass() {
  auto self = [](rt::Object& o) -> DAYBOOKWINDOW& { return static_cast<DAYBOOKWINDOW&>(o); };
  auto from_code = [self](rt::Object& o, std::span<const Usual>) { return Usual(self(o).account_from_code()); };
  auto from_name = [self](rt::Object& o, std::span<const Usual>) { return Usual(self(o).account_from_name()); };
  static const rt::ClassInfo c = masters::MASTERFORM::with_key_checks(
      rt::ClassInfo("DAYBOOKWINDOW", &masters::MASTERFORM::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<DAYBOOKWINDOW>()); })
          .method("TBVALID_MBKACISNO", from_code)
          .method("TBSLEVALID_MBKACISNO", from_code)
          .method("TBVALID_MBKACNAME", from_name)
          .method("TBSLEVALID_MBKACNAME", from_name)
          .method("CHANGECONTROL", [self](rt::Object& o, std::span<const Usual>) { return Usual(self(o).CHANGECONTROL()); })
          .method("TBSELECTMBKVTSERIES",
                  [self](rt::Object& o, std::span<const Usual>) { return Usual(self(o).TBSELECTMBKVTSERIES()); })
          .method("EDITCODEBLOCK", [self](rt::Object& o, std::span<const Usual>) { return Usual(self(o).EDITCODEBLOCK()); })
          .method("EDITCODEBLOCKUPDATEPARAM",
                  [self](rt::Object& o, std::span<const Usual> a) {
                    const Usual w = rt::arg(a, 0);
                    return Usual(w.is_object() && w.as_object() && self(o).EDITCODEBLOCKUPDATEPARAM(*w.as_object()));
                  })
          .access("TBDETAILWINDOWATTOP", [](rt::Object&) { return Usual(false); }),
      {"MBKISNO", "MBKNAME"});
  return c;
}

// ============================================================ the column form

DAYBOOKWINDOW* DAYBOOKDETAILWINDOW::book() const { return dynamic_cast<DAYBOOKWINDOW*>(TBMASTERWINDOW.get()); }

Usual DAYBOOKDETAILWINDOW::value(const char* name) const { return value_of(*this, name); }
void DAYBOOKDETAILWINDOW::value(const char* name, const Usual& v) { set_value_of(*this, name, v); }
std::string DAYBOOKDETAILWINDOW::text(const char* name) const { return rt::text_or_empty(value(name)); }

void DAYBOOKDETAILWINDOW::INIT() {
  ui::build_template(*this, column_template(), [](const ControlTemplate& t) -> rt::Ref<gui::Control> {
    if (t.name == "MBDACNAME") return name_control(t, "Account Name");
    if (t.name == "MBDSCNAME") return name_control(t, "Schedule Name");
    const Field* f = field_of(kColumnFields, t.name);
    if (!f || t.klass == "TBCOMBOBOX") return {};
    return field_control(t, *f);
  });
  if (auto* types = dynamic_cast<ui::TBCOMBOBOX*>(control(Symbol("MBDTYPE"))))
    types->fill({{"Account", Usual("A")}, {"Schedule", Usual("S")}, {"Code Block", Usual("C")}});
  for (const char* n : {"MBDDRFLAG", "MBDCRFLAG"})
    if (auto* flags = dynamic_cast<ui::TBCOMBOBOX*>(control(Symbol(n)))) flags->fill(print_flag_choices());
  set_caption("Day Book Detail");
  HYPERLABEL(data::make_label(Symbol("DAYBOOKDETAILWINDOW"), "Day Book Detail", {}, "Day Books"));
}

bool DAYBOOKDETAILWINDOW::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<data::DBFSERVER>& server,
                                   const Usual& extra) {
  if (gui::Control* a = control(Symbol("MBDACNAME")))
    if (gui::Control* s = control(Symbol("MBDSCNAME"))) s->set_geometry(a->origin(), a->size());
  const bool ok = ui::TBFORM::POSTINIT(std::move(owner), id, server, extra);
  gui::Control* account = control(Symbol("MBDACNAME"));
  if (account && account->has_method(Symbol("CREATETABLE"))) {
    Usual shared;
    if (DAYBOOKWINDOW* b = book())
      if (gui::Control* master = b->control(Symbol("MBKACNAME")); master && master->has_access(Symbol("TBTABLE")))
        shared = master->get(Symbol("TBTABLE"));
    account->send(Symbol("CREATETABLE"), {shared, Usual(), Usual(true)});
  }
  if (gui::Control* s = control(Symbol("MBDSCNAME")); s && s->has_method(Symbol("CREATETABLE")))
    s->send(Symbol("CREATETABLE"), {Usual(), Usual(), Usual(true)});
  return ok;
}

void DAYBOOKDETAILWINDOW::TBINIT() {
  for (const Field& f : kColumnFields) value(f.control, initial_value(f));
  value("MBDACNAME", Usual(std::string(40, ' ')));
  value("MBDSCNAME", Usual(std::string(40, ' ')));
  CHANGECONTROL();
}

void DAYBOOKDETAILWINDOW::TBREAD() {
  read_fields(*this, *SERVER(), kColumnFields);
  std::string account(40, ' '), schedule(40, ' ');
  if (DAYBOOKWINDOW* b = book()) {
    if (data::DBFSERVER* a = b->accounts(); a && a->USED() && a->SEEK(Usual(padded(text("MBDACISNO"), 7))))
      account = rt::text_or_empty(a->FIELDGET(Usual("ACNAME")));
    const long number = static_cast<long>(data::inventory::number_of(value("MBDSCISNO")));
    if (data::DBFSERVER* s = b->schedules(); s && s->USED() && number > 0 && s->SEEK(whole(number)))
      schedule = rt::text_or_empty(s->FIELDGET(Usual("SCNAME")));
  }
  value("MBDACNAME", Usual(account));
  value("MBDSCNAME", Usual(schedule));
  CHANGECONTROL();
}

void DAYBOOKDETAILWINDOW::TBUPDATE(bool commit) {
  data::DBFSERVER* s = SERVER();
  if (DAYBOOKWINDOW* b = book()) s->FIELDPUT(Usual("BDBKISNO"), Usual(b->text("MBKISNO")));
  for (const Field& f : kColumnFields) {
    Usual v = stored_value(*this, f);
    if (std::string_view(f.control) == "MBDWCOND") v = Usual(util::trim(rt::text_or_empty(v)));
    s->FIELDPUT(Usual(f.field), v);
  }
  ui::TBFORM::TBUPDATE(commit);
}

bool DAYBOOKDETAILWINDOW::TBSETFOCUS() {
  if (gui::Control* c = control(Symbol("MBDISNO"))) set_focus(c);
  return true;
}

std::string DAYBOOKDETAILWINDOW::TBVALIDATERECORD(bool) {
  const Refusal r = column_refusal({text("MBDTYPE"), text("MBDACISNO"),
                                    static_cast<long>(data::inventory::number_of(value("MBDSCISNO"))),
                                    text("MBDWCOND")});
  if (!r.refused()) return {};
  // The code fields are hidden: the focus goes to the name the user picks.
  const char* at = r.control == "MBDACISNO" ? "MBDACNAME" : r.control == "MBDSCISNO" ? "MBDSCNAME" : "MBDWCOND";
  if (gui::Control* c = control(Symbol(at))) set_focus(c);
  return r.message;
}

void DAYBOOKDETAILWINDOW::LISTBOXSELECT(const gui::Event& e) {
  ui::TBFORM::LISTBOXSELECT(e);
  if (e.control && e.control->name() == Symbol("MBDTYPE")) CHANGECONTROL();
}

bool DAYBOOKDETAILWINDOW::CHANGECONTROL() {
  const ColumnTypeControls c = column_type_controls(text("MBDTYPE"));
  show(*this, "MBDACNAME", c.account);
  show(*this, "MBDSCNAME", c.schedule);
  show(*this, "MBDWCOND", c.block);
  if (gui::Control* label = control(Symbol("SC_BDCOLUMN"))) label->set_caption(c.caption);
  return true;
}

bool DAYBOOKDETAILWINDOW::account_picked() {
  // The name shown (from the look-up, or typed) gives the code and the heading.
  std::string code(7, ' ');
  const std::string name = text("MBDACNAME");
  if (DAYBOOKWINDOW* b = book(); b && b->accounts() && b->accounts()->USED() && !util::trim(name).empty()) {
    data::DBFSERVER& a = *b->accounts();
    a.SETORDER(Usual("AC_NM"));
    const std::string wanted = rt::upper_ascii(util::trim(name));
    if (a.SEEK(Usual(wanted)) && rt::upper_ascii(util::trim(rt::text_or_empty(a.FIELDGET(Usual("ACNAME"))))) == wanted)
      code = rt::text_or_empty(a.FIELDGET(Usual("ACISNO")));
    a.SETORDER(Usual("AC_SR"));
  }
  value("MBDACISNO", Usual(code));
  if (!util::trim(code).empty()) value("MBDCOLDESC", Usual(padded(util::trim(name), 20)));
  return true;
}

bool DAYBOOKDETAILWINDOW::schedule_picked() {
  long number = 0;
  const std::string name = text("MBDSCNAME");
  if (DAYBOOKWINDOW* b = book(); b && b->schedules() && b->schedules()->USED() && !util::trim(name).empty()) {
    data::DBFSERVER& s = *b->schedules();
    s.SETORDER(Usual("SC_NM"));
    const std::string wanted = rt::upper_ascii(util::trim(name));
    if (s.SEEK(Usual(wanted)) && rt::upper_ascii(util::trim(rt::text_or_empty(s.FIELDGET(Usual("SCNAME"))))) == wanted)
      number = static_cast<long>(data::inventory::number_of(s.FIELDGET(Usual("SCISNO"))));
    s.SETORDER(Usual("SC_SR"));
  }
  value("MBDSCISNO", whole(number));
  if (number > 0) value("MBDCOLDESC", Usual(padded(util::trim(name), 20)));
  return true;
}

bool DAYBOOKDETAILWINDOW::TBVALID_MBDWCOND() {
  value("MBDCOLDESC", Usual(padded(util::trim(text("MBDWCOND")), 20)));
  return true;
}

const rt::ClassInfo& DAYBOOKDETAILWINDOW::klass() {
  auto self = [](rt::Object& o) -> DAYBOOKDETAILWINDOW& { return static_cast<DAYBOOKDETAILWINDOW&>(o); };
  auto account = [self](rt::Object& o, std::span<const Usual>) { return Usual(self(o).account_picked()); };
  auto schedule = [self](rt::Object& o, std::span<const Usual>) { return Usual(self(o).schedule_picked()); };
  static const rt::ClassInfo c =
      rt::ClassInfo("DAYBOOKDETAILWINDOW", &ui::TBFORM::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<DAYBOOKDETAILWINDOW>()); })
          .method("TBVALID_MBDACNAME", account)
          .method("TBSLEVALID_MBDACNAME", account)
          .method("TBVALID_MBDSCNAME", schedule)
          .method("TBSLEVALID_MBDSCNAME", schedule)
          .method("TBVALID_MBDWCOND",
                  [self](rt::Object& o, std::span<const Usual>) { return Usual(self(o).TBVALID_MBDWCOND()); })
          .method("CHANGECONTROL", [self](rt::Object& o, std::span<const Usual>) { return Usual(self(o).CHANGECONTROL()); });
  return c;
}

void register_day_book_classes() {
  static const bool once = [] {
    rt::register_class(DAYBOOKDETAILSERVER::klass());
    rt::register_class(DAYBOOKBROWSER::klass());
    rt::register_class(DAYBOOKWINDOW::klass());
    rt::register_class(DAYBOOKDETAILWINDOW::klass());
    return true;
  }();
  (void)once;
}

}  // namespace quim::accounting::books
