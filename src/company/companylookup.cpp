#include "company/companylookup.h"

#include "company/companylist.h"
#include "data/fieldspecs.h"

namespace quim::company {

using rt::Symbol;
using rt::Usual;

ECOMPANYCODESLE::ECOMPANYCODESLE(std::string_view name) : ui::EMPTYTBTABLESLE(name) {}

void ECOMPANYCODESLE::PREINIT() {
  register_company_lookup_classes();
  TBTABLESYM = Symbol("COMPANYSLEBROWSER");
  FIELDSPEC(rt::make_ref<data::CHARACTERFS>(5));
  TBINDEXORD(Usual("CO_SR"));
  TBINDEXORDFORRETURNVAL = Usual("CO_NM");
  CALLWINDOW = false;
  ui::EMPTYTBTABLESLE::PREINIT();
}

ECOMPANYNAMESLE::ECOMPANYNAMESLE(std::string_view name) : ui::EMPTYTBTABLESLE(name) {}

void ECOMPANYNAMESLE::PREINIT() {
  register_company_lookup_classes();
  TBTABLESYM = Symbol("COMPANYSLEBROWSER");
  FIELDSPEC(rt::make_ref<data::CHARACTERFS>(40));
  TBINDEXORD(Usual("CO_NM"));
  TBINDEXORDFORRETURNVAL = Usual("CO_SR");
  ui::EMPTYTBTABLESLE::PREINIT();
}

bool COMPANYSLEBROWSER::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<util::TableServer>& server,
                                 const Usual& extra, ui::ListOptions options) {
  TBWINDOWSYM = Symbol("COMPANYWINDOW");
  set_caption("Company List");
  table_ = rt::ref_cast<COMPANY>(rt::Ref<rt::Object>(server));
  own_table_ = false;
  if (!table_) {
    data::InitArgs a;
    if (READONLY) a.read_only = Usual(true);
    table_ = data::open_table<COMPANY>(a);
    own_table_ = true;
  }
  if (ODCBROWSER && table_ && table_->USED()) {
    ODCBROWSER->USEWITHFS(table_, {}, {}, {}, Usual(COMPANYBROWSERCOLS()));
    ODCBROWSER->FOLLOWSERVER();
  }
  options.add = options.modify = options.remove = false;
  return ui::TBTABLE::POSTINIT(owner, id, table_, extra, options);
}

void COMPANYSLEBROWSER::DESTROY() {
  rt::Ref<COMPANY> t = std::move(table_);
  ui::TBTABLE::DESTROY();
  if (t && own_table_ && t->USED()) t->CLOSE();
}

const rt::ClassInfo& ECOMPANYCODESLE::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("ECOMPANYCODESLE", &ui::EMPTYTBTABLESLE::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<ECOMPANYCODESLE>());
  });
  return c;
}

const rt::ClassInfo& ECOMPANYNAMESLE::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("ECOMPANYNAMESLE", &ui::EMPTYTBTABLESLE::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<ECOMPANYNAMESLE>());
  });
  return c;
}

const rt::ClassInfo& COMPANYSLEBROWSER::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("COMPANYSLEBROWSER", &ui::TBTABLE::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<COMPANYSLEBROWSER>());
  });
  return c;
}

void register_company_lookup_classes() {
  rt::register_class(COMPANY::klass());
  rt::register_class(COMPANYSLEBROWSER::klass());
  rt::register_class(ECOMPANYCODESLE::klass());
  rt::register_class(ECOMPANYNAMESLE::klass());
}

}  // namespace quim::company
