#include "accounting/vouchers/numbering.h"

#include <cstdlib>
#include <functional>

#include "platform/runtime/object.h"
#include "platform/runtime/symbol.h"
#include "util/seqno.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting::vouchers {

using rt::Symbol;
using rt::Usual;

namespace {

long number_of(const std::string& text) {
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 10);
  return end == text.c_str() ? 0 : n;
}

// The number field as the node table sees it: a value, an owner that
// checks a number against the saved headers, and the caption its boxes
// quote.
class NumberOwner final : public rt::Object {
 public:
  std::function<bool(double)> accept;
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("VOUCHERNUMBEROWNER")
                                       .method("GLOBALUNIQUECHECK", [](rt::Object& o, std::span<const Usual> a) {
                                         auto& f = static_cast<NumberOwner&>(o);
                                         return Usual(!a.empty() && a[0].is_number() && a[0].as_double() > 0 &&
                                                      f.accept(a[0].as_double()));
                                       });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

class NumberField final : public rt::Object {
 public:
  Usual value;
  rt::Ref<NumberOwner> owner;
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("VOUCHERNUMBERFIELD")
            .ivar(
                "VALUE", [](rt::Object& o) { return static_cast<NumberField&>(o).value; },
                [](rt::Object& o, const Usual& v) { static_cast<NumberField&>(o).value = v; })
            .access("OWNER",
                    [](rt::Object& o) {
                      auto& f = static_cast<NumberField&>(o);
                      return f.owner ? Usual(rt::Ref<rt::Object>(f.owner)) : Usual();
                    })
            .access("CAPTION", [](rt::Object&) { return Usual(std::string(kNumberCaption)); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

rt::Ref<NumberField> number_field(data::DBFSERVER& headers, std::string_view series, long number) {
  auto owner = rt::make_ref<NumberOwner>();
  const std::string sr = series_key(series);
  owner->accept = [&headers, sr](double n) { return !number_used(headers, sr, static_cast<long>(n)); };
  auto field = rt::make_ref<NumberField>();
  field->value = Usual(static_cast<double>(number));
  field->owner = owner;
  return field;
}

}  // namespace

std::string series_key(std::string_view series) {
  std::string s(series.substr(0, 3));
  s.resize(3, ' ');
  return s;
}

std::string number_text(long number) {
  std::string s = std::to_string(number < 0 ? 0 : number);
  return s.size() >= 6 ? s : std::string(6 - s.size(), '0') + s;
}

std::string voucher_key(std::string_view series, long number) { return series_key(series) + number_text(number); }

ReferenceFormat reference_format(std::string_view kind, int decimals) {
  if (kind == "C") return {"@A", "CHARACTER10"};
  const int d = decimals < 0 ? 0 : (decimals > 9 ? 9 : decimals);
  std::string picture(static_cast<std::size_t>(9 - d), '9');
  picture += d > 0 ? "." + std::string(static_cast<std::size_t>(d), '9') : std::string("9");
  return {picture, d == 0 ? "NUMERIC10" : "NUMERIC10_" + std::to_string(d)};
}

VoucherType voucher_type_of(data::DBFSERVER& t) {
  auto text = [&t](const char* f) {
    const Usual v = t.FIELDGET(Usual(f));
    return v.is_string() ? v.str() : std::string();
  };
  auto logic = [&t](const char* f) {
    const Usual v = t.FIELDGET(Usual(f));
    return v.is_logic() && v.as_logic();
  };
  auto number = [&t](const char* f) {
    const Usual v = t.FIELDGET(Usual(f));
    return v.is_number() ? static_cast<int>(v.as_long()) : 0;
  };
  VoucherType v;
  v.series = text("VTSERIES");
  v.narration = text("VTSTDPART");
  v.account = util::rtrim(text("VTACISNO"));
  v.account_debit = logic("VTACDRCRFL");
  v.account_editable = logic("VTACEDITFL");
  v.credit_days = number("VTCREDITDY");
  v.ref_prompt = text("VTRVPROMPT");
  v.ref_kind = text("VTRVTYPE");
  v.ref_decimals = number("VTRVDEC");
  v.window_block = text("VTWBLOCK");
  v.block = text("VTBLOCK");
  return v;
}

AppliedType applied_type(const VoucherType& type, bool adding, bool with_codes) {
  AppliedType a;
  a.narration = util::trim(type.narration);
  a.ref_heading = util::trim(type.ref_prompt).empty() ? std::string("Ref.V.No") : util::rtrim(type.ref_prompt);
  a.cheque_prompt = rt::upper_ascii(util::trim(type.ref_prompt)).rfind("CHEQUE", 0) == 0;
  a.due_date = type.credit_days > 0;
  a.reference = reference_format(type.ref_kind, type.ref_decimals);
  a.offered = util::trim(type.window_block).empty();
  const bool has_account = !util::trim(type.account).empty();
  a.journal_grid = !has_account;
  if (has_account && adding && type.account_editable) {
    a.code_enabled = with_codes;
    a.name_enabled = true;
  }
  return a;
}

NextNumber next_voucher_number(data::DBFSERVER& headers, std::string_view series) {
  NextNumber next;
  util::PreservedServer keep(headers);
  headers.set_filter("");
  headers.SETORDER(Usual("VH_SR"));
  const std::string sr = series_key(series);
  // The last header of the series: just before the first key past it.
  auto after = util::key_after_prefix(sr);
  if (after)
    headers.SEEK(Usual(*after), Usual(true));
  else
    headers.GOBOTTOM();
  if (after) headers.SKIP(-1);
  if (!headers.EOF_() && !headers.BOF() && headers.FIELDGET(Usual("VHVTSERIES")).str() == sr) {
    next.number = number_of(headers.FIELDGET(Usual("VHNO")).str()) + 1;
    if (next.number < 1) next.number = 1;
    const Usual date = headers.FIELDGET(Usual("VHDATE"));
    if (date.is_date() && !date.as_date().empty()) next.last_date = date.as_date();
  }
  return next;
}

bool number_used(data::DBFSERVER& headers, std::string_view series, long number, std::int64_t except_recno) {
  util::PreservedServer keep(headers);
  headers.set_filter("");
  headers.SETORDER(Usual("VH_SR"));
  const std::string key = voucher_key(series, number);
  for (headers.SEEK(Usual(key)); !headers.EOF_(); headers.SKIP()) {
    if (headers.FIELDGET(Usual("VHVTSERIES")).str() + headers.FIELDGET(Usual("VHNO")).str() != key) break;
    if (headers.RECNO() != except_recno) return true;
  }
  return false;
}

std::string reserve_number(data::GLOBALTABLE& node, data::DBFSERVER& headers, const std::string& holder,
                           std::string_view series, long& number) {
  auto field = number_field(headers, series, number);
  if (!node.GENERATENO(Usual(holder), *field, Usual(series_key(series))))
    return "No. not generated, Quit from all nodes, and reload the program";
  const long reserved = static_cast<long>(field->value.as_long());
  // Six digits are all a voucher number has: a full series gives none.
  if (reserved > kLastNumber) {
    release_number(node, holder, true, series, reserved, true);
    return std::string(kNumberCaption) + " Not Genereted Properly";
  }
  number = reserved;
  return {};
}

std::string take_typed_number(data::GLOBALTABLE& node, data::DBFSERVER& headers, const std::string& holder,
                              std::string_view series, long number, std::int64_t current_recno) {
  if (number <= 0 || number > kLastNumber) return std::string(kNumberCaption) + " Not Genereted Properly";
  if (number_used(headers, series, number, current_recno))
    return std::string("Duplicate ") + kNumberCaption + "\r\nNot Allowed";
  auto field = number_field(headers, series, number);
  if (!node.ADDREC(Usual(holder), Usual(true), Usual(series_key(series)), Usual(static_cast<double>(number)),
                   field.get()))
    return std::string("Same ") + kNumberCaption + " is being used at other node/Option.";
  return {};
}

std::string mark_open(data::GLOBALTABLE& node, const std::string& holder, std::string_view series, long number) {
  auto field = rt::make_ref<NumberField>();
  field->value = Usual(static_cast<double>(number));
  if (!node.ADDREC(Usual(holder), Usual(false), Usual(series_key(series)), Usual(static_cast<double>(number)),
                   field.get()))
    return std::string("Same ") + kNumberCaption + " is being used at other node/Option.";
  return {};
}

void release_number(data::GLOBALTABLE& node, const std::string& holder, bool adding, std::string_view series,
                    long number, bool saved) {
  node.DELREC(Usual(holder), Usual(adding), Usual(series_key(series)), Usual(static_cast<double>(number)),
              Usual(saved), Usual("T"));
}

}  // namespace quim::accounting::vouchers
