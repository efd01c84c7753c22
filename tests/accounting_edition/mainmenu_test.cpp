// The accounting menu: fixed, unique ids; every item a command; the report
// families under Reports with their own fixed ids; the super-user items.
#include <gtest/gtest.h>

#include <set>

#include "accounting/edition/mainmenu.h"

namespace {

using namespace quim;
using accounting::edition::MAINMENU;

// Every id this menu has given. An id never moves to another command: the
// users' barred items are stored by id.
struct Pinned {
  int id;
  const char* command;
};
constexpr Pinned kPinned[] = {
      {31101, "ACCOUNTBROWSER"},
      {31102, "SCHEDULEBROWSER"},
      {31103, "VNTYPEBROWSER"},
      {31104, "NARRATIONBROWSER"},
      {31105, "DAYBOOKBROWSER"},
      {31106, "AREABROWSER"},
      {31107, "LOCALITYBROWSER"},
      {31108, "REGIONBROWSER"},
      {31109, "STATIONBROWSER"},
      {31110, "CHANGEACCOUNTCODE"},
      {31111, "CHANGESCHEDULENO"},
      {31201, "VOUCHERBROWSERWD"},
      {31202, "VOUCHERBROWSERJV"},
      {31217, "CASHBOOKBROWSER"},
      {31203, "COPYVOUCHERNO"},
      {31204, "CHANGEVOUCHERNO"},
      {31205, "RESEQUENCEVOUCHERNO"},
      {31206, "MISSINGVOUCHERNO"},
      {31207, "PDCRECEIPTBROWSER"},
      {31208, "PDCISSUEBROWSER"},
      {31209, "PDCRECEIPTVOUCHER"},
      {31210, "PDCISSUEVOUCHER"},
      {31211, "CHEQUERETURN"},
      {31212, "PDCREPOST"},
      {31213, "BANKRECONCILEBROWSER"},
      {31214, "BANKRECONCILEPRINT"},
      {31215, "CMPOSTWSALE"},
      {31216, "WHREPOST"},
      {31301, "INQUIREBALANCEWINDOW"},
      {31302, "INQUIRETRANWINDOW"},
      {31303, "INTERESTCALCBROWSER"},
      {31304, "VATCREDITBROWSER"},
      {31305, "LEDGER_GENERAL"},
      {31306, "LEDGER_SUB"},
      {31307, "ACST"},
      {31308, "ACSTGRID"},
      {31309, "ACSTSERIES"},
      {31310, "ACSTSCH"},
      {31311, "BK_PRINT"},
      {31312, "DBPRINT"},
      {31313, "CBPRINT"},
      {31314, "VNPRINT"},
      {31315, "CALCINTEREST"},
      {31316, "SELFCHEQUES"},
      {31317, "MISSINGCHEQUES"},
      {31318, "CHEQUEDISLIST"},
      {31319, "PDCRECEIPTLISTBROWSER"},
      {31320, "PDCISSUELISTBROWSER"},
      {31401, "STATEMENT_TRIALBAL"},
      {31402, "TRIALBALDETAIL"},
      {31403, "ACCSUM"},
      {31404, "MULTISCH"},
      {31405, "STATEMENT_TRADINGAC"},
      {31406, "STATEMENT_PRLOSSAC"},
      {31407, "STATEMENT_BALSHEET"},
      {31408, "STATEMENT_FUNDFLOW"},
      {31409, "STATEMENT_PRINTSCHALL"},
      {31410, "STATEMENT_PRINTSCHONE"},
      {31411, "STATEMENT_PRINTSCHTRADINGAC"},
      {31412, "STATEMENT_PRINTSCHPRLOSSAC"},
      {31413, "STATEMENT_PRINTSCHBALSHEET"},
      {31501, "DUEBILLS_INCLOVERDUE"},
      {31502, "DUEBILLS_EXCLOVERDUE"},
      {31503, "DUEBILLS_OVERDUE"},
      {31504, "DUEBILLS_TOTOUTSTANDINGS"},
      {31505, "PPP"},
      {31506, "AGEINGBAL_AGEINGANALYSIS"},
      {31507, "AGEINGBAL_MONTHLY"},
      {31508, "AGEINGBAL_AGEWISE"},
      {31509, "BALQR"},
      {31510, "AGEINGREM"},
      {31511, "REMINDER"},
      {31512, "INTCRDRBROWSER"},
      {31513, "INTCRDRWIN"},
      {31601, "TDSENTRYBROWSER"},
      {31602, "TDSHDRBROWSER"},
      {31603, "FORMTDS16A"},
      {31604, "TDSREGISTER"},
      {31605, "DLYBROWSER"},
      {31606, "VATPAYMENTBROWSER"},
      {31607, "DEPITBROWSER"},
      {31608, "DEPBOOKSBROWSER"},
      {31609, "FBTMASTBROWSER"},
      {31610, "FBTREPORT"},
      {31701, "CLOSEDATA"},
      {31702, "UPDATEOPBAL"},
      {31703, "BILLBYBILLOPBALBROWSER"},
      {31704, "IMPORTACOUTSTANDING"},
      {31705, "IMPORTPDBAL"},
      {31706, "SHOWMISSINGCODE"},
      {31801, "ACIMPORT"},
      {31802, "BKIMPORT"},
      {31803, "OBIMPORT"},
      {31804, "PVIMPORT"},
      {31805, "SCIMPORT"},
      {31806, "SPIMPORT"},
      {31807, "VTIMPORT"},
      {31808, "ADIMPORT"},
      {31809, "ARIMPORT"},
      {31810, "LOIMPORT"},
      {31811, "RGIMPORT"},
      {31812, "STIMPORT"},
      {31813, "PDCIMPORT"},
      {31814, "IVCIMPORT"},
      {31815, "BRIMPORT"},
      {31816, "OPDIFFIMPORT"},
      {31817, "EXPORTTRAN"},
      {31818, "IMPORTTRAN"},
      {31819, "BAL_VALID"},
      {31820, "BAL_VALIDUPDLINK"},
      {31821, "OPBALDIFFWIN"},
      {31822, "UPDATEGLLINK"},
      {31823, "NETUSECOMMAND"},
      {31824, "CHECKDBFFORREPAIR"},
      {31825, "CREATENTX"},
      {31826, "MAILSCHEDULARBROWSER"},
      {31827, "MAILSETUP"},
      {31828, "SENDMAILSMSWIN"},
      {31829, "MONTHLYBACKUP"},
      {31830, "HARDDISKBACKUP"},
      {31831, "FORMATDISK"},
      {31832, "FORMATDESCBROWSER"},
      {31833, "IMPORTFORMAT"},
      {31838, "FORMATDESCBROWSERAC"},
      {31834, "TALLYEXPORTWINDOW"},
      {31835, "EVORANVERIFYPURCHASEORDER"},
      {31836, "EVORANREG"},
      {31837, "IMPORTCSVBROWSER"},
      {33101, "UPDATEMONTHYEAR"},
      {33102, "CREATTXTYPES"},
      {33103, "ADDDEFAULTCB"},
      {33104, "ALLPCCHECKDBFFORVARIFY"},
      {33105, "ALLPCCHECKDBFFORREPAIR"},
      {33106, "ALLPCCREATENTX"},
      {33107, "RESEQUENCEBARCODE"},
      {33108, "CONVERTPACKINGCRDREXIST"},
      {33109, "UPDPACKINGSLIP"},
      {33110, "CHECKDUPCRNOTE"},
      {33111, "CHECKDUPRETTOSUP"},
      {33112, "UPDATECUSTLOCALITY"},
      {33113, "CORWINDOW"},
      {33114, "CORRUPTIONHANDLER"},
      {33115, "DISCONTINUEWIN"},
      {33116, "UPDCATEGORYWIN"},
      {33117, "CREATEDISCOUNTWIN"},
      {33118, "UPDGENCATEGORYWIN"},
      {33119, "CULINKBROWSER"},
      {33120, "SULINKBROWSER"},
      {33201, "OLDDISTINVPOSTING"},
      {33202, "OLDTHIRDINVPOSTING"},
      {33203, "OLDTRANSFEROUTPOSTING"},
      {33204, "OLDCRDRNOTEPOSTING"},
      {33205, "OLDREPLNOTEPOSTING"},
      {33206, "RHREPOST"},
      {33207, "DELPOSTING"},
      {33208, "BALVALID"},
      {33209, "POBALVALID"},
      {33210, "CHKPKINTEGRITY"},
      {33211, "CHKCHLNINTEGRITY"},
      {33212, "UPDATENETRATE"},
      {33213, "UPDATEINSTRATE"},
      {33214, "UPDATEBATCH"},
      {33215, "UPDATEBATCHPART"},
      {33216, "CREATEMASTERGROUPDISCOUNT"},
      {32001, "DEFPRAXCONST"},
      {32002, "DEFREPCONST"},
      {32003, "WINUSERBROWSER"},
      {32004, "USEROPTIONSELECTION"},
      {32005, "CHANGEUSER"},
      {32006, "CHANGEUSERPASSWORD"},
      {32007, "CHANGECOMPANY"},
      {32008, "ENDWINDOW"}
};

void collect(const gui::Menu& m, std::vector<const gui::MenuItem*>& out) {
  for (const auto& it : m.items()) {
    if (it->separator) continue;
    out.push_back(it.get());
    if (it->submenu) collect(*it->submenu, out);
  }
}

TEST(AccountingMenu, EveryItemKeepsItsFixedIdAndNoIdIsUsedTwice) {
  auto menu = rt::make_ref<MAINMENU>();
  std::vector<const gui::MenuItem*> all;
  collect(*menu, all);
  std::set<int> ids;
  for (const gui::MenuItem* it : all) EXPECT_TRUE(ids.insert(it->id).second) << "id used twice: " << it->id;
  for (const Pinned& p : kPinned) {
    const gui::MenuItem* it = menu->item(p.id);
    ASSERT_NE(it, nullptr) << p.id;
    EXPECT_EQ(it->name, rt::Symbol(p.command)) << p.id;
    EXPECT_FALSE(gui::caption_text(it->caption).empty()) << p.id;
  }
  std::size_t leaves = 0;
  for (const gui::MenuItem* it : all) leaves += it->submenu ? 0 : 1;
  EXPECT_EQ(leaves, std::size(kPinned));  // no item without its pinned id
}

TEST(AccountingMenu, TheReportCommandsHaveTheirOwnIdsApartFromTheMenus) {
  std::set<int> ids;
  for (const Pinned& p : kPinned) ids.insert(p.id);
  for (const auto& r : accounting::edition::report_ids()) {
    EXPECT_TRUE(ids.insert(r.id).second) << r.command;
    EXPECT_EQ(accounting::edition::report_item_id(r.command), r.id);
  }
  EXPECT_EQ(accounting::edition::report_item_id("PRODSALE_GPWISE"), 32101);
  EXPECT_EQ(accounting::edition::report_item_id("CUSTPDFREEQTYDTL"), 32296);
  EXPECT_EQ(accounting::edition::report_item_id("NO_SUCH_REPORT"), 0);
}

TEST(AccountingMenu, ReportFamiliesBecomeSubMenusOfReports) {
  auto& services = accounting::edition::edition_services();
  const auto old = services.report_families;
  services.report_families = [] {
    return std::vector<accounting::edition::ReportFamily>{
        {"Sales", {{"PRODSALE_GPWISE", "Group Wise Sales"}, {"NOT_GIVEN_AN_ID", "Later"}}},
        {"Stock", {{"CUSTPDFREEQTYDTL", "Free Qty Detail"}}}};
  };
  auto menu = rt::make_ref<MAINMENU>();
  services.report_families = old;
  const gui::MenuItem* reports = menu->item(accounting::edition::kReportsGroupId);
  ASSERT_NE(reports, nullptr);
  ASSERT_TRUE(reports->submenu);
  ASSERT_EQ(reports->submenu->count(), 2u);
  EXPECT_EQ(reports->submenu->at(0)->id, accounting::edition::report_family_id(0));
  ASSERT_EQ(reports->submenu->at(0)->submenu->count(), 1u);  // a command without an id is left out
  EXPECT_EQ(menu->item(32101)->caption, "Group Wise Sales");
  EXPECT_EQ(menu->item(32296)->name, rt::Symbol("CUSTPDFREEQTYDTL"));
}

TEST(AccountingMenu, TheUserRightsItemsAreTheSuperUsers) {
  auto menu = rt::make_ref<MAINMENU>();
  EXPECT_EQ(menu->item(menu->USERMASTERID())->name, rt::Symbol("WINUSERBROWSER"));
  EXPECT_EQ(menu->item(menu->URMENUACCESSID())->name, rt::Symbol("USEROPTIONSELECTION"));
  EXPECT_EQ(menu->DEFAULTMENUITEMSFORUSER().size(), 2u);
  accounting::edition::register_edition_menu_classes();
  EXPECT_NE(rt::find_class(rt::Symbol("MAINMENU")), nullptr);
}

// Alt and a letter reach one item on each level of the menu: no two items
// of a pull-down (nor two pull-downs of the bar) share a mnemonic letter.
void expect_distinct_mnemonics(const gui::Menu& m, const std::string& where) {
  std::set<char> seen;
  for (const auto& it : m.items()) {
    if (it->separator) continue;
    if (const char c = gui::mnemonic(it->caption); c != 0)
      EXPECT_TRUE(seen.insert(c).second) << where << ": '" << c << "' again on " << it->caption;
    if (it->submenu) expect_distinct_mnemonics(*it->submenu, it->caption);
  }
}

TEST(AccountingMenu, EveryLevelHasDistinctMnemonics) {
  auto menu = rt::make_ref<MAINMENU>();
  expect_distinct_mnemonics(*menu, "menu bar");
}

}  // namespace
