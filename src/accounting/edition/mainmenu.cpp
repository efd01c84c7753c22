#include "accounting/edition/mainmenu.h"

#include <algorithm>
#include <map>

#include "accounting/billlinks.h"
#include "accounting/yearend/outstanding.h"
#include "data/inventory/common.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "settings/sysconst.h"
#include "ui/dialogs/msgbox.h"
#include "ui/dialogs/param_boxes.h"
#include "util/strings.h"

namespace quim::accounting::edition {

using rt::Symbol;
using rt::Usual;

namespace {

// ---------------------------------------------------------------- the pull-downs
// Ids are fixed: an item that goes leaves its id unused.

constexpr EditionItem kSeparator{0, "", "", ""};

constexpr EditionItem kMasters[] = {
    {31101, "&Account List", "ACCOUNTBROWSER", "ACCOUNTBROWSER"},
    {31102, "&Schedule List", "SCHEDULEBROWSER", "SCHEDULEBROWSER"},
    {31103, "&Voucher Types Browser", "VNTYPEBROWSER", "VNTYPEBROWSER"},
    {31104, "Master &Narrations", "NARRATIONBROWSER", "NARRATIONBROWSER"},
    {31105, "&Day Books", "DAYBOOKBROWSER", "DAYBOOKBROWSER"},
    kSeparator,
    {31106, "A&rea List", "AREABROWSER", "AREABROWSER"},
    {31107, "&Locality List", "LOCALITYBROWSER", "LOCALITYBROWSER"},
    {31108, "Re&gion List", "REGIONBROWSER", "REGIONBROWSER"},
    {31109, "S&tation List", "STATIONBROWSER", "STATIONBROWSER"},
    kSeparator,
    {31110, "Change Account &Code", "CHANGEACCOUNTCODE", "CHANGEACCOUNTCODE"},
    {31111, "Change Sc&hedule No.", "CHANGESCHEDULENO", "CHANGESCHEDULENO"},
};

constexpr EditionItem kVouchers[] = {
    {31201, "Voucher Information (&WD)", "VOUCHERBROWSERWD", ""},
    {31202, "Voucher Information (&JV)", "VOUCHERBROWSERJV", ""},
    {31217, "Cash &Book", "CASHBOOKBROWSER", "CASHBOOKBROWSER"},
    {31203, "&Copy Voucher No.", "COPYVOUCHERNO", ""},
    {31204, "C&hange Voucher No.", "CHANGEVOUCHERNO", ""},
    {31205, "&ReSequence Voucher No.", "RESEQUENCEVOUCHERNO", ""},
    {31206, "&Missing Voucher No.", "MISSINGVOUCHERNO", "MISSINGVOUCHERNO"},
    kSeparator,
    {31207, "Post Dated Cheques R&eceipts", "PDCRECEIPTBROWSER", "PDCRECEIPTBROWSER"},
    {31208, "Post Dated Cheques &Issue", "PDCISSUEBROWSER", "PDCISSUEBROWSER"},
    {31209, "PDC &Deposit", "PDCRECEIPTVOUCHER", ""},
    {31210, "PDC C&lear", "PDCISSUEVOUCHER", ""},
    {31211, "Cheque Re&turn", "CHEQUERETURN", ""},
    {31212, "Repost &Post Dated Cheques", "PDCREPOST", ""},
    {31213, "Ban&k Reconcile Information", "BANKRECONCILEBROWSER", "BANKRECONCILEBROWSER"},
    {31214, "Bank Reconciliation &Statement", "BANKRECONCILEPRINT", ""},
    kSeparator,
    {31215, "In&voice Posting", "CMPOSTWSALE", ""},
    {31216, "Repost Wh&olesale Invoice", "WHREPOST", ""},
};

constexpr EditionItem kBooks[] = {
    {31301, "Inquire Account &Balance", "INQUIREBALANCEWINDOW", "INQUIREBALANCEWINDOW"},
    {31302, "Inquire &Transaction", "INQUIRETRANWINDOW", "INQUIRETRANWINDOW"},
    {31303, "Interest Calculation Statement", "INTERESTCALCBROWSER", "INTERESTCALCBROWSER"},
    {31304, "VAT Input Credit", "VATCREDITBROWSER", "VATCREDITBROWSER"},
    kSeparator,
    {31305, "&General Ledger", "LEDGER_GENERAL", ""},
    {31306, "&Sub Ledger", "LEDGER_SUB", ""},
    {31307, "&Account Statement", "ACST", ""},
    {31308, "Account Statement (Grid)", "ACSTGRID", ""},
    {31309, "Account Statement (Series)", "ACSTSERIES", ""},
    {31310, "Account Statement by Schedule", "ACSTSCH", ""},
    {31311, "&Day Book Print", "BK_PRINT", ""},
    {31312, "&Common Day Book", "DBPRINT", ""},
    {31313, "Cash and Bank Boo&k", "CBPRINT", ""},
    {31314, "&Voucher Check List", "VNPRINT", ""},
    {31315, "&Interest Statement", "CALCINTEREST", ""},
    {31316, "Se&lf Cheque List", "SELFCHEQUES", ""},
    {31317, "&Missing Cheque List", "MISSINGCHEQUES", ""},
    {31318, "Dis&honoured Cheque List", "CHEQUEDISLIST", ""},
    {31319, "Pending Cheques &Received", "PDCRECEIPTLISTBROWSER", "PDCRECEIPTLISTBROWSER"},
    {31320, "Pending Cheques Iss&ued", "PDCISSUELISTBROWSER", "PDCISSUELISTBROWSER"},
};

constexpr EditionItem kStatements[] = {
    {31401, "&Trial Balance", "STATEMENT_TRIALBAL", ""},
    {31402, "&Four Column Trial Balance", "TRIALBALDETAIL", ""},
    {31403, "Schedule Account-wise &Monthly Summary", "ACCSUM", ""},
    {31404, "M&ultiple Schedule Summary", "MULTISCH", ""},
    kSeparator,
    {31405, "T&rading A/c", "STATEMENT_TRADINGAC", ""},
    {31406, "&Profit && Loss A/c", "STATEMENT_PRLOSSAC", ""},
    {31407, "&Balance Sheet", "STATEMENT_BALSHEET", ""},
    {31408, "Fund F&low", "STATEMENT_FUNDFLOW", ""},
    kSeparator,
    {31409, "Print Schedule(&All)", "STATEMENT_PRINTSCHALL", ""},
    {31410, "Print Schedule(&One)", "STATEMENT_PRINTSCHONE", ""},
    {31411, "Schedule-Tra&ding A/c", "STATEMENT_PRINTSCHTRADINGAC", ""},
    {31412, "Schedule-Profit && Loss A/c", "STATEMENT_PRINTSCHPRLOSSAC", ""},
    {31413, "Schedule Balance S&heet", "STATEMENT_PRINTSCHBALSHEET", ""},
};

constexpr EditionItem kReceivables[] = {
    {31501, "Due &Including OverDue", "DUEBILLS_INCLOVERDUE", ""},
    {31502, "Due &Excluding OverDue", "DUEBILLS_EXCLOVERDUE", ""},
    {31503, "&OverDue", "DUEBILLS_OVERDUE", ""},
    {31504, "&Total OutStanding", "DUEBILLS_TOTOUTSTANDINGS", ""},
    kSeparator,
    {31505, "Party &Payment Performance", "PPP", ""},
    {31506, "&Ageing Analysis", "AGEINGBAL_AGEINGANALYSIS", ""},
    {31507, "Ageing (&Monthly)", "AGEINGBAL_MONTHLY", ""},
    {31508, "Ageing (Age &Wise)", "AGEINGBAL_AGEWISE", ""},
    {31509, "&Balances Due from a Schedule", "BALQR", ""},
    {31510, "Ageing &Reminder Letter", "AGEINGREM", ""},
    {31511, "Outstanding &Statement", "REMINDER", ""},
    kSeparator,
    {31512, "Interest &Debit Notes", "INTCRDRBROWSER", "INTCRDRBROWSER"},
    {31513, "Interest Debit Note &Calculation", "INTCRDRWIN", "INTCRDRWIN"},
};

constexpr EditionItem kStatutory[] = {
    {31601, "TDS &Entry Information", "TDSENTRYBROWSER", "TDSENTRYBROWSER"},
    {31602, "TDS &FORM", "TDSHDRBROWSER", "TDSHDRBROWSER"},
    {31603, "Form &16A", "FORMTDS16A", ""},
    {31604, "TDS &Register", "TDSREGISTER", ""},
    kSeparator,
    {31605, "&Template of Auto Create Voucher", "DLYBROWSER", "DLYBROWSER"},
    {31606, "&VAT Payment Information", "VATPAYMENTBROWSER", "VATPAYMENTBROWSER"},
    kSeparator,
    {31607, "Depreciation Chart (&Income Tax)", "DEPITBROWSER", "DEPITBROWSER"},
    {31608, "Depreciation Chart (&Books)", "DEPBOOKSBROWSER", "DEPBOOKSBROWSER"},
    kSeparator,
    {31609, "FBT Informatio&n", "FBTMASTBROWSER", "FBTMASTBROWSER"},
    {31610, "FBT &Details", "FBTREPORT", ""},
};

constexpr EditionItem kYearEnd[] = {
    {31701, "&Close Financial Year", "CLOSEDATA", ""},
    {31702, "&Opening Balances from the Previous Year", "UPDATEOPBAL", "UPDATEOPBAL"},
    {31703, "Opening &Balance Window", "BILLBYBILLOPBALBROWSER", "BILLBYBILLOPBALBROWSER"},
    {31704, "Import O&utstanding", "IMPORTACOUTSTANDING", ""},
    {31705, "Import &Product Op. Balance", "IMPORTPDBAL", ""},
    {31706, "&Missing Codes", "SHOWMISSINGCODE", ""},
};

constexpr EditionItem kImports[] = {
    {31801, "Import &Accounts", "ACIMPORT", ""},
    {31802, "Import Day &Books", "BKIMPORT", ""},
    {31803, "Import &Opening Balance", "OBIMPORT", ""},
    {31804, "Import Op.Bal(&Pending Bills)", "PVIMPORT", ""},
    {31805, "Import &Schedule", "SCIMPORT", ""},
    {31806, "Import &Narration", "SPIMPORT", ""},
    {31807, "Import &Voucher Types", "VTIMPORT", ""},
    {31808, "Import A&ddresses", "ADIMPORT", ""},
    {31809, "Import A&reas", "ARIMPORT", ""},
    {31810, "Import &Localities", "LOIMPORT", ""},
    {31811, "Import Re&gions", "RGIMPORT", ""},
    {31812, "Import S&tations", "STIMPORT", ""},
    {31813, "Import Post Dated &Cheques", "PDCIMPORT", ""},
    {31814, "Import &Input VAT Credit", "IVCIMPORT", ""},
    {31815, "Import Bank Reconcilation", "BRIMPORT", ""},
    {31816, "Import Opening Balance Diff", "OPDIFFIMPORT", ""},
};

constexpr EditionItem kUtilities[] = {
    {31850, "Import from Another C&ompany", "", "", kImports},
    kSeparator,
    {31817, "&Export Transaction", "EXPORTTRAN", ""},
    {31818, "Import Tra&nsaction", "IMPORTTRAN", ""},
    kSeparator,
    {31819, "Balance &Validation", "BAL_VALID", ""},
    {31820, "Repost Payments against &Bills", "BAL_VALIDUPDLINK", ""},
    {31821, "Opening Balance Di&ffrence", "OPBALDIFFWIN", ""},
    {31822, "&Update GL Link", "UPDATEGLLINK", ""},
    {31823, "Set Net Use &LPT Port", "NETUSECOMMAND", ""},
    kSeparator,
    {31824, "&Check and Repair Data Files", "CHECKDBFFORREPAIR", ""},
    {31825, "Rebuild &Indexes", "CREATENTX", ""},
    kSeparator,
    {31826, "&Mail Scheduler", "MAILSCHEDULARBROWSER", "MAILSCHEDULARBROWSER"},
    {31827, "Mail and &SMS Setup", "MAILSETUP", "MAILSETUP"},
    {31828, "Send &Queued Mail and SMS", "SENDMAILSMSWIN", "SENDMAILSMSWIN"},
    kSeparator,
    {31829, "Monthly Bac&kup", "MONTHLYBACKUP", ""},
    {31830, "&Hard Disk Backup", "HARDDISKBACKUP", ""},
    {31831, "Format &Disk", "FORMATDISK", ""},
    kSeparator,
    {31832, "&Print Formats", "FORMATDESCBROWSER", "FORMATDESCBROWSER"},
    {31833, "Import Fo&rmat", "IMPORTFORMAT", ""},
    {31838, "Accounting Print Form&ats", "FORMATDESCBROWSERAC", "FORMATDESCBROWSERAC"},
    kSeparator,
    {31834, "Export to &Tally", "TALLYEXPORTWINDOW", "TALLYEXPORTWINDOW"},
    {31835, "Verify Order-E&xchange Purchases", "EVORANVERIFYPURCHASEORDER", "EVORANVERIFYPURCHASEORDER"},
    {31836, "Order-Exchange Re&gistration", "EVORANREG", "EVORANREG"},
    {31837, "CSV Import La&youts", "IMPORTCSVBROWSER", "IMPORTCSVBROWSER"},
};

constexpr EditionItem kMaintenance[] = {
    {33101, "Move Dates into the &Working Year", "UPDATEMONTHYEAR", ""},
    {33102, "Standard &Tax Types", "CREATTXTYPES", ""},
    {33103, "Default &Code Blocks", "ADDDEFAULTCB", ""},
    kSeparator,
    {33104, "&Verify Files of All Principals", "ALLPCCHECKDBFFORVARIFY", ""},
    {33105, "Re&pair Files of All Principals", "ALLPCCHECKDBFFORREPAIR", ""},
    {33106, "Rebuild &Indexes of All Principals", "ALLPCCREATENTX", ""},
    kSeparator,
    {33107, "Resequence &Bar Codes", "RESEQUENCEBARCODE", ""},
    {33108, "Convert Packing Slip Cr/Dr &Entries", "CONVERTPACKINGCRDREXIST", ""},
    {33109, "Repair Packing Slip &Links", "UPDPACKINGSLIP", ""},
    {33110, "Renumber Old C&redit Notes", "CHECKDUPCRNOTE", ""},
    {33111, "Renumber Old Returns to &Suppliers", "CHECKDUPRETTOSUP", ""},
    {33112, "Update Customer L&ocalities", "UPDATECUSTLOCALITY", ""},
    kSeparator,
    {33113, "Corruption Re&moval", "CORWINDOW", ""},
    {33114, "Corrupt Records by &File", "CORRUPTIONHANDLER", ""},
    kSeparator,
    {33115, "Product &Discontinue Dates", "DISCONTINUEWIN", "DISCONTINUEWIN"},
    {33116, "Product C&ategories", "UPDCATEGORYWIN", "UPDCATEGORYWIN"},
    {33117, "Bul&k Discount Masters", "CREATEDISCOUNTWIN", "CREATEDISCOUNTWIN"},
    {33118, "Category and &Generic Names", "UPDGENCATEGORYWIN", "UPDGENCATEGORYWIN"},
    {33119, "C&ustomer Codes for Ordering", "CULINKBROWSER", "CULINKBROWSER"},
    {33120, "Supplier Codes for Orderi&ng", "SULINKBROWSER", "SULINKBROWSER"},
};

constexpr EditionItem kReposting[] = {
    {33201, "Repost &Distribution Invoices", "OLDDISTINVPOSTING", ""},
    {33202, "Repost &Third Kind Invoices", "OLDTHIRDINVPOSTING", ""},
    {33203, "Repost Transfer &Out", "OLDTRANSFEROUTPOSTING", ""},
    {33204, "Repost &Cr/Dr Notes", "OLDCRDRNOTEPOSTING", ""},
    {33205, "Repost R&eplacement Notes", "OLDREPLNOTEPOSTING", ""},
    {33206, "Repost Rece&ipts", "RHREPOST", ""},
    {33207, "Delete &Wholesale Postings", "DELPOSTING", ""},
    kSeparator,
    {33208, "Stock &Balance Validation", "BALVALID", ""},
    {33209, "&Pending Order Validation", "POBALVALID", ""},
    {33210, "Packing Slip Inte&grity", "CHKPKINTEGRITY", ""},
    {33211, "C&hallan Integrity", "CHKCHLNINTEGRITY", ""},
    kSeparator,
    {33212, "Batch &Net Rates", "UPDATENETRATE", ""},
    {33213, "Batch Institution R&ates", "UPDATEINSTRATE", ""},
    {33214, "Batch Ta&x Types", "UPDATEBATCH", ""},
    {33215, "Batch Purchase &Schemes", "UPDATEBATCHPART", ""},
    {33216, "&Master Group Discounts", "CREATEMASTERGROUPDISCOUNT", ""},
};

constexpr EditionItem kSystem[] = {
    {32001, "&Accounting Constants", "DEFPRAXCONST", ""},
    {32002, "&Report Constants", "DEFREPCONST", "DEFREPCONST"},
    kSeparator,
    {32003, "&User Master", "WINUSERBROWSER", "WINUSERBROWSER"},
    {32004, "&Menu Rights", "USEROPTIONSELECTION", ""},
    {32005, "Change U&ser", "CHANGEUSER", ""},
    {32006, "Change &Password", "CHANGEUSERPASSWORD", ""},
    kSeparator,
    {32007, "&Change Company", "CHANGECOMPANY", ""},
    kSeparator,
    {32008, "E&xit", "ENDWINDOW", ""},
};

constexpr EditionGroup kBefore[] = {
    {31100, "&Masters", kMasters},         {31200, "&Vouchers", kVouchers},
    {31300, "&Books", kBooks},             {31400, "&Statements", kStatements},
    {31500, "&Receivables", kReceivables}, {31600, "S&tatutory", kStatutory},
    {31700, "&Year End", kYearEnd},        {31800, "&Utilities", kUtilities},
    {33100, "Mai&ntenance", kMaintenance}, {33200, "Rep&osting", kReposting},
};
constexpr EditionGroup kAfter[] = {{32000, "Syst&em", kSystem}};

// The report commands' ids, given once in this order.
constexpr ReportId kReportIds[] = {
    {"PRODSALE_GPWISE", 32101},
    {"PRODSALE_GPCUSTWISE", 32102},
    {"PRODSALE_PDWISE", 32103},
    {"PRODSALE_PDWISEHOVEX", 32104},
    {"PRODSALE_PDCUSTWISE", 32105},
    {"PRODSALE_PDCUSTBILLWISE", 32106},
    {"PRODSALE_CATPDWISE", 32107},
    {"PRODSALE_CATPDCUSTWISE", 32108},
    {"PRODSALE_CATPDCUSTBILLWISE", 32109},
    {"PRODSALE_BTWISE", 32110},
    {"CCSALE", 32111},
    {"GPPRODSCHDISC", 32112},
    {"CUSTSALE_CUSTWISE", 32113},
    {"CUSTSALE_CUSTPDWISE", 32114},
    {"CUSTSALE_CUSTGPWISE", 32115},
    {"CUSTSALE_CUSTPCWISE", 32116},
    {"CUSTSALE_CUSTPDBILLWISE", 32117},
    {"CUSTSALE_POSTWISE", 32118},
    {"CUSTSALE_POSTPDWISE", 32119},
    {"CUSTSALE_POSTGPWISE", 32120},
    {"CUSTSALE_POSTPCWISE", 32121},
    {"CUSTBILLS", 32122},
    {"SALESTMT", 32123},
    {"CMLIST", 32124},
    {"SALESSUM", 32125},
    {"SALESCHALLANLIST", 32126},
    {"ORDERLIST", 32127},
    {"PENDPRINT_CUSTPRODWISE", 32128},
    {"PENDPRINT_CUSTPRODWISEALL", 32129},
    {"PENDPRINT_CUSTWISE", 32130},
    {"PENDPRINT_CUSTWISEALL", 32131},
    {"PDPOLIST_PDSUM", 32132},
    {"PDPOLIST_PDORD", 32133},
    {"PDPOLIST_PDORDHOVEX", 32134},
    {"PDPOLIST_PDCU", 32135},
    {"SALESREG", 32136},
    {"SALESREGF2", 32137},
    {"MSALEREG", 32138},
    {"CMREGISTER", 32139},
    {"DESPATCHREG", 32140},
    {"MDISPATCHREG", 32141},
    {"OCTREPO", 32142},
    {"STATIONBILLWISE", 32143},
    {"HUNDI", 32144},
    {"CMVATSUMMARY", 32145},
    {"CMVATSUMMARYSTD", 32146},
    {"PURCHREG", 32147},
    {"MPURCHREG", 32148},
    {"CRDRNOTEREG", 32149},
    {"CRDRNOTEREGCR", 32150},
    {"CRDRNOTEREGDR", 32151},
    {"PURETREG", 32152},
    {"NONISSUEINVOICES", 32153},
    {"SISTDFORM", 32154},
    {"PISTDFORM", 32155},
    {"PRODPURCHASE_GPWISE", 32156},
    {"PRODPURCHASE_GPSUPWISE", 32157},
    {"PRODPURCHASE_PDWISE", 32158},
    {"PRODPURCHASE_PDSUPWISE", 32159},
    {"PRODPURCHASEBILLWISE", 32160},
    {"PURCHASECHALLANLIST", 32161},
    {"PURCHASEORDERLIST", 32162},
    {"DECFORMREGISTER", 32163},
    {"DECFORMSSTMT", 32164},
    {"QZV", 32165},
    {"MSRWISEQEV", 32166},
    {"RMWISE", 32167},
    {"DMWISE", 32168},
    {"RMWISEQEV", 32169},
    {"DMWISEQEV", 32170},
    {"RMDMSALE", 32171},
    {"MRWISESALE", 32172},
    {"MSRBLSL", 32173},
    {"DOCTORWISE", 32174},
    {"CUSTPURCH", 32175},
    {"SALESTKQTY", 32176},
    {"DLYREP", 32177},
    {"DLYREPRATEVARIATION", 32178},
    {"MISSINGENTRYNO", 32179},
    {"DUPLICATEENTRYNO", 32180},
    {"BANKRE", 32181},
    {"BANKREHOVEX", 32182},
    {"BANKREG", 32183},
    {"BANKREGHOVEX", 32184},
    {"PARTYLEDGER", 32185},
    {"SUPPLIERLEDGER", 32186},
    {"OSREMPRINT", 32187},
    {"CUAGREP", 32188},
    {"CUAGFOLLOWUP", 32189},
    {"RMDMOS", 32190},
    {"GPCUSTWISEOUT", 32191},
    {"SNARRGOS_AREACUSTSUM", 32192},
    {"SNARRGOS_AREABILLWISE", 32193},
    {"SNARRGOS_AREASTATSUM", 32194},
    {"SNARRGOS_REGIONBILLWISE", 32195},
    {"SNARRGOS_REGIONCUSTSUM", 32196},
    {"SNARRGOS_REGIONSTATSUM", 32197},
    {"SNARRGOS_STATIONBILLWISE", 32198},
    {"SNARRGOS_STATIONCUSTSUM", 32199},
    {"SNARRGOS_STATIONSTATSUM", 32200},
    {"SNARRGOS_AREABILLWISEAG", 32201},
    {"SNARRGOS_AREACUSTSUMAG", 32202},
    {"SNARRGOS_AREASTATSUMAG", 32203},
    {"SNARRGOS_REGIONBILLWISEAG", 32204},
    {"SNARRGOS_REGIONCUSTSUMAG", 32205},
    {"SNARRGOS_REGIONSTATSUMAG", 32206},
    {"SNARRGOS_STATIONBILLWISEAG", 32207},
    {"SNARRGOS_STATIONCUSTSUMAG", 32208},
    {"SNARRGOS_STATIONSTATSUMAG", 32209},
    {"SNARRGOS_LOCALITYBILLWISE", 32210},
    {"SNARRGOS_LOCALITYBILLWISEAG", 32211},
    {"SNARRGOS_LOCALITYCUSTSUM", 32212},
    {"SNARRGOS_LOCALITYCUSTSUMAG", 32213},
    {"BILLWISEOS", 32214},
    {"BILLWISEOSD", 32215},
    {"CUSTBILLWISEOUTSTANDING", 32216},
    {"SALESREAL", 32217},
    {"STREMINDER", 32218},
    {"PRODLIST", 32219},
    {"PRODLIST_CODEWISE", 32220},
    {"PRODLIST_NAMEWISE", 32221},
    {"PRODLIST_GROUPWISE", 32222},
    {"PRICELIST", 32223},
    {"PRICELIST_CODEWISE", 32224},
    {"PRICELIST_NAMEWISE", 32225},
    {"PRICELIST_GROUPWISE", 32226},
    {"PRICELIST_MSGROUPWISE", 32227},
    {"PRICELIST_GENWISE", 32228},
    {"COMPRICELIST", 32229},
    {"COMPRICELIST_CODEWISE", 32230},
    {"COMPRICELIST_NAMEWISE", 32231},
    {"COMPRICELIST_GROUPWISE", 32232},
    {"STOCKFORMAT", 32233},
    {"SHELFWISE", 32234},
    {"EXCESSREPO_MAXSTOCK", 32235},
    {"EXCESSREPO_EXQTY", 32236},
    {"EXCESSREPO_LASTSALE", 32237},
    {"REOREPO_MINSTOCK", 32238},
    {"REOREPO_ROQTY", 32239},
    {"REOREPO_LASTSALE", 32240},
    {"REOREPO_MAXSTOCK", 32241},
    {"NONMOVINGPRODUCTS", 32242},
    {"MRPWISESTOCK", 32243},
    {"VESTOCK_GPWISE", 32244},
    {"VESTOCK_PDWISE", 32245},
    {"VESTOCK_GPPDWISE", 32246},
    {"VESTOCK_GPPDWISEHOVEX", 32247},
    {"DUMPSTOCK", 32248},
    {"BANKSTMT_CODEWISE", 32249},
    {"BANKSTMT_NAMEWISE", 32250},
    {"BANKSTMT_GPWISE", 32251},
    {"BANKSTMT_FORMAT", 32252},
    {"ACSTOCKLED", 32253},
    {"STOCKLED", 32254},
    {"INVCAT_PDWISE", 32255},
    {"LOCSTOCK", 32256},
    {"MRPPRODUCTWISE", 32257},
    {"EXPBREAKAGESTKST", 32258},
    {"SALESTKST", 32259},
    {"AGEINGSTK", 32260},
    {"DLYREPAGEINGSTOCK", 32261},
    {"TITOREG_TROUT", 32262},
    {"TITOREG_TRIN", 32263},
    {"PDWISEHUBLD_BREAKAGE", 32264},
    {"PDWISEHUBLD_TROUT", 32265},
    {"PDWISEHUBLD_TRIN", 32266},
    {"PDWISEHUBLD_SHORTAGE", 32267},
    {"PDWISEHUBLD_SURPLUS", 32268},
    {"PDWISEHUBLD_HOLDQTY", 32269},
    {"PDWISEHUBLD_SAMPLEDISTRIBUTION", 32270},
    {"MRWISESAMPLEDISTRIBUTION", 32271},
    {"EXPIRY", 32272},
    {"PDEXPIRY", 32273},
    {"PDEXPIRYPI", 32274},
    {"PDCUEXPIRY", 32275},
    {"PDCUEXPIRYPI", 32276},
    {"CUPDEXPIRY", 32277},
    {"CUPDEXPIRYPI", 32278},
    {"EXPSTOCKREPO_CODEWISE", 32279},
    {"EXPSTOCKREPO_NAMEWISE", 32280},
    {"EXPSTOCKREPO_GPWISE", 32281},
    {"BREAKREPO", 32282},
    {"DTWISEBREAKAGE", 32283},
    {"DTWISESURPLUS", 32284},
    {"DTWISESHORTAGE", 32285},
    {"DTWISEHOLD", 32286},
    {"DTWISESAMPLEDIST", 32287},
    {"REPLSUM", 32288},
    {"REPLSUMPRODWISE", 32289},
    {"REPLSUMVALUEWISE", 32290},
    {"PIREPLSUMPRODWISE", 32291},
    {"PIREPLSUMVALUEWISE", 32292},
    {"FRSTMT", 32293},
    {"SCH_REP_ST", 32294},
    {"SCH_REPL_ST", 32295},
    {"CUSTPDFREEQTYDTL", 32296},
    {"VNPRINT", 32297},
    {"SELFCHEQUES", 32298},
    {"CALCINTEREST", 32299},
    {"MISSINGCHEQUES", 32300},
    {"DBPRINT", 32301},
    {"CBPRINT", 32302},
    {"ACSTSCH", 32303},
    {"LEDGER_GENERAL", 32304},
    {"LEDGER_SUB", 32305},
    {"ACST", 32306},
    {"ACSTGRID", 32307},
    {"ACSTSERIES", 32308},
    {"CHEQUEDISLIST", 32309},
    {"DUEBILLS_INCLOVERDUE", 32310},
    {"DUEBILLS_EXCLOVERDUE", 32311},
    {"DUEBILLS_OVERDUE", 32312},
    {"DUEBILLS_TOTOUTSTANDINGS", 32313},
    {"DUEBILLS", 32314},
    {"AGEINGBAL_MONTHLY", 32315},
    {"AGEINGBAL_AGEINGANALYSIS", 32316},
    {"AGEINGBAL_AGEWISE", 32317},
    {"BALQR", 32318},
    {"PPP", 32319},
    {"AGEINGREM", 32320},
    {"REMINDER", 32321},
    {"FORMTDS16A", 32322},
    {"TDSREGISTER", 32323},
    {"FBTREPORT", 32324},
    {"STATEMENT_TRIALBAL", 32325},
    {"TRIALBALDETAIL", 32326},
    {"ACCSUM", 32327},
    {"MULTISCH", 32328},
    {"STATEMENT_TRADINGAC", 32329},
    {"STATEMENT_PRLOSSAC", 32330},
    {"STATEMENT_BALSHEET", 32331},
    {"STATEMENT_PRINTSCHALL", 32332},
    {"STATEMENT_PRINTSCHTRADINGAC", 32333},
    {"STATEMENT_PRINTSCHPRLOSSAC", 32334},
    {"STATEMENT_PRINTSCHBALSHEET", 32335},
    {"STATEMENT_PRINTSCHONE", 32336},
    {"STATEMENT_FUNDFLOW", 32337},
};

void not_available(gui::Window& shell, std::string_view caption) {
  ui::boxes::info(&shell, kNotAvailableTitle, not_available_text(caption));
}

gui::Window& shell_of(rt::Object& o) { return static_cast<gui::Window&>(o); }

// Opens a window class by name with the shell as owner and shows it; the
// box when this version has no such window.
bool open_by_name(gui::Window& shell, const char* cls, std::string_view caption) {
  const rt::ClassInfo* c = rt::find_class(Symbol(cls));
  if (!c || !c->is_a(Symbol("WINDOW"))) {
    not_available(shell, caption);
    return false;
  }
  rt::Ref<gui::Window> w = gui::Window::create(Symbol(cls), rt::Ref<gui::Window>(&shell));
  if (w && !w->destroyed()) w->SHOW();
  return true;
}

bool editable_purchase_vouchers() { return settings::has_sysconst() && settings::sysconst().EDTPIVOUCHER; }

// The reposting windows: created by name with the shell as owner; run at
// once with the dates given, or shown for the user to give them.
bool reposting_window(gui::Window& shell, const char* cls, std::string_view caption, std::span<const Usual> a) {
  const Usual series = rt::arg(a, 0);
  const bool at_once = !rt::arg(a, 1).is_logic() || rt::arg(a, 1).as_logic();
  const rt::ClassInfo* c = rt::find_class(Symbol(cls));
  if (!c || !c->is_a(Symbol("WINDOW"))) {
    not_available(shell, caption);
    return false;
  }
  rt::Ref<gui::Window> w = gui::Window::create(Symbol(cls), rt::Ref<gui::Window>(&shell));
  if (!w || w->destroyed()) return true;
  if (!at_once) {
    w->send(Symbol("SHOW"), {series});
    return true;
  }
  Usual from = rt::arg(a, 2), to = rt::arg(a, 3);
  if (!from.is_date()) {
    rt::Date d = settings::global_date("CURRENTDATE");
    const rt::Date after_lock = settings::global_date("LOCKDATE") + 1;
    if (!settings::global_date("LOCKDATE").empty() && after_lock > d) d = after_lock;
    from = Usual(d);
  }
  if (!to.is_date()) to = settings::global_value("ENDFY");
  const Usual flag = rt::arg(a, 4).is_logic() ? rt::arg(a, 4) : Usual(true);
  w->send(Symbol("PBOK"), {series, from, to, flag, rt::arg(a, 5)});
  return true;
}

// The commands this menu brings with it, each run on the shell.
using Own = std::function<Usual(gui::Window&, std::span<const Usual>)>;
const std::map<std::string, Own>& own_commands() {
  static const std::map<std::string, Own> m = {
      {"UPDATEGLLINK", [](gui::Window&, std::span<const Usual>) { return Usual(UPDATEGLLINK()); }},
      {"PURCHASEPOST",
       [](gui::Window& s, std::span<const Usual> a) { return Usual(reposting_window(s, "PURCHPOST", "Purchase Reposting", a)); }},
      {"OLDPURCHINVPOSTING", [](gui::Window& s, std::span<const Usual>) { return Usual(old_reposting(s, "P")); }},
      {"OLDTRANSFERINPOSTING", [](gui::Window& s, std::span<const Usual>) { return Usual(old_reposting(s, "I")); }},
      {"OLDPURCHASERETURNPOSTING", [](gui::Window& s, std::span<const Usual>) { return Usual(old_reposting(s, "t")); }},
      {"WHREPOST", [](gui::Window& s, std::span<const Usual>) { return Usual(WHREPOST(s)); }},
      {"SHOWHISTORYWIN", [](gui::Window& s, std::span<const Usual> a) { return Usual(SHOWHISTORYWIN(s, a)); }},
      {"IMPORTACOUTSTANDING",
       [](gui::Window& s, std::span<const Usual>) { return Usual(yearend::run_import_outstanding(s)); }},
  };
  return m;
}

}  // namespace

// ---------------------------------------------------------------- the old reposting commands

bool old_reposting(gui::Window& shell, std::string_view series) {
  if (editable_purchase_vouchers()) {
    ui::TBINFOBOX::make(rt::Ref<gui::Window>(&shell), Usual("Repost Purchase Invoice"),
                        Usual("RePosting Not Available, Purchase Voucher Is Editable"))
        ->SHOWMODAL();
    return true;
  }
  const char* command = series == "t" ? "CRDRREPOST" : "PURCHASEPOST";
  shell.send(Symbol(command), {Usual(std::string(series)), Usual(false)});
  return true;
}

bool SHOWHISTORYWIN(gui::Window& shell, std::span<const Usual> a) {
  const bool run = rt::arg(a, 0).is_logic() && rt::arg(a, 0).as_logic();
  rt::Ref<rt::Object> task = rt::create_object(Symbol("HISTORYWIN"));
  if (!task) {
    // An unattended rebuild says nothing on the screen; it is noted.
    if (run)
      data::inventory::log_line("The transaction history was not rebuilt: this version has no history task.");
    else
      not_available(shell, "Transaction History");
    return false;
  }
  if (!run) {
    task->send(Symbol("SHOW"), {Usual(rt::Ref<rt::Object>(&shell))});
    return true;
  }
  const Usual from = rt::arg(a, 1).is_date() ? rt::arg(a, 1) : settings::global_value("STARTFY");
  const Usual to = rt::arg(a, 2).is_date() ? rt::arg(a, 2) : settings::global_value("ENDFY");
  task->send(Symbol("PBOK"), {from, to});
  return true;
}

bool WHREPOST(gui::Window& shell) {
  const bool bill_wise = settings::has_sysconst() && settings::sysconst().WPOSTMETHOD == "B";
  if (bill_wise) {
    shell.send(Symbol("SALEPOST"), {Usual("C"), Usual(false)});
    return true;
  }
  // The posting run in its repost mode: the shell's command when it has
  // one, else the run's window by its class name.
  if (shell.has_method(Symbol("CMPOST"))) {
    shell.send(Symbol("CMPOST"), {Usual(), Usual(), Usual(), Usual(true)});
    return true;
  }
  return open_by_name(shell, "WHREPOST", "Repost Wholesale Invoice");
}

// ---------------------------------------------------------------- lists

std::span<const EditionGroup> groups_before_reports() { return kBefore; }
std::span<const EditionGroup> groups_after_reports() { return kAfter; }
std::span<const ReportId> report_ids() { return kReportIds; }

int report_item_id(std::string_view command) {
  for (const ReportId& r : kReportIds)
    if (command == r.command) return r.id;
  return 0;
}

int report_family_id(std::size_t family) { return kReportsGroupId + 1 + static_cast<int>(family); }

EditionServices& edition_services() {
  static EditionServices s;
  return s;
}

std::string not_available_text(std::string_view caption) {
  return "\"" + gui::caption_text(caption) + "\" is not available in this version.";
}

// ---------------------------------------------------------------- the menu

MAINMENU::MAINMENU(bool selection_mode, rt::Array denied) : ui::TBMAINMENU(selection_mode, std::move(denied)) {
  auto fill = [](auto& self, gui::Menu& popup, std::span<const EditionItem> items) -> void {
    for (const EditionItem& it : items) {
      if (it.id == 0) {
        popup.append_separator();
      } else if (!it.items.empty()) {
        auto sub = rt::make_ref<gui::Menu>();
        self(self, *sub, it.items);
        popup.append_submenu(sub, it.caption, it.id);
      } else {
        popup.append(it.id, Symbol(it.command), it.caption);
      }
    }
  };
  auto add_group = [this, fill](const EditionGroup& g) {
    auto popup = rt::make_ref<gui::Menu>();
    fill(fill, *popup, g.items);
    append_submenu(popup, g.caption, g.id, Symbol("_" + gui::caption_text(g.caption)));
  };
  for (const EditionGroup& g : kBefore) add_group(g);
  auto reports = rt::make_ref<gui::Menu>();
  if (edition_services().report_families) {
    const std::vector<ReportFamily> families = edition_services().report_families();
    for (std::size_t f = 0; f < families.size(); ++f) {
      auto sub = rt::make_ref<gui::Menu>();
      for (const ReportCommand& c : families[f].commands)
        if (const int id = report_item_id(c.command); id != 0) sub->append(id, Symbol(c.command), c.caption);
      reports->append_submenu(sub, families[f].caption, report_family_id(f));
    }
  }
  append_submenu(reports, "Re&ports", kReportsGroupId, Symbol("_REPORTS"));
  for (const EditionGroup& g : kAfter) add_group(g);
  // The super user's items for a user who is not one; the items barred in
  // the user's rights table follow when the shell installs the menu.
  if (!ASUSEROPTIONSELECTIONMENU && !util::trim(settings::global_text("CUSERCODE")).empty()) SYSTEMCONTROL();
}

long MAINMENU::USERMASTERID() const { return 32003; }
long MAINMENU::URMENUACCESSID() const { return 32004; }
rt::Array MAINMENU::DEFAULTMENUITEMSFORUSER() const { return rt::Array{Usual(32003L), Usual(32004L)}; }

const rt::ClassInfo& MAINMENU::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("MAINMENU", &ui::TBMAINMENU::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<MAINMENU>());
  });
  return c;
}

void add_edition_commands(const rt::ClassInfo& shell_class) {
  for (const auto& [name, run] : own_commands()) {
    if (shell_class.find_method(Symbol(name))) continue;
    shell_class.add_method(name, [run](rt::Object& o, std::span<const Usual> a) { return run(shell_of(o), a); });
  }
  // Every item that sends a command, sub-menus' items included.
  std::vector<const EditionItem*> leaves;
  auto collect = [&leaves](auto& self, std::span<const EditionItem> items) -> void {
    for (const EditionItem& it : items) {
      if (!it.items.empty())
        self(self, it.items);
      else if (it.id != 0)
        leaves.push_back(&it);
    }
  };
  for (auto groups : {groups_before_reports(), groups_after_reports()})
    for (const EditionGroup& g : groups) collect(collect, g.items);
  for (const EditionItem* leaf : leaves) {
    const EditionItem& it = *leaf;
    if (shell_class.find_method(Symbol(it.command))) continue;
    // A window registered already opens through the shell's own dispatch by
    // class name; only those still missing get a command.
    if (*it.opens && Symbol(it.opens) == Symbol(it.command)) {
      const rt::ClassInfo* c = rt::find_class(Symbol(it.opens));
      if (c && c->is_a(Symbol("WINDOW"))) continue;
    }
    const std::string caption = it.caption;
    const std::string opens = it.opens;
    shell_class.add_method(it.command, [caption, opens](rt::Object& o, std::span<const Usual>) {
      if (!opens.empty()) return Usual(open_by_name(shell_of(o), opens.c_str(), caption));
      not_available(shell_of(o), caption);
      return Usual(false);
    });
  }
}

void register_edition_menu_classes() { rt::register_class(MAINMENU::klass()); }

}  // namespace quim::accounting::edition
