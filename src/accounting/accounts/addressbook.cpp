#include "accounting/accounts/addressbook.h"

#include "accounting/accounts/masterfields.h"
#include "accounting/lookups.h"
#include "data/accounting/addresses.h"
#include "data/accounting/fields.h"
#include "data/dbfcreate.h"
#include "data/fieldspec.h"
#include "data/fieldspecs.h"
#include "platform/gui/dialog_template.h"
#include "ui/controls/edits.h"
#include "ui/windows/dlgtemplate.h"
#include "util/strings.h"

namespace quim::accounting {

using data::accounting::padded;
using gui::ControlTemplate;
using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {


const gui::DialogTemplate& address_template() {
  namespace tpl = gui::tpl;
  static const ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "SC_ACISNO", "A/c Code:", {10, 10, 60, 9}},
      {"TBSINGLELINEEDIT", "MACISNO", "", {72, 8, 44, 12}, tpl::UpperCase | tpl::Disabled, 7},
      {"TBFIXEDTEXT", "SC_ACNAME", "A/c Name:", {124, 10, 40, 9}},
      {"TBSINGLELINEEDIT", "MACNAME", "", {166, 8, 130, 12}, tpl::Disabled, 30},
      {"TBFIXEDTEXT", "SC_ACPERSON", "Contact Person:", {10, 26, 60, 9}},
      {"TBSINGLELINEEDIT", "MACPERSON", "", {72, 24, 160, 12}, 0, 40},
      {"TBFIXEDTEXT", "SC_ACADDRESS", "Address:", {10, 42, 60, 9}},
      {"TBSINGLELINEEDIT", "MACADDRESS1", "", {72, 40, 130, 12}, 0, 30},
      {"TBSINGLELINEEDIT", "MACADDRESS2", "", {72, 54, 130, 12}, 0, 30},
      {"TBSINGLELINEEDIT", "MACADDRESS3", "", {72, 68, 130, 12}, 0, 30},
      {"TBFIXEDTEXT", "SC_ACSTATION", "Station:", {10, 86, 60, 9}},
      {"ESTATIONSLE", "MACSTATION", "", {72, 84, 78, 12}, 0, 15},
      {"TBFIXEDTEXT", "SC_ACPINCODE", "Pin:", {160, 86, 26, 9}},
      {"TBSINGLELINEEDIT", "MACPINCODE", "", {190, 84, 40, 12}, 0, 7},
      {"TBFIXEDTEXT", "SC_ACLOCNAME", "Locality:", {10, 102, 60, 9}},
      {"ELOCALITYSLE", "MACLOCNAME", "", {72, 100, 100, 12}, 0, 20},
      {"TBSINGLELINEEDIT", "MACCRLIMIT", "", {222, 100, 64, 12}, 0, 15},
      {"TBFIXEDTEXT", "SC_ACPHONE1", "Phone No. (O):", {10, 118, 60, 9}},
      {"TBSINGLELINEEDIT", "MACPHONE1", "", {72, 116, 86, 12}, 0, 20},
      {"TBFIXEDTEXT", "SC_ACPHONE2", "(R) :", {166, 118, 30, 9}},
      {"TBSINGLELINEEDIT", "MACPHONE2", "", {200, 116, 86, 12}, 0, 20},
      {"TBFIXEDTEXT", "SC_ACMOBILE", "Mobile :", {10, 134, 60, 9}},
      {"TBSINGLELINEEDIT", "MACMOBILE", "", {72, 132, 86, 12}, 0, 20},
      {"TBFIXEDTEXT", "SC_ACPAGER", "Pager:", {166, 134, 30, 9}},
      {"TBSINGLELINEEDIT", "MACPAGER", "", {200, 132, 86, 12}, 0, 20},
      {"TBFIXEDTEXT", "SC_ACFAX", "Fax :", {10, 150, 60, 9}},
      {"TBSINGLELINEEDIT", "MACFAX", "", {72, 148, 86, 12}, 0, 20},
      {"TBFIXEDTEXT", "SC_ACEMAIL", "E-Mail :", {166, 150, 30, 9}},
      {"TBSINGLELINEEDIT", "MACEMAIL", "", {200, 148, 96, 12}, 0, 30},
      {"TBFIXEDTEXT", "SC_ACWEB", "Web :", {10, 166, 60, 9}},
      {"TBSINGLELINEEDIT", "MACWEB", "", {72, 164, 130, 12}, 0, 30},
      {"TBFIXEDTEXT", "SC_ACREMARK", "Remark:", {10, 182, 60, 9}},
      {"TBSINGLELINEEDIT", "MACREMARK", "", {72, 180, 160, 12}, 0, 40},
      {"TBFIXEDTEXT", "SC_ACTIN", "TIN :", {10, 198, 60, 9}},
      {"TBSINGLELINEEDIT", "MACTIN", "", {72, 196, 86, 12}, 0, 20},
      {"TBGROUPBOX", "ALLCONTROLGROUP", "", {4, 1, 298, 230}},
      {"TBFIXEDTEXT", "SC_ACCSTNO", "CST No :", {10, 214, 60, 9}},
      {"TBFIXEDTEXT", "SC_ACPAN", "PAN  :", {166, 214, 30, 9}},
      {"TBDATESLE", "MACTINDT", "", {222, 196, 50, 12}},
      {"TBSINGLELINEEDIT", "MACPAN", "", {200, 212, 50, 12}, 0, 10},
      {"TBFIXEDTEXT", "SC_ACTINDT", "TIN Date :", {166, 198, 52, 9}},
      {"TBSINGLELINEEDIT", "MACCSTNO", "", {72, 212, 86, 12}, 0, 20},
      {"TBFIXEDTEXT", "SC_CUCRLIMIT", "Cr.Limit:", {180, 102, 40, 9}},
  };
  static const gui::DialogTemplate t{"AcAddressWindow", 306, 236, ui::dialog_font(), "Address Information", controls};
  return t;
}

// The text fields in the order they are written, with their widths.
struct AddressField {
  const char* field;
  std::size_t width;
};
const AddressField kTextFields[] = {
    {"ACPERSON", 40},   {"ACADDRESS1", 30}, {"ACADDRESS2", 30}, {"ACADDRESS3", 30}, {"ACSTATION", 15},
    {"ACPINCODE", 7},   {"ACLOCNAME", 20},  {"ACPHONE1", 20},   {"ACPHONE2", 20},   {"ACMOBILE", 20},
    {"ACPAGER", 20},    {"ACFAX", 20},      {"ACEMAIL", 30},    {"ACWEB", 30},      {"ACREMARK", 40},
    {"ACTIN", 20},      {"ACCSTNO", 20},    {"ACPAN", 10},
};

std::string control_of(const char* field) { return std::string("M") + field; }

rt::Ref<data::FIELDSPEC> text_spec(std::size_t width) {
  return rt::make_ref<data::CHARACTERFS>(static_cast<long>(width));
}

const char* help_of(std::string_view control) {
  if (control == "MACPERSON") return "Contact Person";
  if (control.starts_with("MACADDRESS")) return "Address";
  if (control == "MACPINCODE") return "Pin Code";
  if (control == "MACPHONE1" || control == "MACPHONE2") return "Phone No";
  if (control == "MACFAX") return "Fax No";
  if (control == "MACCRLIMIT") return "Credit Limit-Account Master";
  if (control == "MACSTATION") return "Station (Account Master)";
  if (control == "MACTINDT") return "Stock Date";
  return "";
}

}  // namespace

// ============================================================ the list

masters::MasterList ACADDRESSBROWSER::master_list() const {
  return {"ACADDRESSWINDOW",
          "Address Information",
          "ACADDRES",
          nullptr,
          {{"A/c Code", "ACISNO", 10},       {"Contact Person", "ACPERSON", 40}, {"TIN", "ACTIN", 20},
           {"TIN DATE", "ACTINDT", 11},      {"Address...", "ACADDRESS1", 30},   {"...Address...", "ACADDRESS2", 30},
           {"...Address", "ACADDRESS3", 30}, {"Station", "ACSTATION", 16},       {"Cr.Limit", "ACCRLIMIT", 12},
           {"Pin Code", "ACPINCODE", 8},     {"Locality", "ACLOCNAME", 20},      {"Phone No. 1", "ACPHONE1", 20},
           {"Phone No. 2", "ACPHONE2", 20},  {"Mobile", "ACMOBILE", 20},         {"Pager", "ACPAGER", 20},
           {"Fax", "ACFAX", 20},             {"E-Mail", "ACEMAIL", 30},          {"Web", "ACWEB", 30},
           {"Remark", "ACREMARK", 40}}};
}

Array ACADDRESSBROWSER::GETBROWSERCOL() const {
  Array out;
  for (const masters::MasterColumn& c : master_list().columns)
    out.add(Usual(Array{Usual(c.caption), Usual(Symbol(c.field)), Usual(static_cast<long>(c.width))}));
  return out;
}

bool ACADDRESSBROWSER::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<util::TableServer>& server,
                                const Usual& extra, ui::ListOptions options) {
  options.add = false;  // an address is added only for the account the book is opened for
  return masters::MASTERBROWSER::POSTINIT(std::move(owner), id, server, extra, options);
}

bool ACADDRESSBROWSER::POSTPOSTINIT(rt::Ref<gui::Window> calling, std::string_view code, bool from_list) {
  if (calling) CALLINGWINDOW = std::move(calling);
  LFROMBROWSER = from_list;
  MACISNO = padded(util::trim(code), 7);
  data::DBFSERVER* t = table();
  if (!t || !t->USED()) return true;
  t->SETORDER(Usual("ACADD_SR"));
  t->ORDERSCOPE(0, Usual(MACISNO));
  t->ORDERSCOPE(1, Usual(MACISNO));
  t->GOTOP();
  if (t->EOF_())
    TBWINDOWDISPLAY(true, false);
  else
    TBWINDOWDISPLAY(false, false);
  return true;
}

void ACADDRESSBROWSER::TBDISPLAY() {
  if (!CALLINGWINDOW) {
    masters::MASTERBROWSER::TBDISPLAY();
    return;
  }
  // The list was never shown: it goes once its form has handed back.
  rt::Ref<ACADDRESSBROWSER> self(this);
  post([self] {
    if (!self->destroyed()) self->TBEXIT();
  });
}

// ============================================================ the form

ACADDRESSBROWSER* ACADDRESSWINDOW::book() const { return dynamic_cast<ACADDRESSBROWSER*>(TBMASTERBROWSER.get()); }

void ACADDRESSWINDOW::INIT() {
  ui::build_template(*this, address_template(), [](const ControlTemplate& t) -> rt::Ref<gui::Control> {
    const std::string_view name = t.name;
    if (name == "MACSTATION" || name == "MACLOCNAME") {
      rt::Ref<inventory::MasterLookupField> f;
      if (name == "MACSTATION")
        f = rt::make_ref<ESTATIONSLE>("MACSTATION");
      else
        f = rt::make_ref<ELOCALITYSLE>("MACLOCNAME");
      f->PREINIT();
      return f;
    }
    if (t.klass != "TBSINGLELINEEDIT" && t.klass != "TBDATESLE") return {};
    auto c = rt::ref_cast<ui::TEXTCONTROL>(ui::make_template_control(t));
    if (!c) return {};
    if (name == "MACISNO") {
      c->FIELDSPEC(rt::make_ref<data::CHARACTER7>());
      c->HYPERLABEL(data::make_label(Symbol("MACISNO"), "Account Code"));
    } else if (name == "MACNAME") {
      c->FIELDSPEC(rt::make_ref<data::CHARACTER30>());
      c->HYPERLABEL(data::make_label(Symbol("MACNAME"), "Account Name"));
    } else if (name == "MACCRLIMIT") {
      c->FIELDSPEC(rt::make_ref<data::NUMERICFS>(12, 2));
      c->HYPERLABEL(data::make_label(Symbol("MACCRLIMIT"), "Accrlimit:", {}, help_of(name)));
    } else if (name == "MACTINDT") {
      c->FIELDSPEC(rt::make_ref<data::DATEFS>());
      c->HYPERLABEL(data::make_label(Symbol("MACTINDT"), "Stdate:", {}, help_of(name)));
    } else {
      for (const AddressField& f : kTextFields)
        if (name == control_of(f.field)) c->FIELDSPEC(text_spec(f.width));
      if (const char* help = help_of(name); *help) c->HYPERLABEL(data::make_label(Symbol(t.name), "", {}, help));
    }
    return c;
  });
  // On the form now, the look-up fields find their owner's checks.
  for (const char* n : {"MACSTATION", "MACLOCNAME"})
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol(n))))
      f->HYPERLABEL(data::make_label(Symbol(n), std::string_view(n) == "MACSTATION" ? "Acstation:" : "Locality", {},
                                     help_of(n)));
  set_caption("Address Information");
  HYPERLABEL(data::make_label(Symbol("ACADDRESSWINDOW"), "Address Information"));
}

bool ACADDRESSWINDOW::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<data::DBFSERVER>& server,
                               const Usual& extra) {
  const bool ok = masters::MASTERFORM::POSTINIT(std::move(owner), id, server, extra);
  if (const ACADDRESSBROWSER* b = book(); b && b->LFROMBROWSER)
    if (auto* all = dynamic_cast<ui::TBGROUPBOX*>(control(Symbol("ALLCONTROLGROUP")))) all->DISABLE();
  for (const char* n : {"MACSTATION", "MACLOCNAME"})
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol(n)))) f->CREATETABLE();
  // Addresses are no entries of a period.
  LALLOWALL = true;
  return ok;
}

void ACADDRESSWINDOW::TBINIT() {
  CONTINUE = false;
  const ACADDRESSBROWSER* b = book();
  const std::string code = b ? b->MACISNO : std::string(7, ' ');
  value("MACISNO", Usual(code));
  value("MACNAME", Usual(util::rtrim(ACCOUNTNAME(code).substr(0, 30))));
  for (const AddressField& f : kTextFields)
    if (std::string_view(f.field) != "ACSTATION") value(control_of(f.field).c_str(), Usual(std::string(f.width, ' ')));
  value("MACTINDT", Usual(rt::Date()));
  value("MACCRLIMIT", Usual(0.0));
  // The account's station is proposed.
  std::string station;
  if (b && b->CALLINGWINDOW) {
    if (b->LFROMBROWSER) {
      if (auto* list = dynamic_cast<ui::TBTABLE*>(b->CALLINGWINDOW.get()); list && list->server() && !list->server()->EOF_())
        station = rt::text_or_empty(list->server()->FIELDGET(Symbol("ACSTATION")));
    } else if (gui::Control* c = b->CALLINGWINDOW->control(Symbol("MACSTATION"))) {
      station = rt::text_or_empty(c->value());
    }
  }
  value("MACSTATION", Usual(util::rtrim(util::rtrim(station).substr(0, 15))));
  focus("MACPERSON");
}

void ACADDRESSWINDOW::TBREAD() {
  data::DBFSERVER* s = SERVER();
  const std::string code = rt::text_or_empty(s->FIELDGET(Usual("ACISNO")));
  value("MACISNO", Usual(code));
  const std::string name = ACCOUNTNAME(code);
  // Texts are shown without their trailing blanks.
  value("MACNAME", Usual(util::rtrim(name.substr(0, 30))));
  for (const AddressField& f : kTextFields)
    value(control_of(f.field).c_str(), Usual(util::rtrim(rt::text_or_empty(s->FIELDGET(Usual(f.field))))));
  if (util::trim(text("MACPERSON")).empty()) value("MACPERSON", Usual(util::rtrim(name.substr(0, 40))));
  value("MACTINDT", s->FIELDGET(Usual("ACTINDT")));
  value("MACCRLIMIT", s->FIELDGET(Usual("ACCRLIMIT")));
  focus("MACPERSON");
}

bool ACADDRESSWINDOW::TBSETFOCUS() {
  focus("MACPERSON");
  return true;
}

void ACADDRESSWINDOW::TBUPDATE(bool commit) {
  data::DBFSERVER* s = SERVER();
  s->FIELDPUT(Usual("ACISNO"), Usual(padded(util::trim(text("MACISNO")), 7)));
  for (const AddressField& f : kTextFields)
    s->FIELDPUT(Usual(f.field), Usual(padded(text(control_of(f.field).c_str()), f.width)));
  const Usual d = value("MACTINDT");
  s->FIELDPUT(Usual("ACTINDT"), Usual(d.is_date() ? d.as_date() : rt::Date()));
  const Usual limit = value("MACCRLIMIT");
  s->FIELDPUT(Usual("ACCRLIMIT"), Usual(limit.is_number() ? limit.as_double() : 0.0));
  // Saved while the account is being added, the account must now be saved.
  if (const ACADDRESSBROWSER* b = book(); b && b->CALLINGWINDOW && !b->LFROMBROWSER && b->CALLINGWINDOW->visible()) {
    if (gui::Control* c = b->CALLINGWINDOW->control(Symbol("MACISNO"))) c->set_enabled(false);
    if (auto* form = dynamic_cast<ui::TBFORM*>(b->CALLINGWINDOW.get())) form->DISABLECANCELBUTTON();
  }
  masters::MASTERFORM::TBUPDATE(commit);
}

// ============================================================ opening and classes

void ACADDRESSBROWSER::DESTROY() {
  rt::Ref<ACADDRESSBROWSER> keep(this);
  masters::MASTERBROWSER::DESTROY();
  if (destroyed()) CALLINGWINDOW = {};
}

rt::Ref<ACADDRESSBROWSER> open_address_book(rt::Ref<gui::Window> owner, rt::Ref<gui::Window> calling,
                                            std::string_view code, bool from_list) {
  {
    // The book's table is made when the company has none yet.
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto t = data::open_table<data::accounting::ACADDRES>(closed);
    data::CREATEIFNOTEXIST(*t);
  }
  auto book = rt::make_ref<ACADDRESSBROWSER>();
  ui::TBTABLE::construct(*book, std::move(owner), Usual(), {}, Usual());
  book->POSTPOSTINIT(std::move(calling), code, from_list);
  return book;
}

const rt::ClassInfo& ACADDRESSBROWSER::klass() {
  using Args = std::span<const Usual>;
  static const rt::ClassInfo c =
      rt::ClassInfo("ACADDRESSBROWSER", &masters::MASTERBROWSER::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<ACADDRESSBROWSER>()); })
          .method("POSTPOSTINIT", [](rt::Object& o, Args a) {
            const Usual w = rt::arg(a, 0), code = rt::arg(a, 1), from = rt::arg(a, 2);
            rt::Ref<gui::Window> calling =
                w.is_object() ? rt::ref_cast<gui::Window>(w.as_object()) : rt::Ref<gui::Window>();
            return Usual(static_cast<ACADDRESSBROWSER&>(o).POSTPOSTINIT(
                calling, code.is_string() ? code.str() : std::string(), from.is_logic() && from.as_logic()));
          });
  return c;
}

const rt::ClassInfo& ACADDRESSWINDOW::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("ACADDRESSWINDOW", &masters::MASTERFORM::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<ACADDRESSWINDOW>());
  });
  return c;
}

void register_address_book_classes() {
  rt::register_class(ACADDRESSBROWSER::klass());
  rt::register_class(ACADDRESSWINDOW::klass());
}

}  // namespace quim::accounting
