#include "report/fmtdoc/formatlistac.h"

#include "report/fmtdoc/formatdescac.h"

namespace quim::report::fmtdoc {

rt::Ref<FORMATDESCBROWSERAC> FORMATDESCBROWSERAC::open(rt::Ref<gui::Window> owner) {
  auto l = rt::make_ref<FORMATDESCBROWSERAC>();
  ui::TBTABLE::construct(*l, std::move(owner), rt::Usual(), {}, rt::Usual());
  return l;
}

const rt::ClassInfo& FORMATDESCBROWSERAC::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("FORMATDESCBROWSERAC", &FORMATDESCBROWSER::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<FORMATDESCBROWSERAC>());
  });
  return c;
}

const rt::ClassInfo& EFORMATDESCACSLE::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("EFORMATDESCACSLE", &EFORMATDESCSLE::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<EFORMATDESCACSLE>());
  });
  return c;
}

void register_format_list_ac_classes() {
  static const bool once = [] {
    register_format_list_classes();
    rt::register_class(FORMATDESCBROWSERAC::klass());
    rt::register_class(EFORMATDESCACSLE::klass());
    register_format_desc_ac_classes();
    return true;
  }();
  (void)once;
}

}  // namespace quim::report::fmtdoc
