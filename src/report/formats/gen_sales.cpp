// The default sales-invoice format: a framed header on plain paper (values
// only on pre-printed stationery), the item line, carried and brought
// forward amounts, the totals, taxes and notes, and the bankers' box.
#include "report/formats/gen_sales.h"

#include <string>

#include "data/fieldspecs.h"
#include "report/formats/fmtarray.h"
#include "report/formats/format.h"
#include "report/formats/gen_context.h"
#include "report/formats/generators.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "ui/dialogs/inputbox.h"
#include "util/strings.h"

namespace quim::report::formats {

namespace {

using rt::Array;
using rt::Usual;
using std::string;

// A framed row: the empty opening item, then the row's items.
string framed(const string& items) { return R"({||ROut(""),)" + items + "}"; }

// A row of the totals column whose items print only when the condition holds.
string guarded(const string& condition, std::initializer_list<string> items) {
  string s = "{||";
  bool first = true;
  for (const string& item : items) {
    if (!first) s += ",";
    s += "iif(" + condition + "," + item + ",NIL)";
    first = false;
  }
  return s + "}";
}

// Total row: caption in 25 after a blank of P-38, the amount in 12.
string total_row(const string& caption, const string& amount, const string& condition = {}) {
  const string blank = R"(ROut("",Pagewidth()-38))";
  const string cap = "RROut(" + caption + ",25)";
  const string amt = "RROut(Tran(" + amount + R"(,"999999999.99"),12,_RIGHT))";
  if (condition.empty()) return "{||" + blank + "," + cap + "," + amt + "}";
  return guarded(condition, {blank, cap, amt});
}

string rule_row(const string& condition = {}, const string& blank_width = "Pagewidth()-38+25") {
  const string blank = R"(ROut("",)" + blank_width + ")";
  const string dashes = R"(RROut("------------",12,_RIGHT))";
  if (condition.empty()) return "{||" + blank + "," + dashes + "}";
  return guarded(condition, {blank, dashes});
}

string amount_row(const string& amount, const string& condition = {}, const string& blank_width = "Pagewidth()-38+25") {
  const string blank = R"(ROut("",)" + blank_width + ")";
  const string amt = "RROut(" + amount + ",12,_RIGHT)";
  if (condition.empty()) return "{||" + blank + "," + amt + "}";
  return guarded(condition, {blank, amt});
}

string tran12(const string& v) { return "Tran(" + v + R"(,"999999999.99"))"; }

void write_first_line(const SalesInvoiceLayout& l) {
  const char* B = "FirstLine";
  write_line(B, "* Sales Invoice Header , Define PrintDuplicate=.t. to print duplictae massage");
  write_line(B, R"(* SortedItems:=.t. for sorted printing,SortedBy=>"G" for Group Wise Sorting , SortedBy="T" for Tax Wise Sorting ,SortedBy="PDSH" for ShelfWise Sorting)");
  write_line(B, "* PrintAllPendingOrder:=.t. will be used for Showing all pending order of a customer");
  write_line(B, "* MrpValue,FMrpValue,SI_AdScAmt,SI_CrNoteAmt,SI_FMrpValue,SI_FTaxableAmt,SI_FTaxAmt,SI_InvDiscAmt,"
                "SI_MrpValue,SI_NetAmt,SI_ProdDiscAmt,SI_SaleAmt,SI_ScAmt,SI_TaxableAmt,SI_TaxAmt");
  write_statement(B, {string("{||topline:=") + (l.multi_principal ? "19" : "18") +
                          ",itemline:=1,CFline:=2,BFLine:=1,sireturn:=0,SiRetDtl:=0,SiRepl:=0,CnLine:=7,DiscLine:=7,"
                          "taxline:=5,frtline:=6,",
                      string(" replline:=3,crline:=8,netline:=6,GridLine:=1,bottomline:=") +
                          (l.sale_kind == 'O' ? "2" : "14") +
                          ",msgline:=2,SortedItems:=.f.,PrintAllPendingOrder:=.f.,POrderLine:=6}"});
}

const string kInvoiceNumber = R"(IIF(Empty(PadR(pcoalias,3)),"","-")+AllTrim(Str(PRNINVNO,6)))";
const string kPartyName = R"~(AllTrim(FV(CUSTTBL,"CUname"))+"("+INVCUCODE+")")~";
const string kPartyPlace = R"(AllTrim(FV(CUSTTBL,"CUaddress2"))+" "+AllTrim(FV(CUSTTBL,"CUstation")))";

void write_plain_top_line(const SalesInvoiceLayout& l) {
  const char* B = "TopLine";
  const bool vat = l.invoice_kind == 'V' || l.invoice_kind == 'M';
  const bool transfer = l.sale_kind == 'O';
  write_line(B, R"({||ROut(""),BarOut(_TLCBAR),BarOut(_HZBAR,PageWidth()-2),BarOut(_TRCBAR)})");
  string row2 = vat ? R"({||PrintDuplicate:=.t.,ROut(""),BarOut(_BAR),RROut(INVHEADING,Pagewidth()-55,_LEFT),)"
                    : R"({||ROut(""),BarOut(_BAR),RROut("C.S.T.  : "+mcstno,Pagewidth()-55,_LEFT),)";
  row2 += transfer ? R"(RROut("",6),RROut("TRANSFER INVOICE",18,_CENTER,_UL),RROut("",6),)"
                   : R"(RROut("",3),RROut("SUBJECT TO "+Upper(AllTrim(MSTATION))+" JURISDICTION",41,_CENTER,_COMP_UL),)"
                     R"(RROut("",3),)";
  row2 += R"(RROut("PHONE:",6),RROut("(O) "+mphone1,17),BarOut(_BAR)})";
  write_line(B, row2);
  write_line(B, framed(string("BarOut(_BAR),") +
                       (vat ? R"(RROut("TIN No: "+mrstno,Pagewidth()-55),)"
                            : R"(RROut(PadR(Alltrim(RSTPRMPT)+" No:",8)+mrstno,Pagewidth()-55),)") +
                       R"(RROut("",30),RROut("",6),RROut("(R) "+mresphone,17),BarOut(_BAR))"));
  write_line(B, framed(R"(BarOut(_BAR),RROut(IIF(Empty(MLICNO),"",PadR(AllTrim(DRUGLICNO),8)+": "+mlicno),Pagewidth()-55),)"
                       R"(RROut("",30),RROut(IIF(Empty(MFAX),"","FAX NO."),7),RROut(MFAX,16),BarOut(_BAR))"));
  write_line(B, framed(R"(BarOut(_BAR),RROut(AllTrim(mname),(Pagewidth()-3)/2,_CENTER,_EXP),RROut("",1),BarOut(_BAR))"));
  write_line(B, framed(R"(BarOut(_BAR),RROut(AllTrim(maddress1)+AllTrim(MADDRESS2),Pagewidth()-2,_CENTER),BarOut(_BAR))"));
  write_line(B, framed(R"(BarOut(_BAR),RROut(AllTrim(MSTATION)+"-"+AllTrim(MPIN),Pagewidth()-2,_CENTER),BarOut(_BAR))"));
  if (l.multi_principal)
    write_line(B, framed(R"(BarOut(_BAR),RROut(AllTrim(premarks),Pagewidth()-2,_CENTER),BarOut(_BAR))"));
  write_line(B, R"({||ROut(),BarOut(_LMCONNECT),BarOut(_HZBAR,Pagewidth()-38),BarOut(_TBAR),BarOut(_HZBAR,35),)"
                R"(BarOut(_RMCONNECT)})");
  write_line(B, framed(R"(BarOut(_BAR),RROut("M/s ",4,_LEFT,_EMPH_DS),RROut()" + kPartyName +
                       R"(,Pagewidth()-42,_LEFT,_EMPH_DS),BarOut(_BAR),RROut()" +
                       (vat || transfer ? R"("No. ")" : R"("Invoice No. ")") + ",12,_LEFT,_EMPH_DS),RROut(" +
                       kInvoiceNumber + ",23)"));
  write_line(B, "{||BarOut(_BAR)}");
  write_line(B, framed(R"(BarOut(_BAR),RROut("",4),RROut(FV(CUSTTBL,"CUaddress1"),Pagewidth()-42,_LEFT,_EMPH),)"
                       R"(BarOut(_BAR),RROut("Date",12,_LEFT,_EMPH_DS),RROut(DToC(INVDATE),23),BarOut(_BAR))"));
  write_line(B, framed(R"(BarOut(_BAR),RROut("",4),RROut()" + kPartyPlace +
                       R"(,Pagewidth()-42,_LEFT,_EMPH),BarOut(_BAR),RROut("Order No.",9,_LEFT,_EMPH_DS),)"
                       R"(RROut(FV(HDRTBL,"SIorderno"),10),RROut(" Dt. ",5,_LEFT,_EMPH_DS),)"
                       R"(RROut(DToC(FV(HDRTBL,"SIordate")),11),BarOut(_BAR))"));
  write_line(B, framed(string(R"(BarOut(_BAR),RROut(IIF(Empty(FV(CUSTTBL,"CUDLNO")),"",AllTrim(DRUGLICNO)),9,_LEFT,_EMPH_DS),)"
                              R"(RROut(FV(CUSTTBL,"CUdlno"),Pagewidth()-68),)") +
                       (vat ? R"(RROut(IIF(Empty(mCUSTNO),"","TIN No "),8,_LEFT,_EMPH_DS),)"
                            : R"(RROut(IIF(Empty(mCUSTNO),"","S.T.No "),8,_LEFT,_EMPH_DS),)") +
                       R"(RROut(mCUSTNO,13),BarOut(_BAR),)" +
                       (l.medical ? R"(RROut("M.R.Name ",9,_LEFT,_EMPH_DS),RROut(MRName(INVCUCODE),26),)"
                                  : R"(RROut("",35),)") +
                       "BarOut(_BAR)"));
  write_line(B, framed(R"(BarOut(_BAR),RROut("Transport ",10,_LEFT,_EMPH_DS),RROut(FV(HDRTBL,"SItrans"),Pagewidth()-48),)"
                       R"(BarOut(_BAR),RROut("",35),BarOut(_BAR))"));
  write_line(B, framed(R"(BarOut(_BAR),RROut("Bank",10,_LEFT,_EMPH_DS),RROut(FV(HDRTBL,"SIbank"),Pagewidth()-48),)"
                       R"(BarOut(_BAR),RROut("LR/RR No.",9,_LEFT,_EMPH_DS),RROut(FV(HDRTBL,"SImtrno"),10),)"
                       R"(RROut(" Dt. ",5,_LEFT,_EMPH_DS),RROut(DToC(FV(HDRTBL,"SImtrdate")),11),BarOut(_BAR))"));
  write_line(B, framed(R"(BarOut(_BAR),RROut("",10),RROut(FV(CUSTTBL,"CUbaddress"),Pagewidth()-48),BarOut(_BAR),)"
                       R"(RROut("No. OF Cases ",13,_LEFT,_EMPH_DS),RROut(mSICASES,22),BarOut(_BAR))"));
  write_line(B, framed(R"(BarOut(_LMCONNECT),BarOut(_HZBAR,Pagewidth()-38),BarOut(_INVTBAR),BarOut(_HZBAR,35),)"
                       R"(BarOut(_RMCONNECT))"));
  write_line(B, framed(R"(BarOut(_BAR),RROut("DESCRIPTION",19),RROut(BTNAME,10),RROut("Packing  "),)"
                       R"(RROut("Qty.+F/R",10,_CENTER),RROut("M.R.P.",9,_RIGHT),RROut("S.Rate",8,_RIGHT),)"
                       R"(RROut(" Disc  ",Pagewidth()-79,_RIGHT),RROut(" A M O U N T",12,_RIGHT),BarOut(_BAR))"));
  write_line(B, framed(R"(BarOut(_BLCBAR),BarOut(_HZBAR,Pagewidth()-2),BarOut(_BRCBAR))"));
}

void write_preprinted_top_line(const SalesInvoiceLayout& l) {
  const char* B = "TopLine";
  for (int i = 0; i < 7; ++i) write_line(B, "{||ROut()}");
  if (l.multi_principal) write_line(B, R"({||ROut(" ",1),RROut(AllTrim(premarks),Pagewidth()-2)})");
  write_line(B, "{||ROut()}");
  write_line(B, R"({||ROut(" M/s ",5,_LEFT,_EMPH_DS),RROut()" + kPartyName + R"(,Pagewidth()-42,_LEFT,_EMPH),)"
                R"(RROut(" ",13),RROut()" + kInvoiceNumber + ",23)}");
  write_line(B, R"({||ROut("",5),RROut(FV(CUSTTBL,"CUaddress1"),Pagewidth()-42,_LEFT,_EMPH),RROut("",13),)"
                R"(RROut(DToC(INVDATE),23)})");
  write_line(B, R"({||ROut("",5),RROut()" + kPartyPlace +
                R"(,Pagewidth()-42,_LEFT,_EMPH),RROut("",10),RROut(FV(HDRTBL,"SIorderno"),10),)"
                R"(RROut(" Dt. ",5,_LEFT,_EMPH_DS),RROut(DToC(FV(HDRTBL,"SIordate")),11)})");
  write_line(B, string(R"({||ROut("",10),RROut(FV(CUSTTBL,"CUdlno"),Pagewidth()-66),RROut("",7),RROut(mCUSTNO,13),)") +
                    (l.medical ? R"(RROut("",10),RROut(MRName(INVCUCODE),26))" : R"(RROut("",36))") + "}");
  write_line(B, R"({||ROut("",11),RROut(FV(HDRTBL,"SItrans"),Pagewidth()-48),RROut("",36)})");
  write_line(B, R"({||ROut("",11),RROut(FV(HDRTBL,"SIbank"),Pagewidth()-48),RROut("",10),)"
                R"(RROut(FV(HDRTBL,"SImtrno"),10),RROut("",5),RROut(DToC(FV(HDRTBL,"SImtrdate")),11)})");
  write_line(B, R"({||ROut("",11),RROut(FV(CUSTTBL,"CUbaddress"),Pagewidth()-48),RROut("",14),RROut(mSICASES,22)})");
  for (int i = 0; i < 3; ++i) write_line(B, "{||ROut()}");
}

void write_items_and_carried_amounts() {
  write_line("ItemLine", "* Sales Invoice : Print Detail *Use mdt for exp.dt. mrate for discounted rate");
  write_line("ItemLine",
             R"({||ROut("",1),RROut(FV(PRODTBL,"pdname"),18),RROut(iif(!Empty(FV(STOCKTBL,"STextdon")),"$"," "),1),)"
             R"(RROut(FV(STOCKTBL,"STbhno"),10),RROut(mpack,8),RROut("",1),)"
             R"(RROut(mqty,iif(mqtyfont=_NORMAL,10,17),_CENTER,mqtyfont),RROut(mrp,9,_RIGHT),RROut(vrate,8,_RIGHT),)"
             R"(RROut(Tran(mdisctpr,"99.99"+iif(GetDiscType(STOCKTBL) $ "RW"," ","%")),Pagewidth()-79,_RIGHT),)"
             R"(RROut(Tran(mvalue,"999999999.99"),12,_RIGHT)})");
  write_line("CFLine", "* Sals Invoice : Print C/f Amount and Continued on next page.");
  write_line("CFLine", R"({||ROut("",Pagewidth()-13),RROut("------------",12,_RIGHT)})");
  write_line("CFLine", R"({||ROut("Continued On "+PadR(Pagecount()+1,2),15,_LEFT,_EXP),  RROut("",Pagewidth()-43),  )"
                       R"(RROut(Tran(iif(!Finished,mtotvalue,total),"999999999.99"),12,_RIGHT)})");
  write_line("BFLine", "* Sals Invoice : Print b/f Amount on next page.");
  write_line("BFLine", R"({||ROut("Continued from "+PadR(Pagecount()-1,2),Pagewidth()-38),  RROut("Total b/f",25),  )"
                       R"(RROut(Tran(iif(!finished,mtotvalue,total),"999999999.99"),12,_RIGHT)})");
}

void write_return_samples() {
  write_line("SiRetHLine", R"(* SIReturn 5* 2 Lines for Header, Line for Detail depend on SIRETDTL (Default 2 it must be 2 to print CDTYPE = "C" or "D"), 1 Line FOR Total)");
  write_statement("SiRetHLine",
                  {R"(*{||iif(CrDrLine,ROut("B:Breakage",NIL,_LEFT,_UL),ROut("GOODS REPLACEMENT DETAILS",NIL,_LEFT,_UL)),)"
                   R"(iif(CrDrLine .and. USEEXPIRY,RROut("/E:Expiry",NIL,_LEFT,_UL),NIL),)",
                   R"(   iif(CrDrLine,RROut("/P:Price Diff./R:Returns/M:Replacement",NIL,_LEFT,_UL),NIL)})"});
  write_line("SiRetHLine",
             R"(*{||iif(CrDrLine,ROut("Particulars",28,_LEFT,_ELITE),NIL),iif(CrDrLine,RROut("Quantity ",9,_LEFT,_ELITE),NIL),)"
             R"(iif(CrDrLine,RROut(AllTrim(BTNAME),10,_LEFT,_ELITE),NIL),iif(CrDrLine,RROut(" MRP",9,_RIGHT,_ELITE),NIL),)"
             R"(iif(CrDrLine,RROut("Rate",9,_RIGHT,_ELITE),NIL),iif(CrDrLine,RROut("",15,_LEFT,_ELITE),NIL),)"
             R"(iif(CrDrLine,RROut("  Recd.Amt",NIL,_RIGHT,_ELITE),NIL),iif(CrDrLine,RROut("  Repl.Amt",NIL,_RIGHT,_ELITE),NIL)})");
  write_line("SiRetDtl",
             R"(*{||iif(fCDTYPE $ "CD",ROut(fCDTYPE+":"+AllTrim(AccountName(FV(DTBL,"CDPOSTAC")))+":"+FV(DTBL,"CDremarks"),72,_LEFT,_ELITE),NIL),)"
             R"(iif(fCDTYPE $ "CD",RROut(Trans(FV(CDTBL,"CDAMOUNT"),"999999.99"),NIL,_RIGHT,_ELITE),NIL)})");
  write_line("SiRetDtl",
             R"(*{||iif(fCDTYPE $ "CD",NIL,ROut(fCDTYPE+":"+FV(PRODTBL,"PDNAME"),20,_LEFT,_ELITE)),)"
             R"(iif(fCDTYPE $ "CD",NIL,RROut(" ",1,_LEFT,_ELITE)),iif(fCDTYPE $ "CD",NIL,RROut(mpack,7,_LEFT,_ELITE)),)"
             R"(iif(fCDTYPE $ "CD",NIL,RROut(Trans(FV(CDTBL,"CDQTY"),"99999.99")+" ",NIL,_LEFT,_ELITE)),)"
             R"(iif(fCDTYPE $ "CD",NIL,RROut(FV(CDTBL,"CDBHNO"),NIL,_LEFT,_ELITE)),)"
             R"(iif(fCDTYPE $ "CD",NIL,RROut(Trans(mCDMRP,"99999.99")+" ",NIL,_LEFT,_ELITE)),)"
             R"(iif(fCDTYPE $ "CD",NIL,RROut(Trans(mCDPRICE,"99999.99")+" ",NIL,_LEFT,_ELITE)),)"
             R"(iif(fCDTYPE $ "CD",NIL,RROut(mSCHEME+" ",NIL,_LEFT,_ELITE)),)"
             R"(iif(fCDTYPE $ "CD",NIL,RROut(iif(fCDTYPE=="M","",Trans(Abs(FV(CDTBL,"CDAMOUNT")),"999999.99")),10,_RIGHT,_ELITE)),)"
             R"(iif(fCDTYPE $ "CD",NIL,RROut(iif(fCDTYPE=="M",Trans(Abs(FV(CDTBL,"CDAMOUNT")),"999999.99"),""),10,_RIGHT,_ELITE))})");
  write_line("SiRetDtl", "**RROut(mremark,,,_ELITE)");
  write_statement(
      "SiRetFLine",
      {R"(*{||iif(F6CrDrLine,ROut(iif(totcdamt>0,"Less","Add")+" Cr/Dr Note No."+cCRDRNO,71,_LEFT,_ELITE_UL),NIL),)"
       R"(iif(F6CrDrLine,RROut(Tran(Abs(totcdamt),"9999999.99"),NIL,_RIGHT,_ELITE_UL),NIL),)",
       R"(   iif(F5CrDrLine,ROut(CdTxSuffer+iif(totcdamt>0,"Less","Add")+" Total",71,_LEFT,_ELITE_UL),NIL),)"
       R"(iif(F5CrDrLine,RROut(Tran(Abs(totcdamt),"9999999.99"),NIL,_RIGHT,_ELITE_UL),NIL),)",
       R"(   iif(F6ReplLine,ROut("GOODS REPLACED AGAINST CREDIT NOTE NO."+cREPLNO,71,_LEFT,_ELITE_UL),NIL),)"
       R"(iif(F6ReplLine,RROut(Tran(mRecdAmt,"9999999.99"),NIL,_RIGHT,_ELITE_UL),NIL),)"
       R"(iif(F6ReplLine,RROut(Tran(mReplAmt,"@z 9999999.99"),NIL,_RIGHT,_ELITE_UL),NIL),)",
       R"(   iif(F5ReplLine,ROut("DIFF. "+Tran(mRecdAmt-mReplAmt,"99999.99")+"  NET DIFF. "+Tran(-FV(HDRTBL,"SIothadj"),"999999.99"),NIL,_LEFT,_ELITE_UL),NIL),)"
       R"(iif(F5ReplLine,RROut("",28,_LEFT,_ELITE_UL),NIL),)"
       R"(iif(F5ReplLine,RROut("TOTAL==>"+Tran(mrecdamt,"9999999.99")+Tran(mreplamt,"9999999.99"),NIL,_LEFT,_ELITE_UL),NIL)})"});
}

void write_totals() {
  write_line("CNLINE", "* Sales Invoice : Print Total Amount ");
  const char* C = "CNLine";
  write_line(C, rule_row({}, "Pagewidth()-13"));
  write_line(C, amount_row(R"(tran(mtotvalue,"999999999.99"))", {}, "Pagewidth()-13"));
  write_line(C, total_row(R"("Add Overheads")", "abtamt", "abtamt>=0.01"));
  const string discounted = "(mtotvalue-mtotamt)<>0";
  write_line(C, total_row(R"(iif(mtotvalue-mtotamt<0,"Add S/c","Less Discount"))", "mtotvalue-mtotamt", discounted));
  write_line(C, rule_row(discounted));
  write_line(C, amount_row(tran12("mtotamt+abtamt"), discounted));
  write_line(C, total_row(R"(iif(mcrdramt>0,"Less Credit Note","Add Debit Note"))", "Abs(mcrdramt)", "(mcrdramt)<>0"));

  const char* D = "discline";
  write_line(D, "* Sales Invoice : Print Discount in Header ");
  write_line(D, total_row(R"("Less Discount @ "+Tran(INVDISC,"99.99%"))", "mdisc", "INVDISC>0"));
  write_line(D, total_row(R"("Add S/c @ "+Tran(Abs(INVDISC),"99.99%"))", "Abs(mdisc)", "INVDISC<0"));
  write_line(D, total_row(R"("Less Discount @ "+Tran(INVDISC1,"99.99%"))", "mdisc1", "INVDISC1>0"));
  write_line(D, total_row(R"("Less Discount @ "+Tran(INVDISC2,"99.99%"))", "mdisc2", "INVDISC2>0"));
  write_line(D, total_row(R"("Less Lot Discount")", "mTotLotDisc", "mTotLotDisc>0"));
  const string discounts = "(INVDISC+INVDISC1+INVDISC2)>0 .or. mTotLotDisc>0 .or. mcrdramt!=0";
  write_line(D, rule_row(discounts));
  write_line(D, amount_row(tran12("total"), discounts));

  const char* T = "taxDline";
  write_line(T, "* Sales Invoice : Print Tax (Use mftxamt for Free Taxable Amount)");
  write_statement(T, {R"({||ROut("",PageWidth()-45),)"
                      R"(RROut(AllTrim(mtxprmpt)+" @"+AllTrim(Tran(mtxrate,iif(mtxrate%1>=0.01,"99.99","99999")))+)"
                      R"("% On Rs. "+AllTrim(Tran(mtxamt,"9999999.99")),32),)",
                      R"(   RROut(Tran(Round(mtxamt*mtxrate/100,2),"@Z 999999.99"),12,_RIGHT) })"});
  write_line(T, total_row(R"("Add Surcharge on Tax")", "mscamt", "Abs(mscamt)>0"));
  write_line(T, total_row(R"("Add Additional SC On Tax ")", "madscamt", "Abs(madscamt)>0"));
  write_line("taxFline", rule_row("Abs(tax)>0"));
  write_line("taxFline", amount_row(tran12("total"), "Abs(tax)>0"));

  const char* F = "frtline";
  write_line(F, "* Sales Invoice : Freight/  Octroi/ Cash Discount");
  write_line(F, total_row(R"(iif(INVFREIGHT>0,"Less Freight","Add Freight"))", "Abs(INVfreight)", "INVfreight<>0"));
  write_line(F, total_row(R"("Less Octroi")", "INVoctroi", "INVoctroi >0"));
  write_line(F, guarded("mCDISCAMT >0", {R"(ROut(CDSTRING,Pagewidth()-38))", R"(RROut("Less Cash Discount",25))",
                                         R"(RROut(Tran(mCDISCAMT,"999999999.99"),12,_RIGHT))"}));
  const string charged = "(Abs(INVfreight)+INVoctroi+mCDISCAMT)>0";
  write_line(F, rule_row(charged));
  write_line(F, total_row(R"("Total ")", "total", charged));
  write_line(F, rule_row(charged));

  write_line("replHline", "* Sales Invoice : Goods replacement ");
  write_line("replHline", R"({||ROut("Goods Replacement Details",25,_LEFT,_EMPH_DS_UL)})");
  write_line("replHline", "{||.t.}");
  write_line("replDline", R"({||ROut(FV(PRODTBL,"PDname"),20),RROut(" "+rbhno),RROut(" "+mpack,12),)"
                          R"(RROut(Tran(rqty,"99999"),5,_RIGHT)})");

  const char* H = "crHline";
  write_line(H, "* Sales Invoice : Print Debit/Credit Notes (crline) (Use VoucherNo:mvno,Ref.V.No.:mrefvno)");
  write_line(H, "{||ROut()}");
  write_line(H, R"({||ROut("Debit Note/Replacement/Advances",32,_LEFT,_EMPH_DS_UL)})");
  write_line(H, R"({||ROut("Date",9),RROut("Description",40),RROut("Amount",12,_RIGHT)})");
  write_line(H, R"({||ROut(Repl("-",8)+" ",9),RROut(Repl("-",40)+" ",41),RROut(Repl("-",12))})");
  write_line("crDline", R"({||ROut(Dtoc2(mdate)+" ",9),RROut(Padr(mremark,40)+" ",41),)"
                        R"(RROut(Tran(mamt,"999999999.99"),12,_RIGHT)})");
  write_line("crFline", rule_row());
  write_line("crFline", R"({||ROut("",Pagewidth()-38),RROut(iif(crdramt<0,"Less : ","Add  : ")+"Rs.",25),)"
                        R"(RROut(Tran(crdramt,"999999999.99"),12,_RIGHT)})");
  write_line("crFline", "{||.t.}");
}

void write_net_line(const SalesInvoiceLayout& l) {
  const char* N = "netline";
  write_line(N, "* Sales Invoice : Print Net Amount (netline) ");
  write_line(N, total_row(R"("Rounding Diff.")", "mrnddiff", "mrnddiff<>0"));
  write_line(N, rule_row());
  write_line(N, R"({||ROut(ACString,Pagewidth()-32),RROut("Net Payable Amount ",19),)"
                R"(RROut(Tran(total,"999999999.99"),12,_RIGHT,_DS)})");
  write_line(N, rule_row());
  write_statement(N, {R"({|x| x:="[RUPEES "+Upper(amtw(Tran(total,"999999999.99")))+" ONLY]",)",
                      R"(     ROut(x,PageWidth()*iif(Len(x)>PageWidth(),1.7,1),_LEFT,iif(Len(x)>PageWidth(),_COMPRESS,_NORMAL)) })"});
  write_line(N, l.preprinted ? "{||ROut()}" : "{||ROutUnderLine()}");
}

void write_bottom_line(const SalesInvoiceLayout& l) {
  const char* B = "bottomline";
  write_line(B, "* Sales Invoice : Print Bank Instructions (bottomline) (Use mChallanNo to print Challan Nos) ");
  const bool transfer = l.sale_kind == 'O';
  if (l.preprinted) {
    for (int i = 0, n = transfer ? 2 : 14; i < n; ++i) write_line(B, "{||ROut()}");
    return;
  }
  if (transfer) {
    write_line(B, "{||ROutUnderLine()}");
    write_line(B, R"({||ROut("For "+alltrim(mname)+"  ",Pagewidth(),_RIGHT,_EMPH_DS)})");
    return;
  }
  const string empty_row = framed(R"(BarOut(_BAR),RROut("",PageWidth()-2),BarOut(_BAR))");
  const auto text_row = [](const string& value) {
    return framed("BarOut(_BAR),RROut(" + value + ",Pagewidth()-2),BarOut(_BAR)");
  };
  write_line(B, framed(R"(BarOut(_TLCBAR),BarOut(_HZBAR,Pagewidth()-2),BarOut(_TRCBAR))"));
  write_line(B, empty_row);
  write_line(B, framed(R"(BarOut(_BAR),RROut("",1),RROut("Instructions to Party"+chr(39)+"s Bankers",32,_LEFT,_EMPH_DS_UL),)"
                       R"(RROut("",Pagewidth()-35),BarOut(_BAR))"));
  write_line(B, framed(R"(BarOut(_BAR),RROut("",1),RROut("Re:Documents for Collections",32,_LEFT,_DS),)"
                       R"(RROut("",Pagewidth()-35),BarOut(_BAR))"));
  write_line(B, framed(R"(BarOut(_BAR),RROut("",1),RROut("Dear Sirs,",32,_LEFT,_DS),RROut("",PageWidth()-35),BarOut(_BAR))"));
  write_line(B, text_row(R"(" 1. Handover documents on payment of Rs."+alltrim(tran(total,"@Z 999999999.99")))"));
  write_line(B, text_row(R"(" 2. Collect interest @ "+tran(INTRATE,"99%")+" p. a. from "+dtoc(FV(HDRTBL,"SIduedate")))"));
  write_line(B, text_row(R"(" 3. Return documents to us on "+dtoc(FV(HDRTBL,"SIduedate")+10))"));
  write_line(B, text_row(R"(" 4. Collect all your charges from the drawee.")"));
  write_line(B, framed(R"(BarOut(_LMCONNECT),BarOut(_HZBAR,Pagewidth()-2),BarOut(_RMCONNECT))"));
  write_line(B, framed(R"(BarOut(_BAR),RROut("1. Goods once sold are not returnable.",(PageWidth()-16)*1.7,_LEFT,_COMPRESS),)"
                       R"(RROut("E. & O. E.",14,_LEFT,_EMPH_DS),BarOut(_BAR))"));
  write_line(B, framed(R"(BarOut(_BAR),RROut("2. Do not make any payment without  our printed receipt.",(PageWidth()-16)*1.7,)"
                       R"(_LEFT,_COMPRESS),RROut("",14),BarOut(_BAR))"));
  write_line(B, framed(R"(BarOut(_BAR),RROut("For "+alltrim(mname)+"  ",Pagewidth()-2,_RIGHT,_EMPH_DS),BarOut(_BAR))"));
  write_line(B, empty_row);
}

void write_message_line(const SalesInvoiceLayout& l) {
  const char* M = "msgline";
  write_line(M, "* Sales Invoice : Note/message (msgline) ");
  if (!l.preprinted && l.sale_kind != 'O') {
    write_line(M, framed(R"(BarOut(_BAR),RROut(" "+FV(NTTBL,"NTnote"),Pagewidth()-2),BarOut(_BAR))"));
    write_line(M, framed(R"(BarOut(_BLCBAR),BarOut(_HZBAR,Pagewidth()-2),BarOut(_BRCBAR))"));
  } else {
    write_line(M, R"({||ROut("  "+padr(FV(NTTBL,"NTnote"),Pagewidth()-3))})");
    write_line(M, "{||ROut()}");
  }
}

void write_pending_orders_and_grid() {
  write_line("POrderHLine", R"(* Rout("Pending Order Detail"))");
  write_line("POrderHLine", R"(* Rout(""),BarOut(_HZBAR,Pagewidth()))");
  write_line("POrderHLine", R"(* Rout("Item Name",40),RRout("Packing",15),RRout("Qty",13,_RIGHT))");
  write_line("POrderHLine", R"(* Rout(""),BarOut(_HZBAR,Pagewidth()))");
  write_line("POrderDLine", R"(* Rout(FV(PRODTBL,"PDNAME"),40),RRout(mPack,15),RROut(Trans(pQty,"9999999999.99"),13))");
  write_line("POrderFLine", R"(* Rout(""),BarOut(_HZBAR,Pagewidth()))");
  write_line("GridLine", "* Grid Lines");
  write_line("GridLine", "{||AAdd(BarPoints,{60,70,46,52}  )}");
  FWRITEFMTARR("GridLine", "* end of file");
}

}  // namespace

void write_sales_invoice_format(const SalesInvoiceLayout& l) {
  write_first_line(l);
  write_line("TopLine", "* Print Header ");
  if (l.preprinted)
    write_preprinted_top_line(l);
  else
    write_plain_top_line(l);
  write_items_and_carried_amounts();
  write_return_samples();
  write_totals();
  write_net_line(l);
  write_bottom_line(l);
  write_message_line(l);
  write_pending_orders_and_grid();
  // Written last, it still closes the note's block, which keeps its place.
  write_line("msgline", "*End of File");
}

char ask_invoice_kind() {
  const KindQuestion q{"Invoice Format", "Invoice Type", 80,
                       {{"INVOICE", "I"}, {"VAT INVOICE", "V"}, {"MRP INVOICE", "M"}}};
  // A question installed in place of the boxes (tests, batch runs) answers
  // this one too; an answer that is none of the codes is the initial one.
  AskKind installed = set_kind_question({});
  set_kind_question(installed);
  std::string code;
  if (installed) {
    code = util::trim(installed(q));
    if (code.empty()) return 'V';
    for (const auto& choice : q.choices)
      if (choice.second == code) return code.front();
    return 'I';
  }
  Array items;
  for (const auto& [text, value] : q.choices) items.add(Usual(Array{Usual(text), Usual(value)}));
  auto box = ui::INPUTBOXCOMBO::make(nullptr);
  const Usual answer = box->SHOWMODAL(q.caption, rt::make_ref<data::CHARACTER1>(), Usual("I"), items, false,
                                      {200, 22}, q.prompt, {q.prompt_width, 20});
  code = answer.is_string() ? util::trim(answer.str()) : std::string("I");
  if (!box->destroyed()) box->DESTROY();
  return code.empty() ? 'V' : code.front();
}

bool CREATESIFMT(const rt::Usual& kind) {
  SalesInvoiceLayout l;
  l.preprinted = generated_stationery() != 0;
  l.invoice_kind = ask_invoice_kind();
  l.sale_kind = kind.is_string() && util::trim(kind.str()) == "O" ? 'O' : 'S';
  if (settings::has_sysconst()) {
    l.multi_principal = settings::sysconst().MULTIPCOMP;
    l.medical = settings::sysconst().MEDICAL;
  }
  write_sales_invoice_format(l);
  return true;
}

}  // namespace quim::report::formats
