#include "report/fmtdoc/varlist.h"

#include "platform/gui/dialog_template.h"
#include "platform/runtime/symbol.h"
#include "ui/grid/grid.h"
#include "ui/grid/arrayserver.h"
#include "ui/windows/dlgtemplate.h"
#include "util/strings.h"

namespace quim::report::fmtdoc {

using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

struct Row {
  const char* name;
  const char* detail;
};
struct Section {
  const char* title;
  std::vector<Row> rows;
};

// The lists, by document type: {section title, {{name, detail}, ...}}.
const Section kSISections[] = {
    {"Tables ",
     {
         {"PDDTL", "ProdDtl"},
         {"GROUPTBL", "Group"},
         {"STOCKTBL", "Stock"},
         {"CHTBL", "CrDrHdr"},
         {"CDTBL", "CrDrDtl"},
         {"CUSTTBL", "Customer"},
         {"NTTBL", "Noet"},
         {"PRODTBL", "Proucdt"},
         {"BATCHTBL", "Batch"},
         {"TAXTBL", "TaxType"},
         {"ACCOUNTTBL", "Account"},
         {"CURATESTBL", "CURATES"},
         {"PORDERTBL", "PORDER"},
         {"HDRTBL", "Sales Tables(CMHDR,SIHDR,TOHDR,SI2HDR"},
         {"VIHTBL", "VINVHDR"},
         {"SHORTTBL", "SHORTSTK"},
     }},
    {"Header ",
     {
         {"SR", "Series Wholesale(C),Distribution(S),Transferout(O),ThirdType(I)"},
         {"Copies", ""},
         {"PrintDuplicate", ""},
         {"PrnPromoLine", ""},
         {"PRINTEXDUTY", ""},
         {"PromoLineExist", ""},
         {"TotTaxableAmt", ""},
         {"tPromoAmt", ""},
         {"tmrptaxable", ""},
         {"tfmrptaxable", ""},
         {"tftaxable", ""},
         {"tftax", ""},
         {"totcdamt", ""},
         {"txtax", ""},
         {"txmscamt", ""},
         {"txmadscamt", ""},
         {"txabtamt", ""},
         {"txtotcdamt", ""},
         {"txmdiscount", ""},
         {"txmsdiscount", ""},
         {"txmtotlotdisc", ""},
         {"txmnetamt", ""},
         {"txmrnddiff", ""},
         {"mFREIGHT", ""},
         {"mOCTROI", ""},
         {"mCDISCSTR", ""},
         {"mCDISCAMT", ""},
         {"mCDISCRT", ""},
         {"mCDISCON", ""},
         {"mCUSTNO", ""},
         {"mCUSTDT", ""},
         {"totcdrtax", ""},
         {"mChallanNo", ""},
         {"CdTxSuffer", ""},
         {"CUSPrice", ""},
         {"CUTPrice", ""},
         {"PrintOutStanding", ""},
         {"OutStandingString", ""},
         {"DBLINVNO", ""},
         {"lDBLINVPRN", ""},
         {"mVATTxList", ""},
         {"VATInvoice", ""},
         {"MRPInvoice", ""},
         {"VatNetamt", ""},
         {"MrpAmount", ""},
         {"VATInvExist", ""},
         {"MRPInvExist", ""},
         {"lPostingFlag", ""},
         {"ACString", ""},
         {"PRNNETAMT", ""},
         {"PRNINVNO", ""},
         {"INVCUCODE", ""},
         {"INVDATE", ""},
         {"INVNETAMT", ""},
         {"INVCASHAMT", ""},
         {"INVOTHADJ", ""},
         {"INVFREIGHT", ""},
         {"INVOCTROI", ""},
         {"INVDISC", ""},
         {"INVDISC1", ""},
         {"INVDISC2", ""},
         {"INVHEADING", ""},
         {"INVTAXPRMPT", ""},
         {"TDISCRATE", ""},
         {"PrintAllPendingOrder", ""},
         {"mITCTaxable", ""},
         {"mITCAmt", ""},
         {"mITCTaxPay", ""},
         {"mSICASES", ""},
         {"mtotcase", ""},
         {"mcucat", ""},
         {"mcurate", ""},
         {"TxRateWise", ""},
         {"parray", ""},
         {"mSpComm", ""},
         {"ShortPdQty", ""},
         {"mFootSpace", ""},
     }},
    {"Detail ",
     {
         {"mdsaleamt", ""},
         {"mddiscount", ""},
         {"mdgrossamt", ""},
         {"mdtaxamt", ""},
         {"mtaxrate", ""},
         {"ctaxrate", ""},
         {"mdscamt", ""},
         {"mdadscamt", ""},
         {"mdsdiscount", ""},
         {"mAmt", ""},
         {"MPACK", ""},
         {"mQty", ""},
         {"mQty1", ""},
         {"mQty2", ""},
         {"mqtyfont", ""},
         {"mtx", "Print * if Taxrate >0"},
         {"mtxf", "Print * if TaxRate=0"},
         {"mdt", "Expiry Date in 5 char"},
         {"mExpDt", "Expiry date with 4 digit year"},
         {"mrp", ""},
         {"mValue,value", "ChargeQty*Rate/Boxsize"},
         {"mRate,vRate", ""},
         {"abtrate", ""},
         {"mabtamt", ""},
         {"TOTQTY", "ChargeQty"},
         {"TOTFQTY", "Free Qty+Repl Qty"},
         {"totitems", ""},
         {"mrecdamt", ""},
         {"mreplamt", ""},
         {"printrecd", ""},
         {"printrepl", ""},
         {"SortedItems", ""},
         {"SortedBy", "Print Sorted by(G for groupwise,T Tax wise etc)"},
         {"mcddisc", ""},
         {"mcdabtamt", ""},
         {"mfcdamount", ""},
         {"mfcddisc", ""},
         {"mscddiscamt", ""},
         {"mfscddiscamt", ""},
         {"mCdLotDisc", ""},
         {"mdisctpr", ""},
         {"mStrate", ""},
         {"mmrptaxble", ""},
         {"mfmrptaxable", ""},
         {"mTaxableAmt", ""},
         {"mpromoamt", ""},
         {"mPromoRate", ""},
         {"crarray", ""},
         {"CrDrAmt", ""},
         {"mdate", ""},
         {"mvno", ""},
         {"mremark", ""},
         {"mrefvno", ""},
         {"tax", ""},
         {"mscamt", ""},
         {"madscamt", ""},
         {"abtamt", ""},
         {"mdiscount", ""},
         {"msdiscount", ""},
         {"mtotlotdisc", ""},
         {"mrnddiff", ""},
         {"mDTaxable", ""},
         {"mDFTaxable", ""},
         {"fCDTYPE", ""},
         {"mCdPrice", ""},
         {"mCdMRP", ""},
         {"mSCHEME", ""},
         {"cCRDRNO", ""},
         {"cREPLNO", ""},
         {"mShelfId", ""},
         {"mITCDTaxable", ""},
         {"mITCDTaxAmt", ""},
         {"mcase", ""},
         {"mloose", ""},
         {"chkdblmrp", "To Check Batch have a Duplicate mrp"},
         {"mDblRate", "Print # if Batch have a Duplicate mrp(This variable will use with chkdblmrp Variable"},
         {"mmfgcode", ""},
         {"mmfgdt", ""},
     }},
};
const Section kPISections[] = {
    {"Company ",
     {
         {"mstation ", "Company Station"},
         {"mname ", "Company Name"},
         {"maddress ", "Company Address"},
         {"maddress1 ", "Company Address1"},
         {"maddress2 ", "Company Address2"},
         {"mphone1 ", "Phone1"},
         {"mphone2 ", "Phone2"},
         {"mtelex ", "Telex"},
         {"mfax ", "Fax"},
         {"msignauth ", "Authourity"},
         {"mrstno ", "Rst No."},
         {"mcstno ", "Cst No."},
         {"mlicno ", "License No."},
         {"mresphone ", "Phone res"},
         {"mpin", "Pin No"},
     }},
    {"Tables ",
     {
         {"HDRTBL", "Purchase/Transfer In"},
         {"BATCHTBL", "Batch"},
         {"PRODTBL", "Product"},
         {"NTTBL", "Note"},
         {"TAXTBL", "TaxType"},
         {"PMTBL", "PURMAS"},
         {"STOCKTBL", "Stock"},
         {"CDTBL", "CR2DTL"},
         {"CHTBL", "CR2HDR"},
         {"HTBL", "CR2HDR"},
         {"DTBL", "CR2DTL"},
     }},
    {"Header ",
     {
         {"Sr", "Msr Purchase/Transfer In"},
         {"Detailed", "Format Summary/Detail"},
         {"mSupplier", ""},
         {"mSupStation", ""},
         {"mEXFlag", "Purchase Method Purchase Rate (Inc.Excise(I)/Exclude Excise(E)/Not Applicable(N))"},
         {"mTDFlag", "Purchase Method Trade Discount (Purchase Rate(R)/Purchase Rate Inc. Excise(I)/Given Amount(A))"},
         {"mTPFlag", "Purchase Method Tax Paid Recovery True/False"},
         {"mTXFLAG", "Purchase Method Calculate Actual Purchase Tax True/False"},
         {"Copies", ""},
         {"oTaxSys", ""},
         {"tQty", "Page Length"},
         {"totAmt", ""},
         {"totpromoamt", ""},
         {"totpurchamt", ""},
         {"totexamt", ""},
         {"totabtamt", ""},
         {"totddiscamt", ""},
         {"totsdiscamt", ""},
         {"tottpramt", ""},
         {"totscamt", ""},
         {"totadscamt", ""},
         {"totlotdisc", ""},
         {"tottaxableamt", ""},
         {"totcdamt", ""},
         {"TaxString", ""},
         {"VTaxString", ""},
         {"RTaxString", ""},
         {"CTaxString", ""},
         {"ETaxstring", ""},
         {"fTaxString", ""},
         {"TaxWithStr", ""},
         {"printrecd", ""},
         {"printrepl", ""},
         {"FCdType", ""},
         {"mCdPrice", ""},
         {"mSCHEME", ""},
         {"cCRDRNO", ""},
         {"cREPLNO", ""},
         {"mCdDisc", ""},
         {"mCdAbtAmt", ""},
         {"mfCdAmount", ""},
         {"mfCdDisc", ""},
         {"mSCdDiscamt", ""},
         {"mfscddiscamt", ""},
         {"mCdLotDisc", ""},
     }},
    {"Detail ",
     {
         {"TotQtyIn", ""},
         {"totfreeqty", ""},
         {"totreplqty", ""},
         {"mNetDisc", ""},
         {"mNote", ""},
         {"mPack", ""},
         {"mQty", ""},
         {"mQty1", ""},
         {"mQty2", ""},
         {"mqtyfont", ""},
         {"mDt", ""},
         {"TotmQty", ""},
         {"mpromoamt", ""},
         {"mpurchamt", ""},
         {"mexamt", ""},
         {"mabtamt", ""},
         {"mddiscamt", ""},
         {"msdiscamt", ""},
         {"mtpramt", ""},
         {"mTax", ""},
         {"mscamt", ""},
         {"madscamt", ""},
         {"mlotdisc", ""},
         {"mtaxableamt", ""},
         {"mamt", "mpurchamt+mexamt-mddiscamt-msdiscamt+mabtamt"},
         {"mrecdamt", ""},
         {"mreplamt", ""},
         {"crarray", ""},
         {"CrDrAmt", ""},
         {"mdate", ""},
         {"mvno", ""},
         {"mremark", ""},
         {"mrefvno", ""},
     }},
};
const Section kPKSections[] = {
    {"Tables ",
     {
         {"PHTBL", "PKHDR"},
         {"CDTBL", "CrDrDtl"},
         {"BATCHTBL", "Batch"},
         {"PRODTBL", "Product"},
         {"PACKTBL", "Packing"},
         {"CUSTTBL", "Customer"},
         {"ACCOUNTTBL", "Accuont"},
         {"PDDTL", "ProdDtl"},
         {"GROUPTBL", "Group"},
         {"CHTBL", "CrDrHDR"},
         {"NTTBL", "Noet"},
         {"TAXTBL", "TaxType"},
     }},
    {"Header ",
     {
         {"Copies", ""},
         {"PrintBlank", ""},
         {"mRemark", ""},
         {"TotItems", ""},
         {"totfqty", ""},
         {"totqty", ""},
         {"totamt", ""},
         {"mValue", ""},
         {"mCrDrNoArray", ""},
         {"PrintDuplicate", ""},
         {"TAXSYS", ""},
         {"tradeamt", ""},
         {"mChallanNo", ""},
         {"totcdamt", ""},
         {"mnetamt", ""},
         {"abtamt", ""},
         {"abticamt", ""},
         {"txabticamt", ""},
         {"txmtotlotdisc", ""},
         {"txmdiscount", ""},
         {"txmsdiscount", ""},
         {"txtax", ""},
         {"txmscamt", ""},
         {"txmadscamt", ""},
         {"txtotamt", ""},
         {"txtotcdamt", "Total CrDrNote Amount(Sale A/c=Tax A/c)"},
         {"txmnetamt", ""},
         {"txabtamt", ""},
         {"txmrnddiff", ""},
         {"taxstring", ""},
         {"mamtwords", ""},
         {"mcddisc", ""},
         {"mcdabtamt", ""},
         {"mfcdamount", ""},
         {"mfcddisc", ""},
         {"mscddiscamt", ""},
         {"mfscddiscamt", ""},
         {"mcdlotdisc", ""},
         {"mgrossamt", ""},
         {"mdiscount", ""},
         {"mscamt", ""},
         {"madscamt", ""},
         {"mtotlotdisc", ""},
         {"msdiscount", ""},
         {"mrnddiff", ""},
         {"tMrptaxable", ""},
         {"tfmrptaxable", ""},
         {"tpromoamt", ""},
         {"tftaxable", ""},
         {"tftax", ""},
         {"mPendChallan", ""},
         {"mCurBal", ""},
     }},
    {"Detail ",
     {
         {"mPack", ""},
         {"mQty", ""},
         {"mQty1", ""},
         {"mQty2", ""},
         {"mqtyfont", ""},
         {"mrp", ""},
         {"mRate", ""},
         {"SortedItems", ""},
         {"SortedBy", "Sorted by G for Group wise sorting"},
         {"mDT", ""},
         {"mexpdt", ""},
         {"vRate", ""},
         {"abtrate", ""},
         {"mtx", ""},
         {"mtxf", ""},
         {"mddiscount", ""},
         {"mdsaleamt", ""},
         {"mdgrossamt", ""},
         {"mdtaxamt", ""},
         {"mdscamt", ""},
         {"mdadscamt", ""},
         {"mabtamt", ""},
         {"mdsdiscount", ""},
         {"mMrpTaxable", ""},
         {"mfMrpTaxable", ""},
         {"mpromoamt", ""},
         {"mpromorate", ""},
     }},
};
const Section kOFSections[] = {
    {"Tables ",
     {
         {"FHTBL", "FRFMHDR"},
         {"FDTBL", "FRFMDTL"},
         {"ACCOUNTTBL", "Account"},
         {"GROUPTBL", "Group"},
         {"PRODTBL", "Product"},
         {"NTTBL", "Note"},
         {"BATCHTBL", "Batch"},
         {"TAXTBL", "TaxType"},
     }},
    {"Header ",
     {
         {"PrintCompCode", "True/False"},
         {"Copies", ""},
         {"tamt", ""},
         {"mwAmt", ""},
         {"mRemark", ""},
         {"mTotalTax", ""},
         {"mAddress1", ""},
         {"mAddress2", ""},
     }},
    {"Detail ",
     {
         {"ppdcode", ""},
         {"mpack", ""},
         {"mamt1", ""},
         {"mamt2", ""},
         {"mamt", ""},
         {"sno", ""},
         {"mOrdQty1", ""},
         {"mOrdQty2", ""},
         {"mOrdQty3", ""},
         {"mTotQty", ""},
         {"mOrdAmt1", ""},
         {"mOrdAmt2", ""},
         {"mOrdAmt3", ""},
         {"mTFdQty", ""},
         {"mTFdQty1", ""},
         {"mTFdQty2", ""},
         {"mTFdQty3", ""},
         {"mTFdQtyFont", ""},
         {"mFdBoxSize", ""},
         {"m1FdQty", ""},
         {"m1FdQty1", ""},
         {"m1FdQty2", ""},
         {"m1FdQty3", ""},
         {"m1FdQtyFont", ""},
         {"m2FdQty", ""},
         {"m2FdQty1", ""},
         {"m2FdQty2", ""},
         {"m2FdQty3", ""},
         {"m2FdQtyFont", ""},
         {"m3FdQty", ""},
         {"m3FdQty1", ""},
         {"m3FdQty2", ""},
         {"m3FdQty3", ""},
         {"m3FdQtyFont", ""},
         {"mabtamt", ""},
         {"mtaxamt", ""},
         {"mscamt", ""},
         {"madscamt", ""},
     }},
};
const Section kPRSections[] = {
    {"Tables ",
     {
         {"HTBL", "Credit Note Header"},
         {"DTBL", "Credit Note Detail"},
         {"CUSTTBL", "Customer"},
         {"BATCHTBL", "Batch"},
         {"PRODTBL", "Product"},
         {"TAXTBL", "TAxType"},
         {"ACCOUNTTBL", "Account"},
         {"NTTBL", "Note"},
         {"SUPTBL", "Supplier"},
         {"PMTBL", "PURMAS"},
     }},
    {"Header ",
     {
         {"Copies", ""},
         {"mPartystation", ""},
         {"mPostAc", ""},
         {"mPartyName", ""},
         {"mPartyDlNo", ""},
         {"mPartySTNO", ""},
         {"mPartySTDT", ""},
         {"mPartyAddr1", ""},
         {"mPartyAddr2", ""},
         {"mPartyAddr3", ""},
         {"aCrDrArray", ""},
         {"CrDrAmt", ""},
         {"totcdamt", ""},
         {"totrecdamt", ""},
         {"totreplamt", ""},
         {"totrecdadj", ""},
         {"totrepladj", ""},
         {"tottaxamt", ""},
         {"tvamt", ""},
         {"tbaseamt", ""},
         {"tabtamt", ""},
         {"tdiscamt", ""},
         {"tsdiscamt", ""},
         {"tlessamt", ""},
         {"tfrqtyamt", ""},
         {"totexamt", ""},
         {"tottpramt", ""},
         {"totscamt", ""},
         {"totadscamt", ""},
         {"tQty", ""},
         {"CnTotItems", ""},
         {"tottaxableamt", ""},
         {"totftaxableamt", ""},
         {"tmrptaxable", ""},
         {"tfmrptaxable", ""},
         {"tpromoamt", ""},
         {"mremark", ""},
         {"mRefVno", ""},
         {"mCHSEQNO", ""},
         {"mCHNETAMT", ""},
         {"mCHDATE", ""},
         {"mCHREFNO", ""},
         {"mCHREFDATE", ""},
         {"mCHREPLDATE", ""},
         {"PrintTax", ""},
         {"PrintOthAdj", ""},
         {"mTaxString", ""},
         {"mOthAdjDesc", ""},
         {"TotCdRTax", ""},
         {"aTxArray", ""},
         {"aMrpValues", ""},
         {"aFMrpValues", ""},
         {"mOthAdj", ""},
         {"TaxWithStr", "True/False"},
         {"Tax4", ""},
         {"Tax12_5", ""},
         {"Taxable4", ""},
         {"Taxable12_5", ""},
         {"SortedItems", ""},
         {"SortedBy", ""},
         {"mGrNo", ""},
         {"mGrDate", ""},
         {"mTransport", ""},
         {"mPOPhone", ""},
         {"mPRPhone", ""},
         {"mPMobile", ""},
         {"mtotlotdisc", ""},
     }},
    {"Detail ",
     {
         {"mPack", ""},
         {"mCDTYPE", ""},
         {"mtaxableamt", ""},
         {"mftaxableamt", ""},
         {"mmrptaxable", ""},
         {"mfmrptaxable", ""},
         {"mpromoamt", ""},
         {"mamt", ""},
         {"vamt", ""},
         {"mrp", ""},
         {"mprice", ""},
         {"mexpiry", ""},
         {"mbaseamt", ""},
         {"mdiscamt", ""},
         {"msdiscamt", ""},
         {"mcdlotdisc", ""},
         {"mlessamt", ""},
         {"mfrqtyamt", ""},
         {"mqty", ""},
         {"mQtyFont", ""},
         {"mabtamt", ""},
         {"mNetrt", ""},
         {"mExAmt", ""},
         {"mTprAmt", ""},
         {"mtax", ""},
         {"mscamt", ""},
         {"madscamt", ""},
         {"mVno", ""},
         {"mflessamt", ""},
         {"mfdiscamt", ""},
         {"mfsdiscamt", ""},
         {"mfabtamt", ""},
         {"mAdjDesc", ""},
         {"mTaxRate", ""},
         {"mMrpValue", ""},
         {"mFMrpValue", ""},
         {"mDTaxable", ""},
         {"mDMrpTax", ""},
         {"mDFMrpTax", ""},
         {"mExDuty", ""},
     }},
};
const Section kRCSections[] = {
    {"Tables ",
     {
         {"CUSTTBL", "Customer"},
         {"RD1TBL", "Receipt Dtl1"},
         {"RD2TBL", "Receipt Dtl2"},
         {"RHTBL", "Receipt Header"},
     }},
    {"Header ",
     {
         {"mAmtWords", ""},
         {"mDate", ""},
     }},
    {"Detail ",
     {
         {"BANK", ""},
         {"mRebate", "Rebate Amount"},
         {"mIntr", ""},
     }},
};
const Section kVSSections[] = {
    {"Variable List ",
     {
         {"oGRLEDGER", "GrLedger"},
         {"tpostamt", ""},
         {"tabtamt", ""},
         {"ttaxamt", ""},
         {"tscamt", ""},
         {"tadscamt", ""},
         {"ttaxableamt", ""},
         {"tftaxableamt", ""},
         {"tftaxamt", ""},
         {"tmrpvalue", ""},
         {"tfmrpvalue", ""},
         {"iVATCF", ""},
         {"iVATToDep", ""},
         {"iVatBF", ""},
         {"iVatOS", ""},
         {"IVatCG", ""},
         {"iVat", ""},
         {"OVat", ""},
         {"tIVAT", ""},
         {"SIpostamt", ""},
         {"SIabtamt", ""},
         {"SItaxamt", ""},
         {"SIscamt", ""},
         {"SIadscamt", ""},
         {"SItaxableamt", ""},
         {"SIftaxableamt", ""},
         {"SIftaxamt", ""},
         {"SImrpvalue", ""},
         {"SIfmrpvalue", ""},
         {"PIpostamt", ""},
         {"PIabtamt", ""},
         {"PItaxamt", ""},
         {"PIscamt", ""},
         {"PIadscamt", ""},
         {"PItaxableamt", ""},
         {"PIftaxableamt", ""},
         {"PIftaxamt", ""},
         {"PImrpvalue", ""},
         {"PIfmrpvalue", ""},
         {"SRpostamt", ""},
         {"SRabtamt", ""},
         {"SRtaxamt", ""},
         {"SRscamt", ""},
         {"SRadscamt", ""},
         {"SRtaxableamt", ""},
         {"SRftaxableamt", ""},
         {"SRftaxamt", ""},
         {"SRmrpvalue", ""},
         {"SRfmrpvalue", ""},
         {"PRpostamt", ""},
         {"PRabtamt", ""},
         {"PRtaxamt", ""},
         {"PRscamt", ""},
         {"PRadscamt", ""},
         {"PRtaxableamt", ""},
         {"PRftaxableamt", ""},
         {"PRftaxamt", ""},
         {"PRmrpvalue", ""},
         {"PRfmrpvalue", ""},
         {"idate", ""},
         {"ldate", ""},
         {"mBKNAME", ""},
     }},
};
const Section kRLSections[] = {
    {"Tables ",
     {
         {"LINKTBL", "Link"},
         {"SCHEDULETBL", "Schedule"},
         {"ACCOUNTTBL", "Account"},
         {"GRLEDGERTBL", "GrLedger"},
         {"CUSTTBL", "Customer"},
     }},
    {"Variables ",
     {
         {"Daystring", ""},
         {"DaysArray", ""},
         {"mVdate", "Date"},
         {"mVno", ""},
         {"mduedate", ""},
         {"mduedays", ""},
         {"macname", ""},
         {"macstation", ""},
         {"mremdate", ""},
         {"mremamt", ""},
         {"mamount", ""},
         {"mdueamt", ""},
         {"mtotamount", ""},
         {"mtotdueamt", ""},
         {"TotalCol", ""},
         {"CurCol", ""},
         {"mCol1Caption", ""},
         {"mCol2Caption", ""},
         {"mCol3Caption", ""},
         {"mCol4Caption", ""},
         {"mCol5Caption", ""},
         {"mCol1Value", ""},
         {"mCol2Value", ""},
         {"mCol3Value", ""},
         {"mCol4Value", ""},
         {"mCol5Value", ""},
         {"mCol1Total", ""},
         {"mCol2Total", ""},
         {"mCol3Total", ""},
         {"mCol4Total", ""},
         {"mCol5Total", ""},
         {"msno", ""},
         {"mdate", ""},
         {"mRemDays", ""},
         {"mAisno", ""},
         {"mPeriod", ""},
         {"SelectedAc", ""},
         {"mMinRemAmt", ""},
         {"lPrintInterest", ""},
         {"InterestVal", ""},
         {"InterestTotal", ""},
     }},
};
const Section kCHSections[] = {
    {"Tables ",
     {
         {"CHQTBL", "CHQISSUE"},
     }},
    {"Other ",
     {
         {"mChqno", ""},
         {"mChqAmount", ""},
         {"mPayee", ""},
         {"mBankName", ""},
         {"mChqDate", ""},
         {"mRemark", ""},
         {"mAmtInWords", ""},
         {"mRecdDate", ""},
         {"mPdc", ""},
         {"mVhSr", ""},
         {"mVhNo", ""},
     }},
};
const Section kLCSections[] = {
    {"Tables ",
     {
         {"STKTFHDR", "STTFHDR"},
         {"STKTFDTL", "STTFDTL"},
         {"PRODTBL", "Product"},
         {"LOCATIONTBL", "Location"},
     }},
    {"Header ",
     {
         {"Copies", ""},
         {"mToLocName", ""},
         {"totamt", ""},
     }},
    {"Detail ",
     {
         {"mFrmLocName", ""},
         {"mAmt", ""},
         {"mPack", ""},
         {"mmrp", ""},
         {"mbhno", ""},
     }},
};

struct TypeList {
  const char* types[2];
  const Section* sections;
  std::size_t count;
  // Empty rows after each section; the purchase invoice has none between
  // its sections and four at the end.
  int after_each = 1;
  const char* extra_after = nullptr;  // one more empty row after this section
  int at_end = 0;
};

template <std::size_t N>
TypeList list(const char* a, const char* b, const Section (&s)[N], int after_each = 1, const char* extra = nullptr,
              int at_end = 0) {
  return TypeList{{a, b}, s, N, after_each, extra, at_end};
}

const std::vector<TypeList>& lists() {
  static const std::vector<TypeList> l = {
      list("SI", nullptr, kSISections, 1, "Detail "),
      list("PI", nullptr, kPISections, 0, nullptr, 4),
      list("PK", nullptr, kPKSections),
      list("OF", "SH", kOFSections),
      list("PR", "SR", kPRSections, 1, "Header "),
      list("RC", nullptr, kRCSections),
      list("VS", nullptr, kVSSections),
      list("RL", nullptr, kRLSections),
      list("CH", nullptr, kCHSections),
      list("LC", nullptr, kLCSections),
  };
  return l;
}

const gui::DialogTemplate& var_template() {
  static const gui::ControlTemplate controls[] = {
      {"TBBROWSER", "VARBROWSER", "", {4, 14, 364, 240}},
      {"TBPUSHBUTTON", "PBOK", "O&K", {152, 254, 54, 13}},
  };
  static const gui::Font font{"MS Shell Dlg", 8, false};
  static const gui::DialogTemplate t{"VarWindow", 372, 270, font, "Variable List", controls};
  return t;
}

}  // namespace

std::vector<VariableRow> variable_rows(std::string_view type_in) {
  const std::string type = util::trim(type_in);
  std::vector<VariableRow> rows;
  for (const TypeList& l : lists()) {
    if (type.empty() || !(type == l.types[0] || (l.types[1] && type == l.types[1]))) continue;
    for (std::size_t s = 0; s < l.count; ++s) {
      const Section& sec = l.sections[s];
      rows.push_back({std::string(30, '-'), std::string(50, '-')});
      rows.push_back({sec.title, ""});
      rows.push_back({std::string(30, '-'), std::string(50, '-')});
      for (const Row& r : sec.rows) rows.push_back({r.name, r.detail});
      for (int e = 0; e < l.after_each; ++e) rows.push_back({});
      if (l.extra_after && std::string_view(sec.title) == l.extra_after) rows.push_back({});
    }
    for (int e = 0; e < l.at_end; ++e) rows.push_back({});
    break;
  }
  return rows;
}

VARWINDOW::VARWINDOW() = default;
VARWINDOW::~VARWINDOW() = default;

Ref<VARWINDOW> VARWINDOW::open(Ref<gui::Window> owner, std::string_view type) {
  auto w = rt::make_ref<VARWINDOW>();
  w->MSR = util::trim(type);
  gui::Window::construct(*w, std::move(owner));
  return w;
}

void VARWINDOW::INIT() {
  ui::build_template(*this, var_template(), [](const gui::ControlTemplate& t) -> Ref<gui::Control> {
    if (t.klass == "TBBROWSER") return rt::make_ref<ui::TBBROWSER>(t.name);
    return {};
  });
  ODCVARBROWSER = Ref<gui::Control>(control(Symbol("VARBROWSER")));
  OCCPBOK = Ref<gui::Control>(control(Symbol("PBOK")));
  if (auto* g = browser()) g->INIT(*this);
  set_caption("Variable List");
}

void VARWINDOW::POSTINIT() {
  ui::TBDATAWINDOW::POSTINIT();
  CREATESTRU();
}

ui::TBBROWSER* VARWINDOW::browser() const { return dynamic_cast<ui::TBBROWSER*>(ODCVARBROWSER.get()); }

void VARWINDOW::CREATESTRU() {
  OVARSERVER = rt::make_ref<ui::BARRAYSERVER>(Array{Usual(Array{Usual("VARNAME"), Usual("C"), Usual(30L), Usual(0L)}),
                                                    Usual(Array{Usual("VARDTL"), Usual("C"), Usual(150L), Usual(0L)})});
  OVARSERVER->USE(Array());
  if (auto* g = browser()) {
    const Array columns{Usual(Array{Usual("Variable Name"), Usual(Symbol("VARNAME")), Usual(30L)}),
                        Usual(Array{Usual("Detail"), Usual(Symbol("VARDTL")), Usual(80L)})};
    g->USEWITHFS(Ref<util::TableServer>(OVARSERVER.get()), {}, {}, {}, Usual(columns));
  }
}

void VARWINDOW::SHOW() {
  Ref<VARWINDOW> keep(this);
  if (!OVARSERVER) CREATESTRU();
  Array rows;
  for (const VariableRow& r : variable_rows(MSR)) rows.add(Usual(Array{Usual(r.name), Usual(r.detail)}));
  OVARSERVER->USE(rows);
  OVARSERVER->GOTOP();
  if (auto* g = browser()) {
    const Array columns{Usual(Array{Usual("Variable Name"), Usual(Symbol("VARNAME")), Usual(30L)}),
                        Usual(Array{Usual("Detail"), Usual(Symbol("VARDTL")), Usual(80L)})};
    g->USEWITHFS(Ref<util::TableServer>(OVARSERVER.get()), {}, {}, {}, Usual(columns));
    g->go_top();
  }
  SHOWINCENTER();
  ui::TBDATAWINDOW::SHOW();
}

void VARWINDOW::on_key_up(const gui::Event& e) {
  Ref<gui::Window> keep(this);
  ui::TBDATAWINDOW::on_key_up(e);
  if (destroyed()) return;
  if (e.key == 27 && !(e.modifiers & (gui::ModShift | gui::ModControl | gui::ModAlt))) DESTROY();
}

bool VARWINDOW::PBOK() {
  DESTROY();
  return true;
}

void VARWINDOW::DESTROY() {
  Ref<VARWINDOW> keep(this);
  if (auto* g = browser()) g->USEWITHFS({});
  ui::TBDATAWINDOW::DESTROY();
  OVARSERVER = {};
}

const rt::ClassInfo& VARWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> VARWINDOW& { return static_cast<VARWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("VARWINDOW", &ui::TBDATAWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<VARWINDOW>()); })
          // (owner, second argument, data server, document type)
          .method("INIT",
                  [self](rt::Object& o, Args a) {
                    Ref<gui::Window> owner = rt::arg(a, 0).is_object()
                                                 ? rt::ref_cast<gui::Window>(rt::arg(a, 0).as_object())
                                                 : Ref<gui::Window>();
                    if (rt::arg(a, 3).is_string()) self(o).MSR = util::trim(rt::arg(a, 3).str());
                    gui::Window::construct(self(o), owner);
                    return Usual(Ref<rt::Object>(&o));
                  })
          .method("SHOW",
                  [self](rt::Object& o, Args) {
                    self(o).SHOW();
                    return Usual(true);
                  })
          .method("PBOK", [self](rt::Object& o, Args) { return Usual(self(o).PBOK()); })
          .ivar(
              "MSR", [self](rt::Object& o) { return Usual(self(o).MSR); },
              [self](rt::Object& o, const Usual& v) { self(o).MSR = v.is_string() ? util::trim(v.str()) : std::string(); });
  return c;
}

void register_variable_list() { rt::register_class(VARWINDOW::klass()); }

}  // namespace quim::report::fmtdoc
