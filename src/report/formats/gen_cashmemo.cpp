// The default cash-memo format: a one-section sales invoice whose bottom
// block carries every total itself. Plain paper draws its own frame and
// captions (the heading lines change with the invoice kind); pre-printed
// stationery prints only the values at their places.
#include "report/formats/gen_cashmemo.h"

#include <cstdio>
#include <string>

#include "data/dbfserver.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "platform/gui/host.h"
#include "report/formats/fmtarray.h"
#include "report/formats/gen_context.h"
#include "report/formats/gen_note.h"
#include "report/formats/generators.h"
#include "ui/dialogs/inputbox.h"
#include "ui/windows/datawindow.h"
#include "util/strings.h"

namespace quim::report::formats {

namespace {

using rt::Symbol;
using rt::Usual;

// One text of a block; a text ending in ";" continues on the next.
void put(std::string_view block, std::string_view text) { FWRITEFMTARR(block, std::string(text) + "\r\n"); }

std::string right_aligned(long n, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*ld", width, n);
  return buf;
}

// The invoice kind the user chooses; "I" when the box is left without Ok.
std::string ask_invoice_kind() {
  const std::string initial = "I";
  if (!gui::has_host()) return initial;
  rt::Ref<gui::Window> owner;
  if (auto& main = ui::framework_services().main_window)
    if (auto* w = dynamic_cast<gui::Window*>(main())) owner = rt::Ref<gui::Window>(w);
  auto box = ui::INPUTBOXCOMBO::make(owner);
  const rt::Array items{Usual(rt::Array{Usual("INVOICE"), Usual("I")}),
                        Usual(rt::Array{Usual("VAT INVOICE"), Usual("V")}),
                        Usual(rt::Array{Usual("MRP INVOICE"), Usual("M")})};
  const Usual answer = box->SHOWMODAL("Invoice Format", rt::make_ref<data::CHARACTER1>(), Usual(initial), items,
                                      false, {200, 22}, "Invoice Type", {80, 18});
  if (!box->destroyed()) box->DESTROY();
  const std::string kind = answer.is_string() ? util::trim(answer.str()) : std::string();
  return kind == "V" || kind == "M" ? kind : initial;
}

constexpr std::string_view kCustomerAddress =
    R"~(AllTrim(FV(CUSTTBL,"CUADDRESS1"))+" "+AllTrim(FV(CUSTTBL,"CUADDRESS2"))+" "+AllTrim(FV(CUSTTBL,"CUSTATION")))~";
constexpr std::string_view kLicence =
    R"~(RROut(FV(CUSTTBL,"CUDLNO"),iif(Len(AllTrim(FV(CUSTTBL,"CUDLNO")))>10,17,10),_LEFT,;)~";
constexpr std::string_view kLicenceFont = R"~(  iif(Len(AllTrim(FV(CUSTTBL,"CUDLNO")))>10,_COMPRESS,_NORMAL)),;)~";
constexpr std::string_view kBroughtForward =
    R"~({||iif(!NewStart,ROut("",PageWidth()-26),NIL),iif(!NewStart,RROut("Total b/f",17),NIL),;)~";
constexpr std::string_view kBroughtForwardAmount = R"~(  iif(!NewStart,RROut(Tran(totamt,"999999.99"),9,_RIGHT),NIL)})~";

void first_line(int bottom_lines) {
  constexpr std::string_view b = "FirstLine";
  put(b, "* Header Part (Define PrintOCD=.t. for F6=Credit Notes, Define PrintDuplicate=.t. to print duplictae massage)");
  put(b,
      R"~(* SortedItems:=.t. for sorted printing,SortedBy=>"G" for Group Wise Sorting , SortedBy="T" for Tax Wise Sorting, SortedBy="PDSH" for ShelfWise Sorting)~");
  put(b, "* PrintICD:=.t. for Incidental Charges & Discount Detail (IcArr)");
  put(b, "* PrintICD:=.t. for I.c. & Disc. Detail (IcArr[i]:Add/Less Rate OnRs. Amt.)");
  put(b, "* PrintAllPendingOrder:=.t. will be used for Showing all pending order of a customer");
  put(b, "* CmReturn Block will be used for CmRepl");
  put(b, "* You Can Use Following function,you have to pass a Perticular Taxtype");
  put(b, "* SI_SaleAmt(Taxtype);SI_ProdDiscAmt(Taxtype);SI_CrNoteAmt(Taxtype);SI_InvDiscAmt(Taxtype)");
  put(b, "*\tSI_TaxAmt(Taxtype);SI_ScAmt(Taxtype);SI_AdScAmt(Taxtype);SI_NetAmt(Taxtype);SI_TaxableAmt(Taxtype)");
  put(b, "*\tSI_FTaxableAmt(Taxtype),SI_FTaxAmt(Taxtype)");
  put(b, "*\tSI_MrpValue(Taxtype),SI_FMrpValue(Taxtype)");
  put(b, "*\tVTaxString,RTaxString,CTaxString,ETaxString");
  put(b,
      "* Variables in detail part : mDSaleAmt,mamt,mDGrossAmt,mDTaxAmt,mdScAmt,mdAdScAmt,mabtamt,mDDiscount,"
      "mdSDiscount,mpromoamt,mMrpValue,mFMrpValue,mDBLRate,ChkDblMrp:=.f.");
  put(b,
      "{||topline:=11,itemline:=1,CFline:=0,BFLine:=0,Sireturn:=0,SiRetDtl:=0,SiRepl:=0,CnLine:=0,DiscLine:=0,"
      "taxline:=0,frtline:=0,;");
  put(b, " \treplline:=0,crline:=0,netline:=0,Bottomline:=" + right_aligned(bottom_lines, 2) +
             ",msgline:=0,SortedItems:=.f.,RateLen:=7,QtyLen:=8}");
}

void top_pre_printed() {
  constexpr std::string_view b = "TopLine";
  for (int i = 1; i <= 4; ++i) put(b, "{||ROut()}");
  put(b, R"~({||ROut("",PageWidth()-18),RROut(iif(!NewStart,"Continued From "+Str(PageCount()-1,2),""),18,_RIGHT)})~");
  put(b, R"~({||ROut("M/s",5),RROut(AllTrim(FV(CUSTTBL,"CUNAME")),PageWidth()-54),RROut("",7),;)~");
  put(b, std::string("  ") + std::string(kLicence));
  put(b, kLicenceFont);
  put(b, R"~(  RROut(" "),RROut(mpaymode,12,_CENTER,_EXP),RROut(" "),RROut("",8),;)~");
  put(b, R"~(  RROut(Tran(PRNINVNO,"999999"),10,_LEFT,_NORMAL)})~");
  put(b, R"~({||ROut(Space(5)),RROut()~" + std::string(kCustomerAddress) + R"~(,PageWidth()-37),RROut(" "),;)~");
  put(b, R"~(  RROut("("+AllTrim(INVCUCODE)+")",12,_CENTER),RROut(" "),RROut("Date : "),RROut(DToC(INVDATE))})~");
  for (int i = 8; i <= 10; ++i) put(b, "{||ROut()}");
  put(b, kBroughtForward);
  put(b, kBroughtForwardAmount);
}

void top_plain(std::string_view kind) {
  constexpr std::string_view b = "TopLine";
  const bool invoice = kind == "I";
  if (invoice)
    put(b, R"~({||ROut(AllTrim(RSTPRMPT)+" No:",9),RROut(mrstno,11),;)~");
  else
    put(b, R"~({||PrintDuplicate:=.t.,ROut(INVHEADING,22,_LEFT),;)~");
  put(b, R"~(  RROut(AllTrim(mName),(PageWidth()-40)/2,_CENTER,_EXP),;)~");
  put(b, R"~(  RROut(Space(2)+"Ph.:"+"O:"+PadL(AllTrim(mphone1),9)+",R:"+PadL(AllTrim(mResphone),9),18*1.7,_LEFT,_COMPRESS)})~");
  if (invoice)
    put(b, R"~({||ROut("CST No.:",9,_LEFT),RROut(mcstno,11,_LEFT),;)~");
  else
    put(b, R"~({||ROut("TIN No.:"+mrstno,19,_LEFT),;)~");
  put(b, R"~(  RROut(maddress,PageWidth()-37,_CENTER),RROut(" "+AllTrim(DRUGLICNO)+":",8,_LEFT),RROut(AllTrim(mlicno),10,_LEFT)})~");
  put(b, R"~({||iif(Len(maddress1+maddress2)<=135,ROut(maddress1+maddress2,PageWidth()*1.7,_CENTER,_COMPRESS),;)~");
  put(b, R"~(  ROut(maddress1,PageWidth()*1.7,_CENTER,_COMPRESS))})~");
  put(b, R"~({||iif(Len(maddress1+maddress2)<=135,ROut(),ROut(maddress2,PageWidth()*1.7,_CENTER,_COMPRESS))})~");
  put(b, R"~({||ROut(""),BarOut(_TLCBAR),BarOut(_HZBAR,PageWidth()-33),BarOut(_TBAR),BarOut(_HZBAR,12),BarOut(_TBAR),;)~");
  put(b, R"~(  iif(NewStart,BarOut(_HZBAR,18),RROut("Continued From "+Str(PageCount()-1,2),18)),BarOut(_TRCBAR)})~");
  put(b, R"~({||ROut(""),BarOut(_BAR),RROut("M/s ",4),RROut(AllTrim(FV(CUSTTBL,"CUNAME")),PageWidth()-54),;)~");
  put(b, R"~(  RROut(AllTrim(DRUGLICNO)+":",7),;)~");
  put(b, std::string("  ") + std::string(kLicence));
  put(b, kLicenceFont);
  put(b, R"~(  BarOut(_BAR),RROut(mpaymode,iif(len(mPayMode)<=6,6,12),_CENTER,iif(len(mPayMode)<=6,_EXP,_NORMAL)),BarOut(_BAR),;)~");
  put(b, invoice ? R"~(  RROut("Inv.No.:"),RROut(Tran(PRNINVNO,"999999"),10,_LEFT,_NORMAL),BarOut(_BAR)})~"
                 : R"~(  RROut("No.:  ",6),RROut(Tran(PRNINVNO,"999999"),6,_LEFT,_EXP),BarOut(_BAR)})~");
  put(b, R"~({||ROut(""),BarOut(_BAR),RROut(Space(4),4),RROut()~" + std::string(kCustomerAddress) +
             R"~(,PageWidth()-37),BarOut(_BAR),;)~");
  put(b, invoice ? R"~(  RROut("("+AllTrim(INVCUCODE)+")",12,_CENTER),;)~"
                 : R"~(  RROut("TIN:"+AllTrim(FV(CUSTTBL,"CUSTNO")),12*1.7,_CENTER,_COMPRESS),;)~");
  put(b, R"~(  BarOut(_BAR),RROut("Date :  "),RROut(DToC(INVDATE)),BarOut(_BAR)})~");
  put(b, R"~({||ROut(""),BarOut(_BLCBAR),BarOut(_HZBAR,PageWidth()-33),BarOut(_INVTBAR),BarOut(_HZBAR,12),BarOut(_INVTBAR),;)~");
  put(b, R"~(  BarOut(_HZBAR,18),BarOut(_BRCBAR)})~");
  put(b, R"~({||ROut("QTY.+F/R",8,_CENTER),RROut(" PACKING ",9,_LEFT),RROut(" TaxRt",PageWidth()-79),RROut(" ",1),;)~");
  put(b, R"~(  RROut("PARTICULARS",20),RROut(" ",1),RROut(Upper(BTNAME),10),RROut("MRP",7,_RIGHT),RROut(" "),;)~");
  put(b, R"~(  RROut("RATE",7,_RIGHT),RROut(" "),RROut("DISC"+iif(DISCTYPE $ "RW" .or. EDTDISCTYPE," ","%"),5,_RIGHT),;)~");
  put(b, R"~(  RROut("AMOUNT",9,_RIGHT)})~");
  put(b, "{||ROutUnderLine()}");
  put(b, kBroughtForward);
  put(b, kBroughtForwardAmount);
}

void item_line() {
  constexpr std::string_view b = "ItemLine";
  put(b, "* ItemLine 1 * Use mrate to print discounted rates, mdt to print expiry");
  put(b, R"~({||ROut(mQty,iif(mqtyfont=_NORMAL,9,9*1.7),_CENTER,mqtyfont),;)~");
  put(b, R"~(  RROut(mpack,9,_LEFT,iif(!Empty(FV(STOCKTBL,"STextdon")),_UL,NIL)),;)~");
  put(b, R"~(  RROut(" "+ctaxrate,PageWidth()-79,,iif(!Empty(FV(STOCKTBL,"STextdon")),_UL,NIL)),;)~");
  put(b, R"~(  RROut(" "),;)~");
  put(b, R"~(  RROut(FV(PRODTBL,"PDname"),20,,iif(!Empty(FV(STOCKTBL,"STextdon")),_UL,NIL)),;)~");
  put(b, R"~(  RROut(iif(!Empty(FV(STOCKTBL,"STextdon")),"$"," "),1),;)~");
  put(b, R"~(  RROut(FV(STOCKTBL,"STBHno"),10,,iif(!Empty(FV(STOCKTBL,"STextdon")),_UL,NIL)),;)~");
  put(b, R"~(  RROut(mrp,7,_RIGHT,iif(!Empty(FV(STOCKTBL,"STextdon")),_UL,NIL)),;)~");
  put(b, R"~(  RROut(" "),;)~");
  put(b, R"~(  RROut(vrate,7,_RIGHT,iif(!Empty(FV(STOCKTBL,"STextdon")),_UL,NIL)),;)~");
  put(b, R"~(  RROut(" "),;)~");
  put(b, R"~(  RROut(Tran(mdisctpr,"99.99")+" ",6,_RIGHT,iif(!Empty(FV(STOCKTBL,"STextdon")),_UL,NIL)),;)~");
  put(b, R"~(  RROut(Tran(mvalue,"@z 99999.99"),8,_RIGHT,iif(!Empty(FV(STOCKTBL,"STextdon")),_UL,NIL))})~");
}

// Sales returns and replacements: samples only, every text commented out so
// that the user can switch a sample on by editing it.
void sales_return_samples() {
  constexpr std::string_view h = "SiRetHLine";
  put(h,
      R"~(* SiReturn 5* 2 Lines for Header, Line for Detail depend on SIRETDTL (Default 2 it must be 2 to print CDTYPE = "C" or "D"), 1 Line FOR Total)~");
  put(h, R"~(*{||iif(CrDrLine,ROut("B:Breakage"+iif(USEEXPIRY,"/E:Expiry","")+"/P:Price Diff./R:Returns/M:Replacement",,,_UL),;)~");
  put(h, R"~(*   ROut("GOODS REPLACEMENT DETAILS",,,_UL))})~");
  put(h,
      R"~(*{||iif(CrDrLine,(ROut("Particulars",28,,_ELITE),RROut("Quantity ",9,,_ELITE),RROut(AllTrim(BTNAME),10,,_ELITE),RROut(" MRP",9,_RIGHT,_ELITE),RROut("Rate",9,_RIGHT,_ELITE),RROut("",15,,_ELITE),RROut("  Recd.Amt",,_RIGHT,_ELITE),RROut("  Repl.Amt",,_RIGHT,_ELITE)),NIL)})~");

  constexpr std::string_view d = "SiRetDtl";
  put(d,
      R"~(*{||iif(fCDTYPE=="C".or.fCDTYPE=="D",(ROut(fCDTYPE+":"+AllTrim(AccountName(FV(DTBL,"CDPOSTAC")))+":"+FV(DTBL,"CDremarks"),72,,_ELITE),RROut(Trans(FV(CDTBL,"CDAMOUNT"),"999999.99"),,_RIGHT,_ELITE)),NIL)})~");
  put(d,
      R"~(*{||iif(!(fCDTYPE=="C".or.fCDTYPE=="D"),(ROut(fCDTYPE+":",,,_ELITE),RROut(FV(PRODTBL,"pdname"),20,,_ELITE),RROut(" ",,,_ELITE),RROut(mpack,7,,_ELITE),RROut(Trans(FV(CDTBL,"CDQTY"),"99999.99")+" ",,,_ELITE),RROut(FV(CDTBL,"CDBHNO"),,,_ELITE),RROut(Trans(mCDMRP,"99999.99")+" ",,,_ELITE),RROut(Trans(mCDPRICE,"99999.99")+" ",,,_ELITE),RROut(mSCHEME+" ",,,_ELITE),RROut(iif(fCDTYPE<>"M",Trans(Abs(FV(CDTBL,"CDAMOUNT")),"999999.99"),""),10,_RIGHT,_ELITE),RROut(iif(fCDTYPE=="M",Trans(Abs(FV(CDTBL,"CDAMOUNT")),"999999.99"),""),10,_RIGHT,_ELITE)),NIL)})~");
  put(d, R"~(*   RROut(" "+FV(CDTBL,"CDREMARKS"),,,_ELITE))~");

  constexpr std::string_view f = "SiRetFLine";
  put(f, R"~(*{||iif(F6CrDrLine,(ROut(iif(totcdamt>0,"Less","Add")+" Cr/Dr Note No."+cCRDRNO,71,,_ELITE_UL),RROut(Trans(Abs(totcdamt),"9999999.99"),,_RIGHT,_ELITE_UL)),NIL),;)~");
  put(f, R"~(*   iif(F5CrDrLine,(ROut(CdTxSuffer+iif(totcdamt>0,"Less","Add")+" Total",71,,_ELITE_UL),RROut(Trans(Abs(totcdamt),"9999999.99"),,_RIGHT,_ELITE_UL)),NIL),;)~");
  put(f, R"~(*   iif(F6ReplLine,(ROut("GOODS REPLACED AGAINST CREDIT NOTE NO."+cREPLNO,71,,_ELITE_UL),RROut(Trans(mRecdAmt,"9999999.99"),,_RIGHT,_ELITE_UL),RROut(Trans(mReplAmt,"@z 9999999.99"),,_RIGHT,_ELITE_UL)),NIL),;)~");
  put(f, R"~(*   iif(F5ReplLine,(ROut("DIFF. "+Trans(mRecdAmt-mReplAmt,"99999.99")+"  NET DIFF. "+Trans(-FV(HDRTBL,"SIothadj"),"999999.99"),,,_ELITE_UL),RROut("",28,,_ELITE_UL),RROut("TOTAL==>",,,_ELITE_UL),RROut(Trans(mrecdamt,"9999999.99"),,,_ELITE_UL),RROut(Trans(mreplamt,"9999999.99"),,,_ELITE_UL)),NIL)})~");
}

// The left part of a bottom line: on the last page the text, compressed when
// it does not fit; on other pages a blank of the same width.
std::string left_text(std::string_view text) {
  const std::string t(text);
  return "iif(finished,ROut(" + t + ",(PageWidth()-26)*iif(Len(" + t + ")>PageWidth()-26,1.7,1),_LEFT,;\r\n  iif(Len(" + t +
         ")>PageWidth()-26,_COMPRESS,_NORMAL)),ROut(\"\",PageWidth()-26,_LEFT,_NORMAL))";
}

void bottom_line(long stationery, std::string_view kind, const CashMemoTaxes& taxes, int extra) {
  constexpr std::string_view b = "BottomLine";
  const bool pre = stationery != 0;
  const bool invoice = kind == "I";
  put(b, "* BottomLine " + right_aligned(11 + extra, 10) +
             "    (Total Variables:TotItems,TotQty,TotFqty, Expiry Date:mdt, ChallanNo:mChallanNo)");
  put(b, R"~({||ROut(iif(finished,PadR(FV(NTTBL,"NTNOTE"),PageWidth()),""))})~");
  put(b, pre ? "{||ROut()}" : "{||ROutUnderLine()}");
  // Written as whole texts: FWRITEFMTARR joins a text to the line before it
  // only when that line is open, so each statement's parts follow each other.
  auto statement = [&](const std::string& text) {
    std::size_t from = 0;
    for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
      put(b, std::string_view(text).substr(from, at - from));
    put(b, std::string_view(text).substr(from));
  };
  statement("{||" + left_text("mamtwords") +
            ",;\r\n  RROut(iif(!finished,\"Total c/f \",\"\"),17),RROut(Tran(totamt,\"999999.99\"),9,_RIGHT)}");
  if (taxes.incidental)
    put(b, pre ? R"~({||ROut("",PageWidth()-9),iif(finished,RROut(Tran(abtamt,"999999.99"),9,_RIGHT),NIL)})~"
               : R"~({||ROut("",PageWidth()-26),iif(finished,RROut("ADD  OVERHEADS",17,_LEFT),NIL),iif(finished,RROut(Tran(abtamt,"999999.99"),9,_RIGHT),NIL)})~");
  statement("{||" + left_text("ACString+\" \"+CDString") +
            ",;\r\n  iif(finished,RROut(\"LESS DISCOUNT \",17,_LEFT),NIL),"
            "iif(finished,RROut(Tran(mDiscount+mCDiscAmt,\"999999.99\"),9,_RIGHT),NIL)}");
  if (pre)
    statement("{||" + left_text("vtaxstring") +
              ",;\r\n  iif(finished,RROut(\"\",17,_LEFT),NIL),iif(finished,RROut(Tran(tax,\"999999.99\"),9,_RIGHT),NIL)}");
  else
    statement("{||" + left_text("vtaxstring") +
              ",;\r\n  iif(finished,RROut(\"ADD \"+INVTAXPRMPT,18,_LEFT),NIL),"
              "iif(finished,RROut(Tran(tax,\"99999.99\"),8,_RIGHT),NIL)}");
  if (invoice && taxes.surcharge)
    put(b, pre ? R"~({||ROut("",PageWidth()-9),iif(finished,RROut(Tran(mscamt,"999999.99"),9,_RIGHT),NIL)})~"
               : R"~({||ROut("",PageWidth()-26),iif(finished,RROut("ADD  SURCHARGE "+Tran(SCRATE,"@Z @99%"),17,_LEFT),NIL),iif(finished,RROut(Tran(mscamt,"999999.99"),9,_RIGHT),NIL)})~");
  if (invoice && taxes.additional)
    put(b, pre ? R"~({||ROut("",PageWidth()-9),iif(finished,RROut(Tran(madscamt,"999999.99"),9,_RIGHT),NIL)})~"
               : R"~({||ROut("",PageWidth()-26),iif(finished,RROut("ADD  ADDL. S.C.",17,_LEFT),NIL),iif(finished,RROut(Tran(madscamt,"999999.99"),9,_RIGHT),NIL)})~");
  const std::string continued = R"~(ROut("Continued on "+Str(PageCount()+1,2),PageWidth()/2,_RIGHT,_EXP))~";
  const std::string adjustment = R"~(iif(finished,RROut(Tran(Abs(totcdamt-INVFreight-INVOctroi),"999999.99"),9,_RIGHT),NIL)})~";
  if (pre)
    statement("{||" + left_text("rtaxstring") + ",;\r\n  iif(finished,RROut(\"\",17)," + continued + "),;\r\n  " +
              adjustment);
  else
    statement("{||" + left_text("rtaxstring") +
              ",;\r\n  iif(finished,RROut(iif(totcdamt-INVFreight-INVOctroi<=0,\"LESS \",\"ADD  \")+\"OTHER ADJ.\",17,_LEFT)," +
              continued + "),;\r\n  " + adjustment);
  if (pre) {
    put(b, R"~({||ROut("",PageWidth()-18),iif(finished,RROut(Tran(PRNNETAMT+INVOTHADJ,"999999.99"),9,_RIGHT,_EXP),NIL)})~");
    put(b, "{||ROut()}");
    put(b, "{||ROut()}");
  } else {
    put(b, R"~({||iif(finished,ROut("For "+AllTrim(mName),PageWidth()-26),NIL),iif(finished,RROut("NET AMT.",8,,_DS),NIL),;)~");
    put(b, R"~(  iif(finished,RROut(Tran(PRNNETAMT+INVOTHADJ,"999999.99"),9,_RIGHT,_EXP),NIL)})~");
    put(b, "{||ROutUnderLine()}");
    put(b, R"~({||ROut("All Subject to "+AllTrim(mstation)+" Jurisdiction Only.",PageWidth()-13),RROut(" E. & O. E.",13,_RIGHT)})~");
  }
  put(b, "{||ROut()}");
  put(b, "{||ROut()}");
  put(b, "* End of File");
}

}  // namespace

CashMemoTaxes cash_memo_taxes() {
  CashMemoTaxes t;
  data::OpenedTable<data::DBFSERVER> types(data::create_table(Symbol("TAXTYPE"), data::unopened()),
                                           {.access = data::Access::ReadOnly, .order = Usual("TX_NO"), .optional = true});
  if (!types) return t;
  for (types->GOTOP(); !types->EOF_(); types->SKIP()) {
    if (util::trim(types->FIELDGET(Usual("TXFLAG")).str()) != "S") continue;
    if (rt::number_or_zero(types->FIELDGET(Usual("TXABTRATE"))) > 0) t.incidental = true;
    if (rt::number_or_zero(types->FIELDGET(Usual("TXSCHRG"))) > 0) t.surcharge = true;
    if (rt::number_or_zero(types->FIELDGET(Usual("TXADSCHRG"))) > 0) t.additional = true;
  }
  return t;
}

int cash_memo_extra_lines(std::string_view kind, const CashMemoTaxes& taxes) {
  int extra = 0;
  if (kind == "I") extra += (taxes.surcharge ? 1 : 0) + (taxes.additional ? 1 : 0);
  if (taxes.incidental) ++extra;
  return extra;
}

void write_cash_memo_format(long stationery, std::string_view kind, const CashMemoTaxes& taxes) {
  const int extra = cash_memo_extra_lines(kind, taxes);
  first_line(11 + extra);
  if (stationery != 0)
    top_pre_printed();
  else
    top_plain(kind);
  item_line();
  sales_return_samples();
  bottom_line(stationery, kind, taxes, extra);
}

bool CREATECMFMT() {
  const long stationery = generated_stationery();
  const std::string kind = ask_invoice_kind();
  write_cash_memo_format(stationery, kind, cash_memo_taxes());
  return true;
}

}  // namespace quim::report::formats
