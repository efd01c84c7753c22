#include "inventory/productlookup.h"

#include <algorithm>

#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "ui/forms/form.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::inventory {

using rt::Symbol;
using rt::Usual;

namespace {


std::string padded(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

std::string blanks_of_batch_width() {
  const int w = settings::has_sysconst() ? settings::sysconst().BHNOWIDTH : 10;
  return std::string(static_cast<std::size_t>(std::max(0, w)), ' ');
}

// Digits and full stops only, and at least one of them.
bool digits_only(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

bool starts_as_master(std::string_view code) {
  return code.size() >= 2 && static_cast<unsigned char>(code[0]) == 128 && static_cast<unsigned char>(code[1]) == 128;
}

double number_of(const Usual& v) { return v.is_number() ? v.as_double() : util::read_number(rt::text_or_empty(v)); }

constexpr const char* kAccept = "999999999999";
constexpr const char* kCancel = "999999999998";
constexpr const char* kPrint = "999999999997";
constexpr const char* kSave = "999999999996";

}  // namespace

// ============================================================ rules

std::string lot_code_form(std::string_view typed, int lot_length) {
  const std::string u = util::trim(typed);
  if (u.size() == 15) return u;
  if (lot_length < 13) return padded(u, static_cast<std::size_t>(std::max(0, lot_length)));
  if (u.size() == 14) return u;
  if (u.size() > 13) return u.substr(u.size() - 13);
  return util::pad_left(u, 13);
}

int lot_code_length(double first_lot_number) {
  const long long n = static_cast<long long>(first_lot_number < 0 ? -first_lot_number : first_lot_number);
  return static_cast<int>(std::to_string(n).size());
}

bool is_command_code(std::string_view code) {
  std::string first14(code.substr(0, std::min<std::size_t>(14, code.size())));
  first14.erase(std::remove(first14.begin(), first14.end(), ' '), first14.end());
  if (first14 == std::string(14, '9')) return true;
  const std::string c = util::trim(code);
  return c == kAccept || c == kCancel || c == kPrint || c == kSave;
}

// ============================================================ the field

EPRODUCTNAMESLE::EPRODUCTNAMESLE(std::string_view name) : MasterLookupField(name, product_name_preset()) {}

void EPRODUCTNAMESLE::PREINIT() {
  CALLWINDOWONLYONALPHAKEY = true;
  MasterLookupField::PREINIT();
  CALLWINDOW = true;
}

void EPRODUCTNAMESLE::clear_lot() {
  LPDNAMEBYLOTNO = false;
  CLOTNO.clear();
  MBHNOOFLOT.clear();
}

bool EPRODUCTNAMESLE::switch_order(const char* order) {
  TBINDEXORD(Usual(order));
  SETORDER(Usual(order));
  MasterLookupField::SERVERSEEK(Usual(rt::upper_ascii(TAG) + USEARCHVALUE), Usual(true));
  return true;
}

bool EPRODUCTNAMESLE::SETALLPRODUCTS() { return switch_order("PD_NM"); }
bool EPRODUCTNAMESLE::SETMASTERPRODUCTS() { return switch_order("PD1_NM1"); }

bool EPRODUCTNAMESLE::KEYF4(bool alt, bool shift, bool ctrl) {
  if (alt || ctrl) return false;
  const std::string order = rt::upper_ascii(rt::text_or_empty(TBINDEXORD()));
  if (shift && order == "PD1_NM1") SETALLPRODUCTS();
  if (!shift && order == "PD_NM") SETMASTERPRODUCTS();
  return true;
}

Usual EPRODUCTNAMESLE::RETURNVALUE(const Usual& code) {
  // A product the master list leaves out is found among all products.
  if (rt::upper_ascii(rt::text_or_empty(TBINDEXORD())) == "PD1_NM1" && starts_as_master(rt::text_or_empty(code))) {
    TBINDEXORD(Usual("PD_NM"));
    SETORDER(Usual("PD_NM"));
  }
  return MasterLookupField::RETURNVALUE(code);
}

bool EPRODUCTNAMESLE::SERVERSEEK(const Usual& key, const Usual& soft, bool last) {
  std::string t = rt::text_or_empty(key);
  if (!BATCHTBL) return MasterLookupField::SERVERSEEK(key, soft, last);
  auto* s = dynamic_cast<data::DBFSERVER*>(TBSERVER.get());
  const bool by_name = s && s->USED() && rt::upper_ascii(util::trim(s->INDEXKEY())) == "UPPER(PDNAME)";
  const std::string u = util::trim(t);
  if (!by_name || u.empty() || !digits_only(u)) {
    MBHNOOFLOT = blanks_of_batch_width();
    CLOTNO.clear();
    LPDNAMEBYLOTNO = false;
    ALLOWNEW = false;
    return MasterLookupField::SERVERSEEK(key, soft, last);
  }
  const int length =
      settings::has_sysconst() ? lot_code_length(settings::sysconst().FIRSTLOTNO) : lot_code_length(999000000001.0);
  const std::string c = lot_code_form(u, length);
  if (is_command_code(c)) {
    CLOTNO = padded(c, 15);
    LPDNAMEBYLOTNO = true;
    MBHNOOFLOT = blanks_of_batch_width();
    ALLOWNEW = true;
    VALUE(Usual(t));
    return true;
  }
  ALLOWNEW = false;
  if (VALIDLOTNO(padded(c, 15))) {
    CLOTNO = padded(c, 15);
    LPDNAMEBYLOTNO = true;
    t = rt::upper_ascii(util::rtrim(rt::text_or_empty(VALUE())));
  } else {
    MBHNOOFLOT = blanks_of_batch_width();
    CLOTNO.clear();
    LPDNAMEBYLOTNO = false;
    const std::string code = util::rtrim(t);
    if (code.size() < 13) {
      util::PreservedServer keep(*s);
      s->SETORDER(Usual("PD_CD"));
      rt::SettingGuard<bool> exact_seek(&rt::RunSettings::softseek, false);
      if (s->SEEK(Usual(padded(code, 12)))) {
        t = rt::upper_ascii(util::rtrim(rt::text_or_empty(s->FIELDGET(Usual("PDNAME")))));
        VALUE(Usual(t));
      }
      keep.restore();
    }
  }
  return MasterLookupField::SERVERSEEK(Usual(t), soft, last);
}

bool EPRODUCTNAMESLE::VALIDLOTNO(std::string_view lot) {
  if (!BATCHTBL || !BATCHTBL->USED() || util::trim(lot).empty()) return false;
  data::DBFSERVER& b = *BATCHTBL;
  const std::string chosen = STBHNAME ? util::trim(rt::text_or_empty(STBHNAME->value())) : std::string();
  const int order = b.INDEXORD();
  const double number = util::read_number(util::trim(lot));
  b.SETORDER(Usual("BH_LN"));
  b.SEEK(Usual::number(number, 15, 0));
  auto on_lot = [&b, number] { return !b.EOF_() && number_of(b.FIELDGET(Usual("LOTNO"))) == number; };
  std::int64_t rec = b.RECNO();
  if (!chosen.empty()) {
    for (; on_lot(); b.SKIP(1))
      if (util::rtrim(rt::text_or_empty(b.FIELDGET(Usual("BHNO")))) == util::rtrim(chosen) ||
          util::trim(rt::text_or_empty(b.FIELDGET(Usual("BHNO")))) == chosen) {
        rec = b.RECNO();
        break;
      }
  }
  b.GOTO(rec);
  // A batch without stock is passed over.
  while (on_lot() && number_of(b.FIELDGET(Usual("BHCURQTY"))) == 0 && number_of(b.FIELDGET(Usual("BHCURQTY2"))) == 0)
    b.SKIP(1);
  bool found = false;
  if (on_lot()) {
    const Usual product = b.FIELDGET(Usual("BHPDCODE"));
    const std::string batch = rt::text_or_empty(b.FIELDGET(Usual("BHNO")));
    // Showing the product seeks its code, which clears a lot state: the
    // batch is noted after it.
    RETURNVALUE(product);
    MBHNOOFLOT = batch;
    found = true;
  } else {
    MBHNOOFLOT = blanks_of_batch_width();
  }
  b.SETORDER(Usual(static_cast<std::int64_t>(order)));
  return found;
}

bool EPRODUCTNAMESLE::CHECKNEXTBARCODE(bool scanned, std::string_view code) {
  if (!LPDNAMEBYLOTNO || !scanned || util::trim(code).empty() || util::trim(CLOTNO).empty()) return false;
  if (padded(CLOTNO, 12).substr(0, 12) == padded(std::string(code), 12).substr(0, 12)) return false;
  auto* form = dynamic_cast<ui::TBFORM*>(owner());
  if (!form) return false;
  rt::Ref<gui::Control> me(this);
  const Usual kept = VALUE();
  form->LASTCONTROLOK(true);
  form->TBOK();
  form->NEXTCONTROL(this);
  VALUE(kept);
  return true;
}

bool EPRODUCTNAMESLE::ISSAMEBARCODE(std::string_view code) {
  if (!LPDNAMEBYLOTNO || util::trim(code).empty() || util::trim(MBHNOOFLOT).empty()) return false;
  if (padded(CLOTNO, 15) != padded(std::string(code), 15)) return false;
  clear_lot();
  return true;
}

bool EPRODUCTNAMESLE::ISBARCODEOK() {
  if (!LPDNAMEBYLOTNO) return false;
  const std::string c = util::rtrim(CLOTNO);
  auto* form = dynamic_cast<ui::TBFORM*>(owner());
  if (!form) return false;
  if (c != kAccept && c != kPrint && c != kSave && c != kCancel) return false;
  rt::Ref<gui::Control> me(this);
  rt::Ref<ui::TBFORM> keep(form);
  auto accept = [form] {
    form->LASTCONTROLOK(true);
    if (settings::has_sysconst() && settings::sysconst().FOCUSONOK) {
      form->TBCANCEL();
      return true;
    }
    const bool was = form->CONTINUE;
    form->CONTINUE = false;
    const bool ok = form->TBOK();
    form->CONTINUE = was;
    return ok;
  };
  if (c == kAccept) {
    accept();
  } else if (c == kPrint) {
    if (accept()) form->TBPRINT();
  } else if (c == kSave) {
    rt::Ref<ui::TBFORM> master = form->TBMASTERWINDOW;
    if (accept() && master) master->TBOK();
  } else {
    form->LASTCONTROLOK(false);
    form->TBCANCEL();
  }
  clear_lot();
  return true;
}

const rt::ClassInfo& EPRODUCTNAMESLE::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> EPRODUCTNAMESLE& { return static_cast<EPRODUCTNAMESLE&>(o); };
  auto text = [](Args a, std::size_t i) { return i < a.size() && a[i].is_string() ? a[i].str() : std::string(); };
  static const rt::ClassInfo c =
      rt::ClassInfo("EPRODUCTNAMESLE", &MasterLookupField::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<EPRODUCTNAMESLE>()); })
          .method("SETALLPRODUCTS", [self](rt::Object& o, Args) { return Usual(self(o).SETALLPRODUCTS()); })
          .method("SETMASTERPRODUCTS", [self](rt::Object& o, Args) { return Usual(self(o).SETMASTERPRODUCTS()); })
          .method("VALIDLOTNO", [self, text](rt::Object& o, Args a) { return Usual(self(o).VALIDLOTNO(text(a, 0))); })
          .method("CHECKNEXTBARCODE",
                  [self, text](rt::Object& o, Args a) {
                    return Usual(self(o).CHECKNEXTBARCODE(!a.empty() && a[0].is_logic() && a[0].as_logic(), text(a, 1)));
                  })
          .method("ISSAMEBARCODE", [self, text](rt::Object& o, Args a) { return Usual(self(o).ISSAMEBARCODE(text(a, 0))); })
          .method("ISBARCODEOK", [self](rt::Object& o, Args) { return Usual(self(o).ISBARCODEOK()); })
          .ivar("LPDNAMEBYLOTNO", [self](rt::Object& o) { return Usual(self(o).LPDNAMEBYLOTNO); },
                [self](rt::Object& o, const Usual& v) { self(o).LPDNAMEBYLOTNO = v.is_logic() && v.as_logic(); })
          .ivar("CLOTNO", [self](rt::Object& o) { return Usual(self(o).CLOTNO); },
                [self](rt::Object& o, const Usual& v) { self(o).CLOTNO = rt::text_or_empty(v); })
          .ivar("MBHNOOFLOT", [self](rt::Object& o) { return Usual(self(o).MBHNOOFLOT); },
                [self](rt::Object& o, const Usual& v) { self(o).MBHNOOFLOT = rt::text_or_empty(v); });
  return c;
}

}  // namespace quim::inventory
