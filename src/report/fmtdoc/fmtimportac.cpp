#include "report/fmtdoc/fmtimportac.h"

#include "platform/runtime/functions.h"
#include "report/fmtdoc/fmtconvert.h"
#include "report/formats/format.h"

namespace quim::report::fmtdoc {

using rt::Usual;

DefaultFormat CREATEDEFAULTFMTAC(long format_id, std::string_view type, std::string_view description,
                                 const Usual& create_data) {
  return CREATEDEFAULTFMTVX(format_id, type, description, create_data);
}

bool IMPORTTEXTFORMATAC(std::string_view type, long format_id, std::string_view file, bool ask,
                        std::string_view kind) {
  return IMPORTTEXTFORMATVX(type, format_id, file, ask, kind);
}

rt::Array GETFMTBLOCKSAC(std::string_view type) { return formats::format_blocks(type); }

const rt::ClassInfo& IMPORTFORMATAC::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("IMPORTFORMATAC", &IMPORTFORMAT::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<IMPORTFORMATAC>());
  });
  return c;
}

namespace {
long whole(const Usual& v) { return v.is_number() ? static_cast<long>(v.as_long()) : 0; }
}  // namespace

void register_accounting_format_import() {
  rt::register_class(IMPORTFORMATAC::klass());
  // Both write the format table: program text only.
  rt::register_function(
      "CREATEDEFAULTFMTAC", 3, 4,
      [](std::span<Usual> a) -> Usual {
        CREATEDEFAULTFMTAC(whole(rt::arg(a, 0)), rt::text_or_empty(rt::arg(a, 1)), rt::text_or_empty(rt::arg(a, 2)),
                           rt::arg(a, 3));
        return Usual(true);
      },
      rt::Trust::Program);
  rt::register_function(
      "IMPORTTEXTFORMATAC", 3, 5,
      [](std::span<Usual> a) -> Usual {
        const Usual& kind = rt::arg(a, 4);
        const Usual& ask = rt::arg(a, 3);
        return Usual(IMPORTTEXTFORMATAC(rt::text_or_empty(rt::arg(a, 0)), whole(rt::arg(a, 1)),
                                        rt::text_or_empty(rt::arg(a, 2)), ask.is_logic() && ask.as_logic(),
                                        kind.is_string() && !kind.str().empty() ? kind.str() : std::string("W")));
      },
      rt::Trust::Program);
  rt::register_function(
      "GETFMTBLOCKSAC", 1, 2,
      [](std::span<Usual> a) -> Usual { return Usual(GETFMTBLOCKSAC(rt::text_or_empty(rt::arg(a, 0)))); },
      rt::Trust::Program);
}

}  // namespace quim::report::fmtdoc
