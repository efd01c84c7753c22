#include "accounting/chequelists/listcommon.h"

#include "data/accounting/fields.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/usual.h"
#include "ui/controls/lookupedit.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::accounting::chequelists {

using rt::Symbol;
using rt::Usual;

Usual side_picture(const char* picture) {
  const std::string pic = picture;
  return Usual(rt::make_block(
      [pic](std::span<const Usual> a) {
        const Usual v = rt::arg(a, 0);
        if (v.is_string()) return v;
        if (!v.is_number()) return Usual(std::string());
        return Usual(util::ACTTRANS(v.as_double(), pic));
      },
      "ACTTRANS(value)"));
}

Usual spec_value(rt::Ref<data::FIELDSPEC> s) { return Usual(rt::Ref<rt::Object>(std::move(s))); }

void report_unreadable(const char* table, const std::string& why) {
  util::error_box(std::string("The table ") + table + " could not be read; nothing was listed from it.\r\n" + why);
}

PickedAccount picked_account(const report::TBWINREPORT& r, Symbol field) {
  PickedAccount out;
  out.code = std::string(7, ' ');
  gui::Control* c = r.GETCONTROL(field);
  if (!c) return out;
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(c)) {
    out.name = util::rtrim(rt::text_or_empty(f->VALUE()));
    if (!util::trim(out.name).empty())
      out.code = data::accounting::padded(util::trim(rt::text_or_empty(f->RETURNVALUE())), 7);
    return out;
  }
  out.name = util::rtrim(rt::text_or_empty(c->value()));
  return out;
}

rt::Array period_and_bank_heading(const report::TBWINREPORT& r, std::string_view bank, const std::string& on,
                                  const std::string& off) {
  const int width = static_cast<int>(r.PAGEWIDTH);
  return rt::Array{
      Usual(util::NPADC(Usual("Date From " + r.DATEFROM.dtoc() + " Upto " + r.DATEUPTO.dtoc()), width)),
      Usual(""),
      Usual(rt::Array{Usual(on + util::NPADC(Usual(util::trim(bank)), width) + off), Usual(r.PAGEWIDTH),
                      Usual(1L), Usual(Symbol("FONTLARGE"))})};
}

}  // namespace quim::accounting::chequelists
