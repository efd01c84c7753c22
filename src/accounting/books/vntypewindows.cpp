#include "accounting/books/vntypewindows.h"

#include "accounting/books/vntyperules.h"
#include "accounting/masters/lookupfields.h"
#include "accounting/masters/masterprotocol.h"
#include "data/accounting/fields.h"
#include "data/accounting/tables.h"
#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "platform/gui/dialog_template.h"
#include "ui/controls/edits.h"
#include "ui/windows/dlgtemplate.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::accounting::books {

using gui::ControlTemplate;
using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

namespace tpl = gui::tpl;

using data::accounting::padded;

// The fields the form edits, with their controls and a new row's values.
struct Field {
  const char* control;
  const char* field;
  enum Kind { Text, Number, Flag } kind;
  int width;
  const char* caption;  // the name the checks' boxes give the control
};
constexpr Field kFields[] = {
    {"MVTNAME", "VTNAME", Field::Text, 20, "Voucher Name:"},
    {"MVTSERIES", "VTSERIES", Field::Text, 3, "Voucher Code:"},
    {"MVTACISNO", "VTACISNO", Field::Text, 7, "Master A/c:"},
    {"MVTACDRCRFL", "VTACDRCRFL", Field::Flag, 0, "Debit Master A/c"},
    {"MVTACEDITFL", "VTACEDITFL", Field::Flag, 0, "Edit   Master A/c"},
    {"MVTSTDPART", "VTSTDPART", Field::Text, 80, "Narration:"},
    {"MVTSTDEPART", "VTSTDEPART", Field::Text, 80, "Entry Narration:"},
    {"MVTPARTCONT", "VTPARTCONT", Field::Flag, 0, "Carry Narration"},
    {"MVTCREDITDY", "VTCREDITDY", Field::Number, 3, "Vtcreditdy:"},
    {"MVTPRNPART", "VTPRNPART", Field::Flag, 0, "Voucher Level"},
    {"MVTPRNEPART", "VTPRNEPART", Field::Flag, 0, "Entry Level"},
    {"MVTWBLOCK", "VTWBLOCK", Field::Text, 255, "Code Block:"},
    {"MVTRVPROMPT", "VTRVPROMPT", Field::Text, 10, "Ref. V. No. Prompt:"},
    {"MVTRVTYPE", "VTRVTYPE", Field::Text, 1, "Type"},
    {"MVTRVDEC", "VTRVDEC", Field::Number, 1, "Decimals:"},
};

Usual new_row_value(const Field& f) {
  const std::string_view c = f.control;
  if (f.kind == Field::Flag) return Usual(c == "MVTACDRCRFL" || c == "MVTPRNPART");
  if (f.kind == Field::Number) return Usual(static_cast<std::int64_t>(0));
  if (c == "MVTRVPROMPT") return Usual(padded("Ref.V.No", 10));
  if (c == "MVTRVTYPE") return Usual("C");
  return Usual(std::string(static_cast<std::size_t>(f.width), ' '));
}

rt::Ref<data::FIELDSPEC> spec_of(const Field& f) {
  if (f.kind == Field::Number) return rt::make_ref<data::NUMERICFS>(f.width, 0);
  return rt::make_ref<data::CHARACTERFS>(f.width);
}

const gui::DialogTemplate& vntype_template() {
  const gui::Font* bold = &ui::bold_label_font();
  // The status-line texts that several controls share.
  static constexpr std::string_view kMasterAccount = "Master A/c (Voucher Type)";
  static constexpr std::string_view kPrintNarration = "Print Narration";
  static constexpr std::string_view kReferenceNumber = "Reference Voucher No (Voucher Type)";
  // Entry controls in tab order, then labels and group boxes.
  static const ControlTemplate controls[] = {
      {"TBSINGLELINEEDIT", "MVTNAME", "", {74, 7, 92, 12}, tpl::UpperCase, 20, -1, nullptr, {}, {}, nullptr,
       "Voucher Type (Master)"},
      {"TBSINGLELINEEDIT", "MVTSERIES", "", {262, 7, 22, 12}, 0, 3, -1, nullptr, {}, {}, nullptr,
       "Voucher Type Code"},
      {"EACCOUNTCODESLE", "MVTACISNO", "", {74, 23, 44, 12}, tpl::UpperCase, 7, -1, nullptr, {}, {}, nullptr,
       kMasterAccount},
      {"EACCOUNTNAMESLE", "MVTACNAME", "", {122, 23, 162, 12}, tpl::UpperCase, 40, -1, nullptr, {}, {}, nullptr,
       kMasterAccount},
      {"TBCHECKBOX", "MVTACDRCRFL", "Debit Master A/c", {80, 42, 80, 10}, 0, 0, -1, nullptr, {}, {}, nullptr,
       "Debit Master A/c (Voucher Type)"},
      {"TBCHECKBOX", "MVTACEDITFL", "Edit   Master A/c", {170, 42, 80, 10}, 0, 0, -1, nullptr, {}, {}, nullptr,
       "Edit Master A/c (Voucher Type)"},
      {"TBSINGLELINEEDIT", "MVTSTDPART", "", {54, 70, 280, 12}, 0, 80, -1, nullptr, {}, {}, nullptr,
       "Default Narration (Voucher Type)"},
      {"TBSINGLELINEEDIT", "MVTSTDEPART", "", {54, 86, 280, 12}, tpl::Hidden, 80, -1, nullptr, {}, {}, nullptr,
       "Entry Narration (Voucher Type)"},
      {"TBCHECKBOX", "MVTPARTCONT", "Carry Narration", {256, 42, 70, 10}, tpl::Hidden},
      {"TBSINGLELINEEDIT", "MVTCREDITDY", "", {74, 110, 24, 12}, 0, 3, -1, nullptr, {}, {}, nullptr,
       "Credit Days (Voucher Type)"},
      {"TBCHECKBOX", "MVTPRNPART", "Voucher Level", {124, 115, 70, 10}, 0, 0, -1, nullptr, {}, {}, nullptr,
       kPrintNarration},
      {"TBCHECKBOX", "MVTPRNEPART", "Entry Level", {206, 115, 70, 10}, 0, 0, -1, nullptr, {}, {}, nullptr,
       kPrintNarration},
      {"TBSINGLELINEEDIT", "MVTWBLOCK", "", {74, 136, 260, 12}, 0, 255, 2, nullptr, {}, {}, nullptr, "Code Block"},
      {"TBSINGLELINEEDIT", "MVTRVPROMPT", "", {74, 158, 50, 12}, 0, 10, -1, nullptr, {}, {}, nullptr,
       kReferenceNumber},
      {"TBRADIOBUTTONGROUP", "MVTRVTYPE", "Type", {132, 150, 112, 24}},
      {"TBRADIOBUTTON", "MVTRVTYPEC", "Character", {138, 160, 50, 10}, 0, 0, -1, nullptr, {}, {}, nullptr,
       kReferenceNumber},
      {"TBRADIOBUTTON", "MVTRVTYPEN", "Numeric", {192, 160, 46, 10}, 0, 0, -1, nullptr, {}, {}, nullptr,
       kReferenceNumber},
      {"TBSINGLELINEEDIT", "MVTRVDEC", "", {298, 158, 16, 12}, 0, 1, -1, nullptr, {}, {}, nullptr,
       kReferenceNumber},
      {"TBFIXEDTEXT", "SC_VTNAME", "Voucher Type", {7, 9, 64, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_VTSERIES", "Code               :", {178, 9, 80, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_VTACISNO", "Master A/c :", {7, 25, 64, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_VTSTDPART", "Default :", {12, 72, 40, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_VTSTDEPART", "Entry :", {12, 88, 40, 9}, tpl::Hidden, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_VTCREDITDY", "Credit Days :", {7, 112, 64, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_VTBLOCK", "Code Block:", {7, 138, 64, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_VTRVPROMPT", "Ref V.No. Prompt:", {7, 160, 66, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_VTRVDEC", "Decimals :", {250, 160, 46, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "TXTLINE", "_", {7, 180, 6, 9}, 0, 0, -1, bold},
      {"TBGROUPBOX", "GPMASTERAC", "", {74, 36, 210, 20}},
      {"TBGROUPBOX", "GROUPBOX2", "Narration", {7, 60, 334, 44}},
      {"TBGROUPBOX", "GROUPBOX1", "Print Narration", {118, 106, 166, 24}},
  };
  static const gui::DialogTemplate t{"VNTypeWindow", 348, 192, ui::dialog_font(), "Edit Voucher Type Information",
                                     controls};
  return t;
}

}  // namespace

// ============================================================ the list

masters::MasterList VNTYPEBROWSER::master_list() const {
  return {"VNTYPEWINDOW",
          "Voucher Types Browser",
          "VNTYPE",
          nullptr,
          {{"Voucher Type", "VTNAME", 22},
           {"Code", "VTSERIES", 10},
           {"Master A/c", "VTACISNO", 12},
           {"Narration", "VTSTDPART", 80},
           {"Entry Narration", "VTSTDEPART", 80},
           {"Debit Master A/c", "VTACDRCRFL", 18},
           {"Edit Master A/c", "VTACEDITFL", 18},
           {"Carry Narration", "VTPARTCONT", 16},
           {"Credit Days", "VTCREDITDY", 12},
           {"Print Narration in Voucher:Voucher Level", "VTPRNPART", 30},
           {"Entry Level", "VTPRNEPART", 13},
           {"Code Block", "VTWBLOCK", 40},
           {"Def.V.No.Prompt", "VTRVPROMPT", 16},
           {"Type", "VTRVTYPE", 5},
           {"Decimals", "VTRVDEC", 10}}};
}

const rt::ClassInfo& VNTYPEBROWSER::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("VNTYPEBROWSER", &masters::MASTERBROWSER::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<VNTYPEBROWSER>());
  });
  return c;
}

// ============================================================ the form

std::vector<masters::MasterKey> VNTYPEWINDOW::master_keys() const {
  // The code under a series of its own, so the name's reservation never
  // takes its place.
  return {{"MVTSERIES", "VTSR", "VT_SR", 3, false}, {"MVTNAME", "VTCD", "VT_NM", 20, true}};
}

void VNTYPEWINDOW::INIT() {
  ui::build_template(*this, vntype_template(), [](const ControlTemplate& t) -> rt::Ref<gui::Control> {
    for (const Field& f : kFields) {
      if (t.name != f.control || f.kind == Field::Flag || t.klass == "TBRADIOBUTTONGROUP") continue;
      rt::Ref<gui::Control> c;
      if (t.klass != "TBSINGLELINEEDIT") c = masters::make_lookup_field(t.klass, t.name);
      if (!c) {
        ControlTemplate plain = t;
        plain.klass = "TBSINGLELINEEDIT";
        c = ui::make_template_control(plain);
      }
      if (auto* e = dynamic_cast<ui::TBSINGLELINEEDIT*>(c.get())) {
        e->FIELDSPEC(spec_of(f));
        e->TEXTLIMIT(f.width);
      }
      c->set_caption(f.caption);
      return c;
    }
    if (t.name == "MVTACNAME") {
      rt::Ref<gui::Control> c = masters::make_lookup_field(t.klass, t.name);
      if (!c) {
        ControlTemplate plain = t;
        plain.klass = "TBSINGLELINEEDIT";
        c = ui::make_template_control(plain);
        rt::ref_cast<ui::TBSINGLELINEEDIT>(c)->FIELDSPEC(rt::make_ref<data::CHARACTER40>());
      }
      c->set_caption("Master A/c");
      return c;
    }
    return {};
  });
  if (auto* group = dynamic_cast<ui::TBRADIOBUTTONGROUP*>(control(Symbol("MVTRVTYPE"))))
    group->FILLUSING(Usual(Array{Usual(Array{Usual(Symbol("MVTRVTYPEC")), Usual("C")}),
                                 Usual(Array{Usual(Symbol("MVTRVTYPEN")), Usual("N")})}));
  for (const char* n : {"MVTSTDEPART", "MVTPARTCONT", "SC_VTSTDEPART"})
    if (gui::Control* c = control(Symbol(n))) c->set_visible(false);
  set_caption("Edit Voucher Type Information");
  HYPERLABEL(data::make_label(Symbol("VNTYPEWINDOW"), "Edit Voucher Type Information", {}, "Voucher Type Master"));
}

bool VNTYPEWINDOW::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<data::DBFSERVER>& server,
                            const Usual& extra) {
  accounts_ = masters::open_master_table("ACCOUNT", "AC_SR", true);
  const bool ok = MASTERFORM::POSTINIT(std::move(owner), id, server, extra);
  // Both account fields look up one shared list.
  gui::Control* code = control(Symbol("MVTACISNO"));
  gui::Control* name = control(Symbol("MVTACNAME"));
  if (code && code->has_method(Symbol("CREATETABLE"))) {
    code->send(Symbol("CREATETABLE"), {Usual(), Usual(), Usual()});
    if (name && name->has_method(Symbol("CREATETABLE")) && code->has_access(Symbol("TBTABLE")))
      name->send(Symbol("CREATETABLE"), {code->get(Symbol("TBTABLE")), Usual(), Usual()});
  }
  return ok;
}

void VNTYPEWINDOW::DESTROY() {
  rt::Ref<VNTYPEWINDOW> keep(this);
  if (accounts_ && accounts_->USED()) accounts_->CLOSE();
  MASTERFORM::DESTROY();
}

void VNTYPEWINDOW::TBINIT() {
  for (const Field& f : kFields) value(f.control, new_row_value(f));
  value("MVTACNAME", Usual(std::string(40, ' ')));
  if (gui::Control* c = control(Symbol("MVTSERIES"))) c->set_enabled(true);
}

void VNTYPEWINDOW::TBREAD() {
  data::DBFSERVER* s = SERVER();
  for (const Field& f : kFields) {
    const Usual v = s->FIELDGET(Usual(f.field));
    if (f.kind == Field::Flag)
      value(f.control, Usual(rt::is_true(v)));
    else if (f.kind == Field::Number)
      value(f.control, Usual(static_cast<std::int64_t>(v.is_number() ? v.as_long() : 0)));
    else
      value(f.control, Usual(padded(rt::text_or_empty(v), static_cast<std::size_t>(f.width))));
  }
  if (gui::Control* c = control(Symbol("MVTSERIES"))) c->set_enabled(false);
  account_from_code();
}

void VNTYPEWINDOW::TBUPDATE(bool commit) {
  data::DBFSERVER* s = SERVER();
  for (const Field& f : kFields) {
    Usual v = value(f.control);
    if (f.kind == Field::Flag)
      v = Usual(rt::is_true(v));
    else if (f.kind == Field::Number)
      v = Usual(static_cast<std::int64_t>(data::inventory::number_of(v)));
    else if (std::string_view(f.control) == "MVTNAME")
      v = Usual(rt::upper_ascii(rt::text_or_empty(v)));
    else
      v = Usual(rt::text_or_empty(v));
    s->FIELDPUT(Usual(f.field), v);
  }
  // The row is committed with the framework's save.
  MASTERFORM::TBUPDATE(commit);
}

void VNTYPEWINDOW::TBFORMAT() {
  apply_master_account();
  const VoucherTypeControls c = voucher_type_controls(ISAPPENDMODE(), text("MVTACISNO"), false, text("MVTRVTYPE"));
  if (gui::Control* d = control(Symbol("MVTACDRCRFL"))) d->set_enabled(true);
  if (gui::Control* d = control(Symbol("MVTRVDEC"))) d->set_enabled(c.decimals);
  focus("MVTNAME");
  CHECKVHTRANS();
  MASTERFORM::TBFORMAT();
}

bool VNTYPEWINDOW::TBSETFOCUS() {
  focus("MVTNAME");
  return true;
}

std::string VNTYPEWINDOW::TBVALIDATERECORD(bool) {
  const Refusal r = voucher_type_refusal(
      {text("MVTNAME"), text("MVTSERIES"), text("MVTACISNO"), text("MVTACNAME"), ISAPPENDMODE()});
  if (!r.refused()) return {};
  focus(r.control.c_str());
  return r.message;
}

bool VNTYPEWINDOW::TBVALID_MVTSERIES(const Usual& typed, gui::Control* c) {
  if (ISAPPENDMODE())
    if (const std::string why = series_code_refusal(rt::text_or_empty(typed)); !why.empty()) {
      util::error_box(why);
      return false;
    }
  return check_key(typed, c);
}

void VNTYPEWINDOW::apply_master_account() {
  // The master account's flags mean something only with an account.
  const bool on = voucher_type_controls(ISAPPENDMODE(), text("MVTACISNO"), false, "C").master_flags;
  if (auto* g = dynamic_cast<ui::TBGROUPBOX*>(control(Symbol("GPMASTERAC")))) {
    if (on) g->ENABLE(); else g->DISABLE();
  }
}

bool VNTYPEWINDOW::account_from_code() {
  std::string name(40, ' ');
  const std::string code = util::trim(text("MVTACISNO"));
  if (!code.empty() && accounts_ && accounts_->USED()) {
    accounts_->SETORDER(Usual("AC_SR"));
    if (accounts_->SEEK(Usual(padded(code, 7)))) name = rt::text_or_empty(accounts_->FIELDGET(Usual("ACNAME")));
  }
  value("MVTACNAME", Usual(name));
  return true;
}

bool VNTYPEWINDOW::account_from_name() {
  const std::string name = rt::upper_ascii(util::trim(text("MVTACNAME")));
  std::string code(7, ' ');
  if (!name.empty() && accounts_ && accounts_->USED()) {
    accounts_->SETORDER(Usual("AC_NM"));
    if (accounts_->SEEK(Usual(name)) &&
        rt::upper_ascii(util::trim(rt::text_or_empty(accounts_->FIELDGET(Usual("ACNAME"))))) == name)
      code = rt::text_or_empty(accounts_->FIELDGET(Usual("ACISNO")));
    accounts_->SETORDER(Usual("AC_SR"));
  }
  value("MVTACISNO", Usual(code));
  return true;
}

bool VNTYPEWINDOW::CHECKVHTRANS() {
  if (ISAPPENDMODE()) return true;
  if (VTTRANSEXIST(text("MVTSERIES")))
    if (gui::Control* d = control(Symbol("MVTACDRCRFL"))) d->set_enabled(false);
  return true;
}

void VNTYPEWINDOW::on_button_click(gui::Control& c) {
  rt::Ref<VNTYPEWINDOW> keep(this);
  MASTERFORM::on_button_click(c);
  if (destroyed()) return;
  const std::string_view n = c.name().name();
  if (n == "MVTRVTYPEC" || n == "MVTRVTYPEN") {
    // The group holds the value of the button clicked, and only that one.
    value("MVTRVTYPE", Usual(n == "MVTRVTYPEN" ? "N" : "C"));
    if (gui::Control* d = control(Symbol("MVTRVDEC"))) d->set_enabled(n == "MVTRVTYPEN");
  }
}

masters::DeleteRefusal VNTYPEWINDOW::delete_refusal() {
  const std::string why = voucher_type_delete_refusal(rt::text_or_empty(SERVER()->FIELDGET(Usual("VTSERIES"))));
  return {why, why.empty() ? nullptr : "MVTNAME"};
}

const rt::ClassInfo& VNTYPEWINDOW::klass() {
  auto self = [](rt::Object& o) -> VNTYPEWINDOW& { return static_cast<VNTYPEWINDOW&>(o); };
  auto control_arg = [](std::span<const Usual> a) -> gui::Control* {
    const Usual c = rt::arg(a, 1);
    return c.is_object() ? dynamic_cast<gui::Control*>(c.as_object().get()) : nullptr;
  };
  // A found account (from the look-up field, or typed into a plain edit)
  // names the other field and switches the master account's flags.
  auto after_code = [self](rt::Object& o, std::span<const Usual>) {
    VNTYPEWINDOW& f = self(o);
    f.account_from_code();
    f.apply_master_account();
    if (!util::trim(f.text("MVTACISNO")).empty()) f.CHECKVHTRANS();
    return Usual(true);
  };
  auto after_name = [self](rt::Object& o, std::span<const Usual>) {
    VNTYPEWINDOW& f = self(o);
    f.account_from_name();
    f.apply_master_account();
    if (!util::trim(f.text("MVTACNAME")).empty()) f.CHECKVHTRANS();
    return Usual(true);
  };
  static const rt::ClassInfo c = masters::MASTERFORM::with_key_checks(
      rt::ClassInfo("VNTYPEWINDOW", &masters::MASTERFORM::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<VNTYPEWINDOW>()); })
          .method("TBVALID_MVTSERIES",
                  [self, control_arg](rt::Object& o, std::span<const Usual> a) {
                    return Usual(self(o).TBVALID_MVTSERIES(rt::arg(a, 0), control_arg(a)));
                  })
          .method("TBVALID_MVTACISNO", after_code)
          .method("TBSLEVALID_MVTACISNO", after_code)
          .method("TBVALID_MVTACNAME", after_name)
          .method("TBSLEVALID_MVTACNAME", after_name)
          .method("CHECKVHTRANS", [self](rt::Object& o, std::span<const Usual>) { return Usual(self(o).CHECKVHTRANS()); })
          .method("VTTRANSEXIST",
                  [](rt::Object&, std::span<const Usual> a) { return Usual(VTTRANSEXIST(rt::text_or_empty(rt::arg(a, 0)))); })
          .access("GLOBALSRSR", [](rt::Object&) { return Usual("VTSR"); })
          .access("GLOBALSRNM", [](rt::Object&) { return Usual("VTCD"); }),
      {"MVTNAME"});
  return c;
}

void register_voucher_type_classes() {
  static const bool once = [] {
    rt::register_class(VNTYPEBROWSER::klass());
    rt::register_class(VNTYPEWINDOW::klass());
    return true;
  }();
  (void)once;
}

}  // namespace quim::accounting::books
