#include "accounting/accounts/registry.h"

#include <functional>
#include <map>
#include <string>

#include "accounting/accounts/accountmaster.h"
#include "accounting/accounts/aclistprint.h"
#include "accounting/accounts/addressbook.h"
#include "accounting/accounts/masterfields.h"
#include "accounting/masters/lookupfields.h"
#include "platform/runtime/object.h"
#include "ui/controls/edits.h"
#include "ui/dialogs/paramcontrol.h"

namespace quim::accounting {

namespace {

using Maker = std::function<rt::Ref<gui::Control>(std::string_view name)>;

template <class T>
Maker maker() {
  // Made outside a form's set-up, the field takes its presets at once. A
  // field whose pick list this program does not have yet is none: the form
  // shows a plain edit in its place.
  return [](std::string_view name) {
    auto f = rt::make_ref<T>(name);
    f->PREINIT();
    if (!rt::find_class(f->TBTABLESYM)) return rt::Ref<gui::Control>();
    return rt::Ref<gui::Control>(f);
  };
}

// The look-up fields by class name, as forms and parameter windows place them.
const std::map<std::string, Maker, std::less<>>& field_makers() {
  static const std::map<std::string, Maker, std::less<>> m = {
      {"EACCOUNTCODESLE", maker<EACCOUNTCODESLE>()},
      {"EACCOUNTNAMESLE", maker<EACCOUNTNAMESLE>()},
      {"EACCOUNTCODESLEWITHADD", maker<EACCOUNTCODESLEWITHADD>()},
      {"EACCOUNTNAMESLEWITHADD", maker<EACCOUNTNAMESLEWITHADD>()},
      {"ESCHEDULENAMESLE", maker<inventory::ESCHEDULENAMESLE>()},
      {"EBKTYPENAMESLE", maker<EBKTYPENAMESLE>()},
      {"EVNTYPENAMESLE", maker<EVNTYPENAMESLE>()},
      {"EVNTYPECODESLE", maker<EVNTYPECODESLE>()},
      {"ESTDPARTSLE", maker<ESTDPARTSLE>()},
      {"ENARRATIONSLE", maker<ENARRATIONSLE>()},
      {"EAREASLE", maker<EAREASLE>()},
      {"ELOCALITYSLE", maker<ELOCALITYSLE>()},
      {"EREGIONSLE", maker<EREGIONSLE>()},
      {"ESTATIONSLE", maker<ESTATIONSLE>()},
      {"EIMPORTCSVSLE", maker<EIMPORTCSVSLE>()},
      {"DUELISTSLE", maker<DUELISTSLE>()},
      {"CHEQUEISSUESLE", maker<CHEQUEISSUESLE>()},
  };
  return m;
}

}  // namespace

void register_account_master_classes() {
  register_master_field_classes();
  register_account_window_classes();
  register_address_book_classes();
  rt::register_class(ACLISTPRINT::klass());
  // The master forms and the report parameter windows make these fields by
  // class name.
  masters::set_lookup_field_maker([](std::string_view klass, std::string_view name) -> rt::Ref<gui::Control> {
    const auto& m = field_makers();
    auto it = m.find(klass);
    return it == m.end() ? rt::Ref<gui::Control>() : it->second(name);
  });
  for (const auto& [klass, make] : field_makers()) {
    if (ui::param_control_maker(rt::Symbol(klass))) continue;
    ui::register_param_control(rt::Symbol(klass), [make](rt::Symbol field) {
      rt::Ref<gui::Control> f = make(field.name());
      return f ? f : rt::Ref<gui::Control>(rt::make_ref<ui::TBSINGLELINEEDIT>(field.name()));
    });
  }
}

}  // namespace quim::accounting
