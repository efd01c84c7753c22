#include "transfer/menus.h"

#include <vector>

#include "settings/sysconst.h"
#include "settings/constants.h"

namespace quim::transfer {

using rt::Symbol;
using rt::Usual;

namespace {

// The ids of the pull-downs the sub-menus share, in the order of their
// entries: E-Mail, its item, System, Change Principal (0: none), Change
// Company, Window, Cascade, Tile Horizontally, Tile Vertically, Close All,
// Exit, Yes, No.
// The one item the sub-menus share under one id: each menu is a menu bar of
// its own, and the id is used by no other item of any of them.
constexpr int kStockistCodeId = 30001;

struct SharedIds {
  int email, send, system, principal, company, window, cascade, tile_h, tile_v, close_all, exit, yes, no;
};

std::vector<MenuLine> shared_lines(const SharedIds& i, const char* send_command, const char* system_name,
                                   bool window_status) {
  auto st = [window_status](const char* text) { return window_status ? text : ""; };
  std::vector<MenuLine> l = {
      {0, i.email, "&E-Mail", "_EMAIL"},
      {1, i.send, "Send E-Mail", send_command},
      {0, i.system, "S&ystem  ", system_name},
  };
  if (i.principal) l.push_back({1, i.principal, "Change &Principal", "PCOMPANYBROWSER"});
  l.push_back({1, i.company, "&Change Company", "CHANGECOMPANY"});
  l.push_back({1, kStockistCodeId, "&Stockist Code", "CHANGESTOCKISTCODE"});
  l.push_back({0, i.window, "&Window", "_WINDOW"});
  l.push_back({1, i.cascade, "&Cascade", "WINDOWCASCADE", st("Arranges Window in a Cascading Display")});
  l.push_back({1, i.tile_h, "&Tile Horizontally", "WINDOWTILEHORIZONTAL", st("Arranges Window in a Horizontally Tiled Display")});
  l.push_back({1, i.tile_v, "Tile  &Vertically", "WINDOWTILEVERTICAL", st("Arranges Window in a Vertically Tiled Display")});
  l.push_back({1, 0, "", ""});
  l.push_back({1, i.close_all, "Close  &All", "CLOSEALLWINDOW", st("Closes All Open Windows")});
  l.push_back({0, i.exit, "Ex&it", "_EXIT"});
  l.push_back({1, i.yes, "&Yes", "ENDWINDOW"});
  l.push_back({1, i.no, "&No", "EXIT_NO"});
  return l;
}

bool several_principals() { return settings::has_sysconst() && settings::sysconst().MULTIPCOMP; }

}  // namespace

void TransferMenu::build(const std::vector<MenuLine>& lines) {
  rt::Ref<gui::Menu> popup;
  for (const MenuLine& l : lines) {
    if (l.level == 0) {
      popup = rt::make_ref<gui::Menu>();
      append_submenu(popup, l.caption, l.id, Symbol(l.command));
      if (l.command == std::string_view("_WINDOW")) window_popup_id_ = l.id;
    } else if (l.id == 0) {
      popup->append_separator();
    } else {
      popup->append(l.id, Symbol(l.command), l.caption, l.status);
    }
  }
}

gui::Menu* TransferMenu::window_popup() const {
  if (!window_popup_id_) return nullptr;
  const gui::MenuItem* it = item(window_popup_id_);
  return it ? it->submenu.get() : nullptr;
}

bool TransferMenu::principal_item(int principal_id, int company_id) {
  const bool want = several_principals();
  const bool have = item(principal_id) != nullptr;
  if (want && !have) {
    // Directly above "&Change Company", in its pull-down.
    for (std::size_t p = 0; p < count(); ++p) {
      gui::Menu* popup = submenu_at(p);
      if (!popup) continue;
      for (std::size_t k = 0; k < popup->count(); ++k) {
        if (popup->at(k)->id != company_id) continue;
        gui::MenuItem it;
        it.id = principal_id;
        it.name = Symbol("PCOMPANYBROWSER");
        it.caption = "Change &Principal";
        popup->insert(k, std::move(it));
        return true;
      }
    }
  } else if (!want && have) {
    delete_item(principal_id);
  }
  return true;
}

// ---------------------------------------------------------------- first menus

ORXEMPTYMENU::ORXEMPTYMENU() {
  build({{0, 24180, "ORX Data Transfer", "_ORX_DATA_TRANSFER"},
         {1, 24181, "Transfer &Sales Data", "SETMENUFORSALES"},
         {1, 24182, "Transfer &Purchase Data", "SETMENUFORPURCHASE"},
         {1, 24183, "Transfer &MRP/PTR Data", "SETMENUFORMRPPTR"},
         {1, 24184, "E&xit", "DESTROY"},
         {0, 24185, "TELVA Data Transfer", "_TELVA_DATA_TRANSFER"},
         {1, 24186, "Export Data For TELVA", "TELVAEXPORT"},
         {1, 24187, "Export Data For TELVA Rural", "TELVARURALEXPORT"},
         {1, 24188, "Veiw Data For TELVA Rural", "VIEWTELVARURALFILES"},
         {0, 24189, "Dravune Data Transfer", "_DRAVUNE_DATA_TRANSFER"},
         {1, 24190, "Transfer Transaction Data", "SETMENUFORDRAVUNESALE"}});
}

ORXEMPTYMENUZORIN::ORXEMPTYMENUZORIN() {
  build({{0, 15553, "ORX Data Transfer(Zorin)", "_ORX_DATA_TRANSFERZORIN"},
         {1, 15554, "Transfer &Sales Data", "SETMENUFORSALESZORIN"},
         {1, 15555, "Transfer &MRP/PTR Data", "SETMENUFORMRPPTRZORIN"},
         {1, 15556, "E&xit", "DESTROY"},
         {0, 15557, "TELVA Data Transfer(Zorin)", "_TELVA_DATA_TRANSFERZORIN"},
         {1, 15558, "Export Data For TELVA", "TELVAEXPORTZORIN"},
         {1, 15559, "Export Data For TELVA Rural", "TELVARURALEXPORTZORIN"},
         {1, 15560, "Veiw Data For TELVA", "VIEWTELVARURALFILES"}});
}

ORXVENDRAMENU::ORXVENDRAMENU() {
  build({{0, 20790, "ORX Data Transfer", "_ORX_DATA_TRANSFER"},
         {1, 20791, "Sales Data Transfer", "SETMENUFORVENDRA"},
         {1, 20792, "E&xit", "DESTROY"},
         {0, 20793, "TELVA Data Transfer", "_TELVA_DATA_TRANSFER"},
         {1, 20794, "TELVA Data Transfer (Rural)", "SETMENUFORVENDRATELVARURAL"},
         {1, 20795, "TELVA Data Transfer", "SETMENUFORVENDRATELVA"},
         {1, 20796, "Veiw Data For TELVA", "VIEWTELVARURALFILES"}});
}

// ---------------------------------------------------------------- sub-menus

namespace {
std::vector<MenuLine> with_shared(std::vector<MenuLine> first, const SharedIds& ids, const char* send,
                                  const char* system_name, bool window_status) {
  for (const MenuLine& l : shared_lines(ids, send, system_name, window_status)) first.push_back(l);
  return first;
}
}  // namespace

SALEMAINMENU::SALEMAINMENU() {
  build(with_shared({{0, 1832, "&Sales", "_SALES"},
                     {1, 1833, "&Export Data To ORX Files", "ORXEXPORTSALESFILES"},
                     {1, 0, "", ""},
                     {1, 1835, "&View Transaction File", "VIEWSALESTRANSFILE"},
                     {1, 1836, "View &Product File", "VIEWSALESPRODFILE"},
                     {1, 1837, "View &Customer File", "VIEWSALESCUSTFILE"},
                     {1, 0, "", ""},
                     {1, 1839, "&Transfer Files To ORX", "TRANSFERSALESFILES"}},
                    {1840, 1841, 1842, 1843, 1844, 1845, 1846, 1847, 1848, 1850, 1851, 1852, 1853},
                    "SENDEMAILWINDOW", "EVENT_NAME", true));
}

PURCHASEMAINMENU::PURCHASEMAINMENU() {
  build(with_shared({{0, 21711, "&Purchase", "_PURCHASE"},
                     {1, 21712, "&Export Data To ORX Files", "ORXEXPORTPURCHFILES"},
                     {1, 0, "", ""},
                     {1, 21714, "View Transaction file", "VIEWPURCHTRANSFILE"},
                     {1, 21715, "View Master File", "VIEWPURCHMASTERFILE"},
                     {1, 0, "", ""},
                     {1, 21717, "&Transfer Purchase Files To ORX", "TRANSFERPURCHFILES"}},
                    {21718, 21719, 21720, 21721, 21722, 21723, 21724, 21725, 21726, 21728, 21729, 21730, 21731},
                    "EMAILWIN", "EVENT_NAME", true));
}

MRPPTRMAINMENU::MRPPTRMAINMENU() {
  build(with_shared({{0, 15457, "MRP/PTR", "_MRPF2PTR"},
                     {1, 15458, "Export MRP/PTR Data to ORX Files", "ORXEXPORTMRPPTR"},
                     {1, 0, "", ""},
                     {1, 15460, "View MRP/PTR Data File", "VIEWMRPPTRFILE"},
                     {1, 0, "", ""},
                     {1, 15462, "Transfer MRP/PTR Files To ORX", "TRANSFERMRPPTRFILES"}},
                    {15463, 15464, 15465, 15466, 15467, 15468, 15469, 15470, 15471, 15473, 15474, 15475, 15476},
                    "EMAILWIN", "_SYSTEM__", false));
}

MRPPTRZORINMAINMENU::MRPPTRZORINMAINMENU() {
  build(with_shared({{0, 30393, "MRP/PTR", "_MRPF2PTR"},
                     {1, 30394, "Export MRP/PTR Data to ORX Files Zorin", "ORXEXPORTMRPPTRZORIN"},
                     {1, 0, "", ""},
                     {1, 30396, "View MRP/PTR Data File", "VIEWMRPPTRZORINFILE"},
                     {1, 0, "", ""},
                     {1, 30398, "Transfer MRP/PTR Files To ORX", "TRANSFERMRPPTRZORINFILES"}},
                    {30399, 30400, 30401, 0, 30402, 30403, 30404, 30405, 30406, 30408, 30409, 30410, 30411},
                    "EMAILWIN", "_SYSTEM__", false));
}

DRAVUNEMAINMENU::DRAVUNEMAINMENU() {
  build(with_shared({{0, 22528, "&Sales", "_SALES"},
                     {1, 22529, "&Export Data To Dravune Files", "ORXEXPORTSALESFILES"},
                     {1, 0, "", ""},
                     {1, 22531, "&View Transaction File", "VIEWSALESTRANSFILE"},
                     {1, 22532, "View &Product File", "VIEWSALESPRODFILE"},
                     {1, 22533, "View &Customer File", "VIEWSALESCUSTFILE"},
                     {1, 0, "", ""},
                     {1, 22535, "&Transfer Files To Dravune", "TRANSFERSALESFILES"}},
                    {22536, 22537, 22538, 22539, 22540, 22541, 22542, 22543, 22544, 22546, 22547, 22548, 22549},
                    "EMAILWIN", "EVENT_NAME", true));
}

ORXSALEMAINMENU::ORXSALEMAINMENU(std::string package) {
  MPACKAGE = std::move(package);
  SYSTEMCONTROL();
}
ORXPURCHASEMAINMENU::ORXPURCHASEMAINMENU(std::string package) {
  MPACKAGE = std::move(package);
  SYSTEMCONTROL();
}
ORXMRPPTRMAINMENU::ORXMRPPTRMAINMENU(std::string package) {
  MPACKAGE = std::move(package);
  SYSTEMCONTROL();
}
DRAVUNESALEMAINMENU::DRAVUNESALEMAINMENU(std::string package) {
  MPACKAGE = std::move(package);
  SYSTEMCONTROL();
}

// ---------------------------------------------------------------- by name

namespace {
using Args = std::span<const Usual>;

template <class M>
rt::ClassInfo menu_class(const char* name, const rt::ClassInfo* super) {
  return rt::ClassInfo(name, super)
      .factory([] { return rt::Ref<rt::Object>(rt::make_ref<M>()); });
}
}  // namespace

const rt::ClassInfo& TransferMenu::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("TRANSFERMENU", &gui::Menu::klass())
          .method("SYSTEMCONTROL", [](rt::Object& o, Args) { return Usual(static_cast<TransferMenu&>(o).SYSTEMCONTROL()); })
          .method("ISVISIBLE",
                  [](rt::Object& o, Args a) {
                    return Usual(!a.empty() && a[0].is_number() &&
                                 static_cast<TransferMenu&>(o).ISVISIBLE(static_cast<int>(a[0].as_long())));
                  })
          .ivar(
              "MPACKAGE", [](rt::Object& o) { return Usual(static_cast<TransferMenu&>(o).MPACKAGE); },
              [](rt::Object& o, const Usual& v) { static_cast<TransferMenu&>(o).MPACKAGE = v.is_string() ? v.str() : ""; });
  return c;
}

#define QUIM_MENU_CLASS(NAME, SUPER)                                                 \
  const rt::ClassInfo& NAME::klass() {                                               \
    static const rt::ClassInfo c = menu_class<NAME>(#NAME, &SUPER::klass());         \
    return c;                                                                        \
  }
QUIM_MENU_CLASS(ORXEMPTYMENU, TransferMenu)
QUIM_MENU_CLASS(ORXEMPTYMENUZORIN, TransferMenu)
QUIM_MENU_CLASS(ORXVENDRAMENU, TransferMenu)
QUIM_MENU_CLASS(SALEMAINMENU, TransferMenu)
QUIM_MENU_CLASS(PURCHASEMAINMENU, TransferMenu)
QUIM_MENU_CLASS(MRPPTRMAINMENU, TransferMenu)
QUIM_MENU_CLASS(MRPPTRZORINMAINMENU, TransferMenu)
QUIM_MENU_CLASS(DRAVUNEMAINMENU, TransferMenu)
QUIM_MENU_CLASS(ORXSALEMAINMENU, SALEMAINMENU)
QUIM_MENU_CLASS(ORXPURCHASEMAINMENU, PURCHASEMAINMENU)
QUIM_MENU_CLASS(ORXMRPPTRMAINMENU, MRPPTRMAINMENU)
QUIM_MENU_CLASS(ORXMRPPTRZORINMAINMENU, MRPPTRZORINMAINMENU)
QUIM_MENU_CLASS(DRAVUNESALEMAINMENU, DRAVUNEMAINMENU)
#undef QUIM_MENU_CLASS

void register_transfer_menus() {
  for (const rt::ClassInfo* c :
       {&TransferMenu::klass(), &ORXEMPTYMENU::klass(), &ORXEMPTYMENUZORIN::klass(), &ORXVENDRAMENU::klass(),
        &SALEMAINMENU::klass(), &PURCHASEMAINMENU::klass(), &MRPPTRMAINMENU::klass(), &MRPPTRZORINMAINMENU::klass(),
        &DRAVUNEMAINMENU::klass(), &ORXSALEMAINMENU::klass(), &ORXPURCHASEMAINMENU::klass(),
        &ORXMRPPTRMAINMENU::klass(), &ORXMRPPTRZORINMAINMENU::klass(), &DRAVUNESALEMAINMENU::klass()})
    rt::register_class(*c);
}

}  // namespace quim::transfer
