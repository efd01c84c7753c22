#include "inventory/taxcodes.h"

#include "data/fieldspecs.h"
#include "platform/runtime/transform.h"
#include "util/strings.h"

namespace quim::inventory {

using rt::Usual;

namespace {

bool one_of(std::string_view letter, std::string_view set) {
  return letter.size() == 1 && set.find(letter[0]) != std::string_view::npos;
}

std::string build_standard(bool sales) {
  const char local = sales ? 'S' : 'P';
  const char inter = sales ? 'I' : 'C';
  std::string list;
  auto add = [&list](char a, char b, char c) {
    list += a;
    list += b;
    list += c;
    list += '/';
  };
  for (char letter : std::string_view("VMRCT"))
    for (char slot = '0'; slot <= '4'; ++slot) add(local, letter, slot);
  for (char central = '0'; central <= '4'; ++central)
    for (char slot = '0'; slot <= '4'; ++slot) add(inter, central, slot);
  for (char form : std::string_view("WEFABT"))
    for (char slot = '0'; slot <= '4'; ++slot) add(inter, form, slot);
  return list;
}

}  // namespace

PickList FILLFORMTYPEARRAY(bool central, std::string_view) {
  if (central)
    return {{"C Form", "C"},          {"Without C Form", "W"}, {"Export Sales(5)", "E"}, {"F Form(No use)", "F"},
            {"A:3(a) CST Act", "A"},  {"B:3(b) CST Act", "B"}, {"Stock Transfer", "T"}};
  return {{"VAT", "V"},         {"MRP", "M"},      {"Remb. On MRP", "R"},
          {"COMPOSITION", "C"}, {"Transfer", "T"}, {"Sales Tax", "S"}};
}

std::string GETTAXRATE(double rate, bool central, bool zero_for_others) {
  struct Pair {
    double rate;
    const char* slot;
  };
  static constexpr Pair kInState[] = {{0, "0"}, {1, "3"}, {4, "1"}, {12.5, "2"}};
  static constexpr Pair kCentral[] = {{0, "0"}, {1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}};
  if (central) {
    for (const Pair& p : kCentral)
      if (p.rate == rate) return p.slot;
    return zero_for_others ? "0" : "4";
  }
  for (const Pair& p : kInState)
    if (p.rate == rate) return p.slot;
  return "4";
}

std::string GETTAXTYPE(std::string_view code) {
  const std::string t = util::trim(code);
  const std::string head = util::trim(std::string_view(t).substr(0, std::min<std::size_t>(3, t.size())));
  if (head.size() < 3) return "V";
  const std::string letter(1, one_of(head.substr(2, 1), "01234") ? head[1] : head[2]);
  return one_of(letter, "MRCVT") ? letter : "S";
}

std::string GETTAXCODE(std::string_view side, bool inter_state, std::string_view letter, std::string_view form,
                       std::string_view central_slot, std::string_view slot) {
  if (!inter_state) return std::string(side) + std::string(letter) + std::string(slot);
  std::string code = side == "S" ? "I" : "C";
  if (form == "C")
    code += central_slot.empty() ? std::string("0") : std::string(central_slot);
  else
    code += form;
  return code + std::string(slot);
}

double vat_rate_setting(const char* name) {
  const Usual v = data::global_setting(rt::Symbol(name));
  if (v.is_number()) return v.as_double();
  const std::string_view n(name);
  if (n == "TAXRATE4") return 4;
  if (n == "TAXRATE12") return 12.5;
  return 1;
}

std::string rate_text(double rate) { return rt::transform(Usual(rate), "99.99"); }

PickList FILLTAXRATEWITHINSTATE() {
  return {{"Vat0  0%", "0"},
          {"Vat1   " + rate_text(vat_rate_setting("TAXRATE4")) + "%", "1"},
          {"Vat2  " + rate_text(vat_rate_setting("TAXRATE12")) + "%", "2"},
          {"Vat3  " + rate_text(vat_rate_setting("TAXRATE1")) + "%", "3"},
          {"Vat4  OTHER", "4"}};
}

PickList FILLTAXRATE(std::string_view form) {
  if (form != "C") return {};
  return {{"0%", "0"}, {"1%", "1"}, {"2%", "2"}, {"3%", "3"}, {"4%", "4"}};
}

const std::string& standard_codes(bool sales) {
  static const std::string kSales = build_standard(true);
  static const std::string kPurchase = build_standard(false);
  return sales ? kSales : kPurchase;
}

bool is_standard_code(std::string_view code, bool sales) {
  const std::string t = util::trim(code);
  const std::string head = util::trim(std::string_view(t).substr(0, std::min<std::size_t>(3, t.size())));
  if (head.size() != 3) return false;
  const std::string& list = standard_codes(sales);
  for (std::size_t i = 0; i + 3 <= list.size(); i += 4)
    if (list.compare(i, 3, head) == 0) return true;
  return false;
}

rt::Array pick_array(const PickList& list) {
  rt::Array out;
  for (const auto& [caption, code] : list) out.add(Usual(rt::Array{Usual(caption), Usual(code)}));
  return out;
}

}  // namespace quim::inventory
