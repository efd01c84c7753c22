#include "ui/windows/menus.h"

namespace quim::ui {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

void FrameworkMenu::build(int pulldown_id, const char* pulldown_name, const char* pulldown_caption,
                          std::initializer_list<Item> items) {
  auto pulldown = rt::make_ref<gui::Menu>();
  for (const Item& it : items) pulldown->append(it.id, Symbol(it.command), it.caption);
  append_submenu(pulldown, pulldown_caption, pulldown_id, Symbol(pulldown_name));
}

TBOK::TBOK() { build(22934, "_EXIT", "&Exit", {{22935, "&Ok", "TBOK"}, {22936, "&Cancel", "TBCANCEL"}}); }

TBDEL::TBDEL() {
  build(22272, "_DELETE", "&Delete", {{22273, "&Delete", "TBDEL"}, {22274, "&Cancel", "TBCANCEL"}});
}

TBDETAIL::TBDETAIL() {
  build(24421, "EVENT_NAME", "Detail",
        {{24422, "&Add", "TBADD"}, {24423, "&Modify", "TBMODIFY"}, {24424, "&Remove", "TBREMOVE"},
         {24425, "&Search", "TBSEARCH"}});
}

TBENTRY::TBENTRY() {
  build(3211, "_ENTRY", "&Entry",
        {{3212, "&Add", "TBADD"},
         {3213, "&Modify", "TBMODIFY"},
         {3214, "&Remove", "TBREMOVE"},
         {3215, "&Print", "TBPRINT"},
         {3216, "Print(&Default)", "TBPRINTDEFAULT"},
         {3217, "&Order", "TBORDER"},
         {3218, "&Search", "TBSEARCH"},
         {3219, "&F2 (Edit)", "TBF2EDIT"},
         {3220, "&Exit", "TBEXIT"}});
}

EMPTYENTRYMENU::EMPTYENTRYMENU() {
  build(26906, "_EXIT", "Ex&it", {{26907, "&Yes", "DESTROY"}, {26908, "&No", "EXIT_NO"}});
}

namespace {
using Args = std::span<const Usual>;

template <class M, void (M::*F)()>
rt::Method switch_method() {
  return [](rt::Object& o, Args) {
    (static_cast<M&>(o).*F)();
    return Usual();
  };
}
}  // namespace

const rt::ClassInfo& TBOK::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TBOK", &gui::Menu::klass())
                                     .factory([] { return Ref<rt::Object>(rt::make_ref<TBOK>()); })
                                     .method("DISABLECANCELBUTTON", switch_method<TBOK, &TBOK::DISABLECANCELBUTTON>())
                                     .method("ENABLECANCELBUTTON", switch_method<TBOK, &TBOK::ENABLECANCELBUTTON>())
                                     .method("DISABLEOKBUTTON", switch_method<TBOK, &TBOK::DISABLEOKBUTTON>())
                                     .method("ENABLEOKBUTTON", switch_method<TBOK, &TBOK::ENABLEOKBUTTON>());
  return c;
}

const rt::ClassInfo& TBDEL::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TBDEL", &gui::Menu::klass())
                                     .factory([] { return Ref<rt::Object>(rt::make_ref<TBDEL>()); })
                                     .method("DISABLECANCELBUTTON", switch_method<TBDEL, &TBDEL::DISABLECANCELBUTTON>())
                                     .method("ENABLECANCELBUTTON", switch_method<TBDEL, &TBDEL::ENABLECANCELBUTTON>());
  return c;
}

const rt::ClassInfo& TBDETAIL::klass() {
  using D = TBDETAIL;
  static const rt::ClassInfo c = rt::ClassInfo("TBDETAIL", &gui::Menu::klass())
                                     .factory([] { return Ref<rt::Object>(rt::make_ref<D>()); })
                                     .method("DISABLEADDBUTTON", switch_method<D, &D::DISABLEADDBUTTON>())
                                     .method("ENABLEADDBUTTON", switch_method<D, &D::ENABLEADDBUTTON>())
                                     .method("DISABLEMODIFYBUTTON", switch_method<D, &D::DISABLEMODIFYBUTTON>())
                                     .method("ENABLEMODIFYBUTTON", switch_method<D, &D::ENABLEMODIFYBUTTON>())
                                     .method("DISABLEREMOVEBUTTON", switch_method<D, &D::DISABLEREMOVEBUTTON>())
                                     .method("ENABLEREMOVEBUTTON", switch_method<D, &D::ENABLEREMOVEBUTTON>())
                                     .method("DISABLESEARCHBUTTON", switch_method<D, &D::DISABLESEARCHBUTTON>())
                                     .method("ENABLESEARCHBUTTON", switch_method<D, &D::ENABLESEARCHBUTTON>());
  return c;
}

const rt::ClassInfo& TBENTRY::klass() {
  using E = TBENTRY;
  static const rt::ClassInfo c =
      rt::ClassInfo("TBENTRY", &gui::Menu::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<E>()); })
          .method("DISABLEADDBUTTON", switch_method<E, &E::DISABLEADDBUTTON>())
          .method("ENABLEADDBUTTON", switch_method<E, &E::ENABLEADDBUTTON>())
          .method("DISABLEMODIFYBUTTON", switch_method<E, &E::DISABLEMODIFYBUTTON>())
          .method("ENABLEMODIFYBUTTON", switch_method<E, &E::ENABLEMODIFYBUTTON>())
          .method("DISABLEREMOVEBUTTON", switch_method<E, &E::DISABLEREMOVEBUTTON>())
          .method("ENABLEREMOVEBUTTON", switch_method<E, &E::ENABLEREMOVEBUTTON>())
          .method("DISABLEPRINTBUTTON", switch_method<E, &E::DISABLEPRINTBUTTON>())
          .method("ENABLEPRINTBUTTON", switch_method<E, &E::ENABLEPRINTBUTTON>())
          .method("DISABLEPRINTDEFAULTBUTTON", switch_method<E, &E::DISABLEPRINTDEFAULTBUTTON>())
          .method("ENABLEPRINTDEFAULTBUTTON", switch_method<E, &E::ENABLEPRINTDEFAULTBUTTON>())
          .method("DISABLEORDERBUTTON", switch_method<E, &E::DISABLEORDERBUTTON>())
          .method("ENABLEORDERBUTTON", switch_method<E, &E::ENABLEORDERBUTTON>())
          .method("DISABLEF2EDITBUTTON", switch_method<E, &E::DISABLEF2EDITBUTTON>())
          .method("ENABLEF2EDITBUTTON", switch_method<E, &E::ENABLEF2EDITBUTTON>());
  return c;
}

const rt::ClassInfo& EMPTYENTRYMENU::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("EMPTYENTRYMENU", &gui::Menu::klass())
                                     .factory([] { return Ref<rt::Object>(rt::make_ref<EMPTYENTRYMENU>()); });
  return c;
}

void register_menu_classes() {
  rt::register_class(TBOK::klass());
  rt::register_class(TBDEL::klass());
  rt::register_class(TBDETAIL::klass());
  rt::register_class(TBENTRY::klass());
  rt::register_class(EMPTYENTRYMENU::klass());
}

}  // namespace quim::ui
