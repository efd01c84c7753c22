#include "data/accounting/tables.h"

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "platform/runtime/error.h"
#include "platform/runtime/symbol.h"

namespace quim::data::accounting {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

// clang-format off
const std::vector<TableDecl> kTables = {
    {"ACCOUNT",
     {
         {"ACISNO", "CHARACTER7", "AcIsNo"},
         {"ACNAME", "CHARACTER40", "Name"},
         {"ACSTATION", "CHARACTER20", "Station"},
         {"ACOPBAL", "NUMERIC15_2", "Opening Balance"},
         {"ACCURBAL", "NUMERIC15_2", "Current Balance"},
         {"ACSCISNO", "NUMERIC3", "Schedule Isno"},
         {"ACREPBAL", "NUMERIC15_2", "Rep. Balance"},
         {"ACCREDITDY", "NUMERIC3", "Credit Days"},
         {"ACPNAME", "CHARACTER80", "Name To Print"},
     },
     {{"AC_NM", "UPPER(ACNAME)"}, {"AC_SR", "ACISNO"}, {"AC_SC", "PADL(ACSCISNO,3,\"0\")+UPPER(ACNAME)"}}},
    {"CLDTL",
     {
         {"ACDATE", "DATEFSYY", "Date"},
         {"ACISNO", "CHARACTER7", "AcIsNo"},
         {"ACBAL", "NUMERIC15_2", "Balance"},
     },
     {{"CL_DT", "DTOS(ACDATE)+ACISNO"}, {"CL_AC", "ACISNO+DTOS(ACDATE)", false}}},
    {"SCHEDULE",
     {
         {"SCISNO", "NUMERIC3", "IsNo"},
         {"SCNAME", "CHARACTER40", "Name"},
         {"SCCODE", "CHARACTER1", "Code"},
         {"SCGLFLAG", "LOGICALFS", "Gl Flag"},
         {"SCSDFLAG", "LOGICALFS", "SD Flag"},
         {"SCMISNO", "NUMERIC3", "MIsNo"},
         {"SCCURBAL", "NUMERIC15_2", "Current Balance"},
         {"SCREPBAL", "NUMERIC15_2", "Rep. Balance"},
         {"SCBSFLAG", "CHARACTER1", "BS Flag"},
         {"SCBSISNO", "NUMERIC3", "BS IsNo"},
         {"SMBSFLAG", "CHARACTER1", "BS Flag"},
     },
     {{"SC_NM", "UPPER(SCNAME)"}, {"SC_SR", "SCISNO"}, {"SC_SC", "SCMISNO"}, {"SC_BS", "SCBSFLAG"}}},
    {"VNTYPE",
     {
         {"VTSERIES", "CHARACTER3", "Series"},
         {"VTNAME", "CHARACTER20", "Name"},
         {"VTSTDPART", "CHARACTER80", "Std Part"},
         {"VTSTDEPART", "CHARACTER80", "Std EPart"},
         {"VTACISNO", "CHARACTER7", "AcIsNo"},
         {"VTACDRCRFL", "LOGICALFS", "Dr. Cr. Flag"},
         {"VTACEDITFL", "LOGICALFS", "Edit Flag"},
         {"VTPARTCONT", "LOGICALFS", "Part Cont"},
         {"VTBKCODE", "CHARACTER2", "BK Code"},
         {"VTPRNPART", "LOGICALFS", "Prn Part"},
         {"VTPRNEPART", "LOGICALFS", "PrnE Part"},
         {"VTCREDITDY", "NUMERIC3", "Credit Days"},
         {"VTBLOCK", "CHARACTER255", "Block"},
         {"VTPRNBLOCK", "CHARACTER255", "Prn Block"},
         {"VTRVPROMPT", "CHARACTER10", "Rv Prompt"},
         {"VTRVTYPE", "CHARACTER1", "Rv Type"},
         {"VTRVDEC", "NUMERIC1", "Rv Dec"},
         {"VTTALLYID", "CHARACTER4", "Tally Id"},
         {"VTWBLOCK", "CHARACTER255", "WBlock"},
         {"VTWPRNBLOC", "CHARACTER255", "WPrnBlock"},
     },
     {{"VT_NM", "UPPER(VTNAME)"}, {"VT_SR", "VTSERIES"}}},
    {"STDPART",
     {
         {"SPVTSERIES", "CHARACTER3", "Series"},
         {"SPACISNO", "CHARACTER7", "AcIsNo"},
         {"SPPART", "CHARACTER80", "Part"},
     },
     {{"SP_VAP", "SPPART"}, {"SP_SR", "SPVTSERIES+SPACISNO"}}},
    {"GRLEDGER",
     {
         {"GLVTSERIES", "CHARACTER3", "Series"},
         {"GLVHNO", "CHARACTER6", "Voucher No"},
         {"GLISNO", "CHARACTER2", "IsNo"},
         {"GLDATE", "DATEFS", "Date"},
         {"GLACISNO", "CHARACTER7", "AcIsNo"},
         {"GLAMOUNT", "NUMERIC13_2", "Amount"},
         {"GLREFVNO", "CHARACTER12", "Ref. Voucher No."},
         {"GLLINK", "NUMERIC13_2", "Link"},
         {"GLLINKED", "NUMERIC13_2", "Linked"},
         {"GLDUEDATE", "DATEFS", "Date"},
         {"GLEXPORTED", "CHARACTER1", "Exported"},
         {"GLPRTOLD", "CHARACTER1", "Part Old"},
     },
     {{"GL_SR", "GLVTSERIES+GLVHNO+GLISNO"}, {"GL_AC", "GLACISNO+DTOS(GLDATE)"}, {"GL_DT", "GLVTSERIES+DTOS(GLDATE)+GLVHNO"}, {"GL_DV", "DTOS(GLDATE)+GLVTSERIES+GLVHNO"}}},
    {"GLPART",
     {
         {"GPVTSERIES", "CHARACTER3", "Series"},
         {"GPVHNO", "CHARACTER6", "Voucher No"},
         {"GPISNO", "CHARACTER2", "Isno"},
         {"GPSEQNO", "CHARACTER3", "Sequence No"},
         {"GPPART", "CHARACTER40", "Part"},
     },
     {{"GP_SR", "GPVTSERIES+GPVHNO+GPISNO+GPSEQNO"}}},
    {"VHEADER",
     {
         {"VHDATE", "DATEFS", "Date"},
         {"VHVTSERIES", "CHARACTER3", "Series"},
         {"VHNO", "CHARACTER6", "Voucher No"},
         {"VHACISNO", "CHARACTER7", "AcIsNo"},
         {"VHAMOUNT", "NUMERIC13_2", "Amount"},
         {"VHREFVNO", "CHARACTER10", "Ref. Voucher No"},
         {"VHREFDATE", "DATEFS", "Ref. Date"},
         {"VHPRTOLD", "CHARACTER1", "Prt Old"},
     },
     {{"VH_SR", "VHVTSERIES+VHNO"}, {"VH_DT", "DTOS(VHDATE)+VHVTSERIES+VHNO"}}},
    {"LINK",
     {
         {"LINKGLSR", "CHARACTER3", "Series"},
         {"LINKGLVN", "CHARACTER6", "Voucher No"},
         {"LINKGLIS", "CHARACTER2", "IsNO"},
         {"LINKEDGLSR", "CHARACTER3", "LSeries"},
         {"LINKEDGLVN", "CHARACTER6", "LVoucher No"},
         {"LINKEDGLIS", "CHARACTER2", "LIsNo"},
         {"LINKAMOUNT", "NUMERIC13_2", "Amount"},
         {"LINKREMARK", "CHARACTER40", "Remark"},
     },
     {{"LINK_SR", "LINKGLSR+LINKGLVN+LINKGLIS"}, {"LINKD_SR", "LINKEDGLSR+LINKEDGLVN+LINKEDGLIS"}}},
    {"GLLINK",
     {
         {"GLVHSR", "CHARACTER3", "Series"},
         {"GLVHNO", "CHARACTER6", "Voucher No"},
         {"GLISNO", "CHARACTER2", "IsNO"},
         {"GLLINKDATA", "CHARACTER255", "Linkdata"},
     },
     {{"GL_LKNO", "GLVHSR+GLVHNO+GLISNO"}}},
    {"BLEDGER",
     {
         {"GLVTSERIES", "CHARACTER3", "Series"},
         {"GLVHNO", "CHARACTER6", "Voucher No"},
         {"GLISNO", "CHARACTER2", "IsNo"},
         {"GLDATE", "DATEFS", "Date"},
         {"GLACISNO", "CHARACTER7", "Acisno"},
         {"GLPART", "CHARACTER80", "Part"},
         {"GLAMOUNT", "NUMERIC13_2", "Amount"},
         {"GLREFVNO", "CHARACTER12", "Ref. Voucher No"},
         {"GLLINK", "NUMERIC13_2", "Link"},
         {"GLLINKED", "NUMERIC13_2", "Linked"},
         {"GLDUEDATE", "DATEFS", "Due Date"},
         {"GLEXPORTED", "CHARACTER1", "Exported"},
         {"GLBDATE", "DATEFS", "BDate"},
     },
     {{"BGL_SR", "GLVTSERIES+GLVHNO+GLISNO"}, {"BGL_AC", "GLACISNO+DTOS(GLDATE)"}, {"BGL_DT", "GLVTSERIES+DTOS(GLDATE)+GLVHNO"}, {"BGL_DV", "DTOS(GLDATE)+GLVTSERIES+GLVHNO"}, {"BGL_ACB", "GLACISNO+DTOS(GLBDATE)"}}},
    {"BKTYPE",
     {
         {"BKISNO", "CHARACTER2", "BkIsNo"},
         {"BKNAME", "CHARACTER30", "Name"},
         {"BKTYPE", "CHARACTER1", "Type"},
         {"BKACISNO", "CHARACTER7", "Account Isno"},
         {"BKVTSERIES", "CHARACTER255", "Voucher Series"},
         {"BKDRAMT", "CHARACTER12", "Debit Amount"},
         {"BKCRAMT", "CHARACTER12", "Credit Amount"},
         {"BKPAGESKIP", "LOGICALFS", "Page Skip"},
         {"BKBLOCK", "CHARACTER255", "Block"},
         {"BKPRNDATE", "LOGICALFS", "Prn Date"},
         {"BKPRNVNO", "LOGICALFS", "Prn Voucher No."},
         {"BKPRNREFNO", "LOGICALFS", "Prn Ref. No."},
         {"BKPRNREFDT", "LOGICALFS", "Prn Ref. Date"},
         {"BKPRNDREF", "LOGICALFS", "Prnd Ref"},
         {"BKPRNACNM", "LOGICALFS", "Prn Account Name"},
         {"BKPRNACST", "LOGICALFS", "Prn Account St"},
         {"BKPRNSTLEN", "NUMERIC2", "Prn St Length"},
         {"BKPRNACLEN", "NUMERIC2", "Prn Account Length"},
         {"BKPRNPART", "LOGICALFS", "Prn Part"},
         {"BKPRNNET", "LOGICALFS", "Prn Net"},
         {"BKPRNNETFL", "LOGICALFS", "Prn Net Flag"},
         {"BKPRNNETCW", "NUMERIC2", "Prn Net CW"},
         {"BKDTCD", "CHARACTER6", "Dt Cd"},
         {"BKVNOCD", "CHARACTER6", "VNo Cd"},
         {"BKREFCD", "CHARACTER10", "Ref Cd"},
         {"BKDREFCD", "CHARACTER10", "Dref Cd"},
         {"BKREFDTCD", "CHARACTER6", "Ref DtCd"},
         {"BKACCD", "CHARACTER30", "Ac Cd"},
         {"BKSTCD", "CHARACTER20", "St Cd"},
         {"BKPARTCD", "CHARACTER40", "Part Cd"},
         {"BKPARTFL", "LOGICALFS", "Part Flag"},
         {"BKNETCD", "CHARACTER20", "Net Cd"},
         {"BKPREBLOCK", "CHARACTER255", "Pre Block"},
         {"BKENDBLOCK", "CHARACTER255", "End Block"},
         {"BKRECBLOCK", "CHARACTER255", "Rec Block"},
         {"BKWBLOCK", "CHARACTER255", "W Block"},
         {"BKWPREBLOC", "CHARACTER255", "WPre Block"},
         {"BKWENDBLOC", "CHARACTER255", "WEnd Block"},
         {"BKWRECBLOC", "CHARACTER255", "WRec Block"},
         {"BKPRNCODE", "LOGICALFS", "Prn Code"},
     },
     {{"BK_NM", "UPPER(BKNAME)"}, {"BK_SR", "BKISNO"}}},
    {"BKDETAIL",
     {
         {"BDBKISNO", "CHARACTER2", "IsNo"},
         {"BDISNO", "CHARACTER2", "BDisno"},
         {"BDTYPE", "CHARACTER1", "Type"},
         {"BDACISNO", "CHARACTER7", "Account Isno"},
         {"BDSCISNO", "NUMERIC3", "Schedule Isno"},
         {"BDDRFLAG", "CHARACTER1", "DR Flag"},
         {"BDCRFLAG", "CHARACTER1", "CR Flag"},
         {"BDCOLDESC", "CHARACTER20", "Column Description"},
         {"BDCOLWIDTH", "NUMERIC2", "Column Width "},
         {"BDCOND", "CHARACTER255", "Condition"},
         {"BDWCOND", "CHARACTER255", "WCondition"},
     },
     {{"BD_SR", "BDBKISNO+BDISNO"}}},
    {"PDCHDR",
     {
         {"PDCSR", "CHARACTER3", "Sr"},
         {"PDCSEQNO", "NUMERIC6", "Entry No"},
         {"PDCDATE", "DATEFS", "Entry Date"},
         {"PDCACISNO", "CHARACTER7", "Account Code"},
         {"PDCAMTRECD", "NUMERIC10_2", "Amt. Recd."},
         {"PDCREBATE", "NUMERIC8_2", "Rebate"},
         {"PDCINTR", "NUMERIC8_2", "Interest"},
         {"PDCCHQNO", "CHARACTER10", "Cheque No."},
         {"PDCCHQDT", "DATEFS", "Cheque Date"},
         {"PDCBANK", "CHARACTER40", "Bank Name"},
         {"PDCPRESENT", "LOGICALFS", "Presented"},
         {"PDCTYPE", "CHARACTER1", "Category"},
         {"PDCGLVTSR", "CHARACTER3", "GLVTSERIES"},
         {"PDCGLVHNO", "CHARACTER6", "GLVHNO"},
         {"PDCGLISNO", "CHARACTER2", "GLISNO"},
     },
     {{"PDC_NO", "PDCSR+PadL(PDCSEQNO,6,'0')"}, {"PDC_DT", "DToS(PDCDATE)"}, {"PDC_CHDT", "DToS(PDCCHQDT)"}, {"PDC_SR", "PDCGLVTSR+PDCGLVHNO+PDCGLISNO"}, {"PDC_AC", "PDCACISNO"}}},
    {"PDCDTL",
     {
         {"PD2SR", "CHARACTER3", "Sr"},
         {"PD2SEQNO", "NUMERIC6", "Entry No."},
         {"PD2BILLSR", "CHARACTER3", "Bill Series"},
         {"PD2BILLNO", "NUMERIC6", "Bill No."},
         {"PD2BILLAMT", "NUMERIC10_2", "Bill Amount"},
         {"PD2DUEAMT", "NUMERIC10_2", "Due Amount"},
         {"PD2AMTRECD", "NUMERIC10_2", "Recd. Amount"},
         {"PD2REBATE", "NUMERIC8_2", "Rebate"},
         {"PD2INTR", "NUMERIC8_2", "Interest"},
         {"PD2GLVHNO", "CHARACTER6", "Voucher No."},
         {"PD2GLISNO", "CHARACTER2", "Seq. No."},
         {"PD2SHSSR", "CHARACTER1", "Series"},
         {"PD2BILLDT", "DATEFS", "BillDate"},
         {"PD2ISNO", "CHARACTER2", "PDCISNO"},
     },
     {{"PD2_NO", "PD2SR+PadL(PD2SEQNO,6,'0')+PD2ISNO"}, {"PD2_SR", "PD2BILLSR+PD2GLVHNO+PD2GLISNO"}}},
    {"IHEADER",
     {
         {"IHNO", "NUMERIC5", "No"},
         {"IHDATE", "DATEFS", "Date"},
         {"IHBASIS", "CHARACTER1", "Basis"},
         {"IHSCISNO", "NUMERIC3", "ScIsNo"},
         {"IHACISNO", "CHARACTER7", "AcIsNo"},
         {"IHDATEFROM", "DATEFS", "Date From"},
         {"IHDATEUPTO", "DATEFS", "Date Upto"},
         {"IHRATE", "NUMERIC7_2", "Rate"},
         {"IHPRODUCT", "NUMERIC14", "Product"},
         {"IHINTEREST", "NUMERIC14_2", "Interest"},
         {"IHETYPE", "CHARACTER1", "EType"},
     },
     {{"IH_SR", "IHNO"}}},
    {"IDETAIL",
     {
         {"IDIHNO", "NUMERIC5", "No"},
         {"IDGLSERIES", "CHARACTER3", "Series"},
         {"IDGLVHNO", "CHARACTER6", "Voucher No"},
         {"IDGLISNO", "CHARACTER2", "IsNo"},
         {"IDGLDATE", "DATEFS", "Date"},
         {"IDGLAMOUNT", "NUMERIC15_2", "Amount"},
         {"IDDATE", "DATEFS", "Date"},
         {"IDPART", "CHARACTER80", "Part"},
         {"IDAMOUNT", "NUMERIC15_2", "Amount"},
         {"IDBALANCE", "NUMERIC15_2", "Balance Amount"},
         {"IDDAYS", "NUMERIC7", "Days"},
         {"IDRATE", "NUMERIC7_2", "Rate"},
         {"IDREFVNO", "CHARACTER10", "Ref. Voucher No"},
     },
     {{"ID_DT", "PADL(IDIHNO,5,\"0\")+DTOS(IDGLDATE)"}, {"ID_SR", "PADL(IDIHNO,5,\"0\")+DTOS(IDDATE)"}}},
    {"INTCRDR",
     {
         {"ENTRYNO", "NUMERIC6", "Entry No"},
         {"RCPTNO", "CHARACTER9", "Receipt No"},
         {"RCPTDT", "DATEFSYY", "Receipt Date"},
         {"ACISNO", "CHARACTER7", "Customer Code"},
         {"INVNO", "CHARACTER9", "Invoice No"},
         {"INVDT", "DATEFSYY", "Invoice Date"},
         {"DUEDT", "DATEFSYY", "Due Date"},
         {"NETAMT", "NUMERIC13_2", "Invoice Amount"},
         {"RECDAMT", "NUMERIC13_2", "Received Amount"},
         {"CHQNO", "CHARACTER20", "Cash/Chq. No"},
         {"CHQDT", "DATEFSYY", "Chq. Date"},
         {"LTPDAYS", "NUMERIC4", "Late Payment Days"},
         {"INTRATE", "NUMERIC5_2", "Interest Rate"},
         {"INTAMT", "NUMERIC13_2", "Interest Amount"},
         {"CREATE", "LOGICALFS", "Cr/Dr. Create"},
         {"CRDRNO", "CHARACTER9", "Cr/Dr. No."},
         {"DUEAMT", "NUMERIC13_2", "Due Amount"},
     },
     {{"ENTRYNO", "ENTRYNO"}, {"RCPTNO", "RCPTNO+INVNO+DToS(INVDT)"}, {"INVNO", "ACISNO+INVNO+DToS(INVDT)"}, {"INVRCPT", "INVNO+DToS(RCPTDT)"}}},
    {"CHQISSUE",
     {
         {"CHQSEQNO", "NUMERIC6", "Seq No."},
         {"CHQRECDDT", "DATEFSYY", "Cheque Date"},
         {"CHQNO", "CHARACTER10", "Cheque No."},
         {"CHQDATE", "DATEFSYY", "Cheque Date"},
         {"CHQBACISNO", "CHARACTER7", "Bank Acisno"},
         {"CHQPACISNO", "CHARACTER7", "Acisno"},
         {"CHQAMOUNT", "NUMERIC15_2", "Amount"},
         {"CHQFORPDC", "LOGICALFS", "Cheque For Pdc"},
         {"CHQREMARK", "CHARACTER80", "Remarks"},
         {"CHQVHSR", "CHARACTER3", "VhSr"},
         {"CHQVHNO", "CHARACTER6", "VhNo"},
         {"CHQPAYEE", "CHARACTER80", "Payee Name"},
     },
     {{"CH_SQ", "CHQSEQNO"}, {"CH_NO", "CHQNO"}}},
    {"STATION",
     {
         {"SNNAME", "CHARACTER15", "Name"},
         {"SNSTDCODE", "CHARACTER7", "STD Code"},
         {"SNARNAME", "CHARACTER15", "Area"},
         {"SNRGNAME", "CHARACTER15", "Region"},
         {"SNOCTRT", "NUMERIC5_2", "Octroi Rate"},
         {"SNOCTTYPE", "CHARACTER1", "Octroi Type"},
         {"SNSTATE", "CHARACTER20", "Station"},
     },
     {{"Sn_nm", "UPPER(SNNAME)"}}},
    {"AREA",
     {
         {"ARNAME", "CHARACTER15", "Name"},
     },
     {{"AR_nm", "UPPER(ARNAME)"}}},
    {"REGION",
     {
         {"RGNAME", "CHARACTER15", "Name"},
     },
     {{"Rg_nm", "UPPER(RGNAME)"}}},
    {"LOCALITY",
     {
         {"LOCNAME", "CHARACTER20", "Name"},
         {"LOCREMARK", "CHARACTER255", "Remark"},
     },
     {{"LOC_NM", "UPPER(LOCNAME)"}}},
    {"ACADDRES",
     {
         {"ACISNO", "CHARACTER7", "Acisno"},
         {"ACPERSON", "CHARACTER40", "Person Name"},
         {"ACADDRESS1", "CHARACTER30", "Address1"},
         {"ACADDRESS2", "CHARACTER30", "Address2"},
         {"ACADDRESS3", "CHARACTER30", "Address3"},
         {"ACSTATION", "CHARACTER15", "Station"},
         {"ACPINCODE", "CHARACTER7", "Pincode"},
         {"ACLOCNAME", "CHARACTER20", "Location"},
         {"ACPHONE1", "CHARACTER20", "Phone1"},
         {"ACPHONE2", "CHARACTER20", "Phone2"},
         {"ACMOBILE", "CHARACTER20", "Mobile"},
         {"ACFAX", "CHARACTER20", "Fax"},
         {"ACPAGER", "CHARACTER20", "Pager"},
         {"ACEMAIL", "CHARACTER30", "Email"},
         {"ACWEB", "CHARACTER30", "Website"},
         {"ACREMARK", "CHARACTER40", "Remarks"},
         {"ACTIN", "CHARACTER20", "Tin No."},
         {"ACTINDT", "DATEFS", "Tin Date"},
         {"ACCSTNO", "CHARACTER20", "CST No."},
         {"ACPAN", "CHARACTER10", "PAN No."},
         {"ACCRLIMIT", "NUMERIC12_2", "CrLimit."},
         {"ACDESC", "CHARACTER80", "Description"},
     },
     {{"ACADD_SR", "ACISNO"}, {"ACADD_NM", "UPPER(ACPERSON)"}}},
    {"TDSDTL",
     {
         {"TDSSEQNO", "NUMERIC6", "Entry No"},
         {"TDSDATE", "DATEFSYY", "Date"},
         {"ACISNO", "CHARACTER7", "Account Code"},
         {"TAXACISNO", "CHARACTER7", "Tax Code"},
         {"TDSAMT", "NUMERIC12_2", "Tds Amount"},
         {"TDSSCCODE", "CHARACTER7", "Surcharge Code"},
         {"TDSSCAMT", "NUMERIC12_2", "Surcharge Amount"},
         {"TDSEDUCODE", "CHARACTER7", "Education Code"},
         {"TDSEDUCESS", "NUMERIC12_2", "Education Cess"},
         {"WDACISNO", "CHARACTER7", "Payment Account"},
         {"WDAMOUNT", "NUMERIC12_2", "Payment Amount"},
         {"CHEQUENO", "CHARACTER20", "Cheque No"},
         {"BSRCODE", "CHARACTER20", "Bank BSR code"},
         {"DEPOSITDT", "DATEFSYY", "Deposit Date"},
         {"TRNCHLNNO", "CHARACTER20", "Challan No"},
         {"REMARK", "CHARACTER80", "Remarks"},
         {"TDSVHVTSR", "CHARACTER3", "Sr"},
         {"TDSVHNO", "CHARACTER6", "Voucher No"},
         {"TFRMSEQNO", "NUMERIC6", "Trn Entry No"},
     },
     {{"TDS_NO", "PadL(TDSSEQNO,6,'0')"}, {"TDS_AC", "ACISNO+DToS(TDSDATE)"}, {"TDS_FR", "PadL(TFRMSEQNO,6,'0')"}, {"TDS_SR", "TDSVHVTSR+TDSVHNO"}}},
    {"TFRMHDR",
     {
         {"TFRMSEQNO", "NUMERIC6", "Entry No"},
         {"TFRMACISNO", "CHARACTER7", "Acisno"},
         {"FRTACKOW", "CHARACTER20", "First Ack."},
         {"SECACKOW", "CHARACTER20", "Second Ack."},
         {"TRDACKOW", "CHARACTER20", "Third Ack."},
         {"FTHACKOW", "CHARACTER20", "Fourth Ack."},
         {"NATURE", "CHARACTER20", "Nature"},
         {"TFRISDATE", "DATEFSYY", "Issue Date"},
         {"TFRPLACE", "CHARACTER30", "Place"},
         {"TFRNAME", "CHARACTER50", "Name"},
         {"TFRDESIG", "CHARACTER30", "Designation"},
     },
     {{"TFR_NO", "PadL(TFRMSEQNO,6,'0')"}, {"TFR_AC", "TFRMACISNO"}}},
    {"VATPAY",
     {
         {"VPSEQNO", "NUMERIC6", "Entry No"},
         {"VPFRDATE", "DATEFS", "Tax Period From Date"},
         {"VPTODATE", "DATEFS", "Tax Period To Date"},
         {"VPDUEDATE", "DATEFS", "Due Date"},
         {"VPTAXDUE", "NUMERIC12_2", "Tax Due"},
         {"VPDPAMT", "NUMERIC12_2", "Deposit Amount"},
         {"VPDPDATE", "DATEFS", "Deposit Date"},
         {"VPDELAY", "NUMERIC4", "Delay"},
         {"VPINTPAY", "NUMERIC12_2", "Interest Payable"},
         {"VPINTDATE", "DATEFS", "Date of deposit of Interest"},
         {"VPREMARK", "CHARACTER255", "Remark"},
         {"VPCHLNNO", "CHARACTER10", "Challan No"},
         {"VPBACISNO", "CHARACTER7", "Bank ISNO"},
         {"VPBRANCH", "CHARACTER30", "Bank Branch"},
         {"VPTNAME", "CHARACTER30", "Treasury Name"},
         {"VPLTFEE", "NUMERIC12_2", "Late Fee"},
         {"VPVHVTSR", "CHARACTER3", "Sr"},
         {"VPVHNO", "CHARACTER6", "VhNo"},
     },
     {{"VP_SR", "VPSEQNO"}, {"VP_DT", "DTOS(VPFRDATE)+DTOS(VPTODATE)"}}},
    {"ITCDTL",
     {
         {"ITCBILLSR", "CHARACTER3", "Sr"},
         {"ITCBILLNO", "NUMERIC6", "Bill No"},
         {"ITCBILLDT", "DATEFS", "Bill Date"},
         {"ITCACISNO", "CHARACTER7", "Acisno"},
         {"ITCNETAMT", "NUMERIC12_2", "Net Amount"},
         {"ITCTAXABLE", "NUMERIC12_2", "Taxable Amount"},
         {"ITCVATAMT", "NUMERIC12_2", "Tax Amount"},
         {"ITCAMT", "NUMERIC12_2", "Itc Amount"},
         {"ITCTAXPAY", "NUMERIC12_2", "Tax Payable"},
         {"ITCFORMNO", "CHARACTER20", "Form No"},
     },
     {{"ITC_SR", "ITCBILLSR+PadL(ITCBILLNO,6,'0')"}, {"ITC_DT", "DToS(ITCBILLDT)+ITCACISNO"}}},
    {"FBTMAST",
     {
         {"FBTCODE", "NUMERIC3", nullptr},
         {"FBTDESC", "CHARACTER40", nullptr},
         {"FBTATE", "NUMERIC7_2", nullptr, "FBTRATE"},
     },
     {{"FBT_CD", "PadL(FBTCODE,3,'0')"}}},
    {"FBTAC",
     {
         {"FBTCODE", "NUMERIC3", nullptr},
         {"FBTACISNO", "CHARACTER7", nullptr},
     },
     {{"FBT_CD", "PadL(FBTCODE,3,'0')+FBTACISNO"}}},
    {"DEPHDR",
     {
         {"DPHSR", "CHARACTER2", "Sr."},
         {"DPHNO", "NUMERIC6", "No."},
         {"DPHDATE", "DATEFSYY", " Date"},
         {"DPHFRDATE", "DATEFSYY", "From Date"},
         {"DPHTODATE", "DATEFSYY", "To Date"},
     },
     {{"DPH_NO", "DPHSR+PadL(DPHNO,6,'0')"}, {"DPH_DT", "DPHSR+DTOS(DPHFRDATE)+DTOS(DPHTODATE)"}}},
    {"DEPDTL",
     {
         {"DPDSR", "CHARACTER2", "Seq No."},
         {"DPDNO", "NUMERIC6", "Dp no"},
         {"DPDACISNO", "CHARACTER7", "Acisno"},
         {"DEPACISNO", "CHARACTER7", "EAcisno"},
         {"DPDOPBAL", "NUMERIC15_2", "OpBal"},
         {"DPDDR", "NUMERIC13_2", "Dr"},
         {"DPDCR", "NUMERIC13_2", "Cr"},
         {"DPDBALAMT", "NUMERIC15_2", "Bal Amt"},
         {"DPDDPOPBAL", "NUMERIC15_2", "dOpBal"},
         {"DPDDPPROV", "NUMERIC13_2", "DApprov"},
         {"DPDDEDADJ", "NUMERIC13_2", "Adj."},
         {"DPDTDPAMT", "NUMERIC15_2", "DpAmt"},
         {"DPDCURBAL", "NUMERIC15_2", "CCur Bal"},
         {"DPDLCURBAL", "NUMERIC15_2", "DCurBal"},
         {"DPDDPRATE", "NUMERIC6_2", "Rate"},
         {"DPDVHSR", "CHARACTER3", "Sr"},
         {"DPDVHNO", "CHARACTER6", "Vh no"},
     },
     {{"DPD_NO", "DPDSR+PadL(DPDNO,6,'0')"}}},
    {"DLYEXHDR",
     {
         {"DLYENTRYNO", "NUMERIC6", "Entry No"},
         {"DLYENTRYDT", "DATEFSYY", "Entry Date"},
         {"DLYACISNO", "CHARACTER7", "Acisno"},
         {"DLYTOTAMT", "NUMERIC12_2", "Total Amount"},
         {"DLYREMARK", "CHARACTER255", "Remark"},
         {"DLYCRDR", "CHARACTER1", "CRDR Flag"},
     },
     {{"DLY_NO", "PadL(DLYENTRYNO,6,'0')"}, {"DLY_DT", "DTOS(DLYENTRYDT)+DLYACISNO"}}},
    {"DLYEXDTL",
     {
         {"EXENTRYNO", "NUMERIC6", "Entry No"},
         {"EXACISNO", "CHARACTER7", "Acisno"},
         {"EXAMOUNT", "NUMERIC12_2", "Expenses Amount"},
         {"EXREMARK", "CHARACTER80", "Remark"},
     },
     {{"DEX_NO", "PadL(EXENTRYNO,6,'0')"}}},
    {"CASHREG",
     {
         {"ENTRYNO", "NUMERIC4", "Entry No"},
         {"USERCD", "CHARACTER5", "User Code"},
         {"UDATE", "DATEFSYY", "Date"},
         {"UTIME", "CHARACTER15", "Time "},
         {"ACISNO", "CHARACTER40", "Account Name"},
         {"NARRATION", "CHARACTER255", "Narration"},
         {"AMTRCD", "NUMERIC14_2", "Amount Received"},
         {"AMTPAID", "NUMERIC14_2", "Amount Paid"},
         {"OPBAL", "NUMERIC14_2", "Opening Balance"},
         {"CLBAL", "NUMERIC14_2", "Closing Balance"},
         {"SESSION", "NUMERIC4", "Session ID"},
     },
     {{"CA_CD", "DTOS(UDATE)+USERCD+PADL(SESSION,4)+PadL(ENTRYNO,4)"}, {"CA_SE", "DTOS(UDATE)+PADL(SESSION,4,'0')"}}},
    {"POSTDUE",
     {
         {"PPSR", "CHARACTER1", "Series"},
         {"PPDATE", "DATEFS", "Date"},
     },
     {{"Pp_sr", "PPSR+dtos(PPDATE)"}},
     true},
    {"DXIHDR",
     {
         {"SPFLAG", "CHARACTER1", "Sale/Purchase Flag"},
         {"SEQNO", "NUMERIC6", "No"},
         {"FRDT", "DATEFS", "From Date"},
         {"TODT", "DATEFS", "To Date"},
         {"SLNO", "CHARACTER10", "SLNo"},
         {"BOOKNO", "CHARACTER10", "Book No"},
         {"SRNO", "NUMERIC5", "Serial No"},
         {"STOCKIST", "CHARACTER7", "Stockist"},
         {"SIGNPER", "CHARACTER40", "Sign Person"},
         {"FILEDT", "DATEFS", "File Date"},
         {"TRNTYPE", "CHARACTER2", "Transaction Type"},
         {"TINNO", "CHARACTER20", "Tin No"},
         {"TXCDSTR", "CHARACTER255", "Tax String"},
     },
     {{"DXH_SR", "SPFLAG+PadL(SEQNO,6,'0')"}, {"DXH_FR", "SPFLAG+DTOS(FRDT)+DTOS(TODT)+STOCKIST", true, false}}},
    {"DXIDTL",
     {
         {"SPFLAG", "CHARACTER1", "Sale/PurchaseFlag"},
         {"SEQNO", "NUMERIC6", "No"},
         {"BILLDT", "DATEFS", "Bii Date"},
         {"BILLSR", "CHARACTER3", "Bill Sr"},
         {"BILLNO", "CHARACTER6", "Bill No"},
         {"SALEAMT", "NUMERIC13_2", "Sale Amount"},
         {"TAXABLE", "NUMERIC13_2", "Taxable Amount"},
         {"TAXAMT", "NUMERIC13_2", "Tax Amount"},
         {"NETAMT", "NUMERIC13_2", "Net Amount"},
         {"TRNTYPE", "CHARACTER2", "Transaction Type"},
     },
     {{"DXD_NO", "SPFLAG+PadL(SEQNO ,6,'0')"}}},
    {"GLHDR",
     {
         {"GLVTSERIES", "CHARACTER3", "Series"},
         {"GLVHNO", "CHARACTER6", "Voucher No"},
         {"GLACISNO", "CHARACTER7", "Acisno"},
         {"GLAMOUNT", "NUMERIC13_2", "Amount"},
         {"GLCASHCR", "CHARACTER1", "Cash Cr"},
         {"GLDATE", "DATEFS", "Date"},
         {"GLREFNO", "CHARACTER20", "Ref. No"},
         {"GLREFDT", "DATEFS", "Ref. Date"},
         {"GLTINNO", "CHARACTER20", "Tin No."},
         {"GLPART", "CHARACTER255", "Part"},
     },
     {{"GLHDV", "DToS(GLDATE)+GLVTSERIES+GLVHNO"}, {"GLHAD", "GLACISNO+DToS(GLDATE)+GLVTSERIES+GLVHNO"}, {"GLHVD", "GLVTSERIES+DToS(GLDATE)"}, {"GLHNO", "GLVTSERIES+GLVHNO"}}},
    {"GLDTL",
     {
         {"GLVTSERIES", "CHARACTER3", "Series"},
         {"GLVHNO", "CHARACTER6", "Voucher No"},
         {"GLACISNO", "CHARACTER10", "Acisno"},
         {"GLAMOUNT", "NUMERIC13_2", "Amount"},
     },
     {{"GLDNO", "GLVTSERIES+GLVHNO"}, {"GLDAC", "GLACISNO"}}},
    {"VATHDR",
     {
         {"GLTRNTYPE", "CHARACTER2", "Transaction Type"},
         {"GLVTSERIES", "CHARACTER3", "Series"},
         {"GLVHNO", "CHARACTER6", "Voucher No"},
         {"GLACISNO", "CHARACTER7", "Acisno"},
         {"GLACNAME", "CHARACTER40", "Account Name"},
         {"GLSTATION", "CHARACTER20", "Station"},
         {"GLAMOUNT", "NUMERIC13_2", "Amount"},
         {"GLCASHCR", "CHARACTER1", "Cash Or Credit"},
         {"GLDATE", "DATEFS", "Date"},
         {"GLREFNO", "CHARACTER20", "Ref. No"},
         {"GLREFDT", "DATEFS", "Date"},
         {"GLINVNO", "CHARACTER20", "Invoice No"},
         {"GLINVDT", "DATEFS", "Invoice Date"},
         {"GLTINNO", "CHARACTER20", "Tin No"},
         {"GLPERMITNO", "CHARACTER20", "Prmit No"},
         {"GLPART", "CHARACTER255", "Part"},
     },
     {{"VATHDV", "DToS(GLDATE)+GLVTSERIES+GLVHNO"}, {"VATHAD", "GLACISNO+DToS(GLDATE)+GLVTSERIES+GLVHNO"}, {"VATHVD", "GLVTSERIES+DToS(GLDATE)"}, {"VATHNO", "GLVTSERIES+GLVHNO"}, {"VATHTD", "GLTRNTYPE+DToS(GLDATE)"}}},
    {"VATDTL",
     {
         {"GLVTSERIES", "CHARACTER3", "Series"},
         {"GLVHNO", "CHARACTER6", "Voucher No"},
         {"GLTXSEQNO", "CHARACTER7", "Tax Seq No"},
         {"GLPOSTAMT", "NUMERIC13_2", "Posting Amount"},
         {"GLTAXAMT", "NUMERIC13_2", "Tax Amount"},
         {"GLTAXABLE", "NUMERIC13_2", "Taxable Amount"},
         {"GLTAXRATE", "NUMERIC8_4", "Tax Rate"},
     },
     {{"VATDNO", "GLVTSERIES+GLVHNO"}, {"VATDTX", "GLTXSEQNO"}}},
};
// clang-format on

rt::Ref<FIELDSPEC> spec_named(const char* name) {
  static const bool registered = (register_field_specs(), true);
  (void)registered;
  rt::Ref<FIELDSPEC> spec = rt::ref_cast<FIELDSPEC>(rt::create_object(Symbol(name)));
  if (!spec) throw std::logic_error(std::string("no field spec class ") + name);
  return spec;
}

}  // namespace

const std::vector<TableDecl>& table_decls() { return kTables; }

const TableDecl& table_decl(std::string_view name) {
  for (const TableDecl& d : kTables)
    if (name == d.name) return d;
  throw std::out_of_range("no accounting table " + std::string(name));
}

Array field_desc(const TableDecl& d) {
  Array rows;
  for (const FieldDecl& f : d.fields) {
    Array row{Symbol(f.symbol ? f.symbol : f.name), std::string(f.name),
              Usual(rt::Ref<rt::Object>(spec_named(f.spec)))};
    if (f.caption) row.add(Usual(std::string(f.caption)));
    rows.add(Usual(row));
  }
  return rows;
}

Array index_list(const TableDecl& d) {
  Array tags;
  for (const TagDecl& t : d.tags) {
    Usual row = t.with_block ? inventory::tag_row(t.name, t.key) : inventory::plain_tag_row(t.name, t.key);
    if (!t.flag) {
      Array a = row.as_array();
      a[3] = Usual(false);  // one-based: the third element
      row = Usual(a);
    }
    tags.add(row);
  }
  return Array{Usual(Array{std::string(d.name) + ".CDX", "", Usual(tags)})};
}

void DECLAREDTABLE::PREINIT(const Usual& arg) {
  // A view opens the file of the table it shows.
  if (klass_.name().name() != decl_.name) CDBFNAME = std::string(decl_.name) + ".DBF";
  DBFSERVER::PREINIT(arg);
}

namespace {
std::map<std::string, Migration, std::less<>>& migrations() {
  static std::map<std::string, Migration, std::less<>> m;
  return m;
}
}  // namespace

void set_migration(std::string_view table, Migration m) { migrations()[std::string(table)] = std::move(m); }

bool DECLAREDTABLE::POSTCHANGE(const Usual& old_structure, const Usual&) {
  auto it = migrations().find(decl_.name);
  return it == migrations().end() || it->second(*this, old_structure);
}

const rt::ClassInfo& define_declared_class(std::string_view name, std::string_view table, ClassExtension extend) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<rt::ClassInfo>, std::less<>> classes;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = classes.find(name);
  if (it != classes.end()) return *it->second;
  const TableDecl& decl = table_decl(table);
  auto self = std::make_shared<const rt::ClassInfo*>(nullptr);
  auto make = [&decl, self]() -> rt::Ref<DBFSERVER> {
    if (decl.per_principal) return rt::Ref<DBFSERVER>(rt::make_ref<PDECLAREDTABLE>(decl, **self));
    return rt::Ref<DBFSERVER>(rt::make_ref<DECLAREDTABLE>(decl, **self));
  };
  rt::ClassInfo info =
      rt::ClassInfo(name, decl.per_principal ? &PDBFSERVER::klass() : &DBFSERVER::klass()).factory([make] {
        rt::Ref<DBFSERVER> s = make();
        s->INIT();
        return rt::Ref<rt::Object>(s);
      });
  auto owned = std::make_unique<rt::ClassInfo>(extend ? extend(std::move(info)) : std::move(info));
  const rt::ClassInfo* k = owned.get();
  *self = k;
  register_table_maker(Symbol(name), make);
  rt::register_class(*k);
  classes.emplace(std::string(name), std::move(owned));
  return *k;
}

const rt::ClassInfo& declared_class(std::string_view name) { return define_declared_class(name, name, nullptr); }

rt::Ref<DBFSERVER> open_declared(std::string_view name, const InitArgs& args) {
  rt::Ref<DBFSERVER> s = create_table(Symbol(name), args);
  if (!s) {
    declared_class(name);
    s = create_table(Symbol(name), args);
  }
  return s;
}

}  // namespace quim::data::accounting
