// The default purchase invoice ("PI"), kind "P" (purchase) or "I" (transfer
// in): the firm's heading with the supplier and the bill's references, the
// items in a detailed (compressed) or a summary layout chosen when printing,
// the debit and credit notes adjusted against the bill, and the totals. The
// return section is present only as comment lines a user may take over.
#include <string>

#include "report/formats/gen_source.h"
#include "report/formats/generators.h"

namespace quim::report::formats {

namespace {

using source::code_block;
using source::Items;
using source::line;
using source::statement;
using source::when_all;

// The excise / trade-discount column of the detailed layout disappears when
// the rate excludes no excise and the discount is on the purchase rate.
constexpr const char* kNoExcise = R"(mEXFlag=="N" .and. mTDFlag=="R")";

std::string excise_caption(const char* for_amount, const char* otherwise) {
  return std::string("RROut(iif(") + kNoExcise + R"(,"",iif(mTDFlag=="A",")" + for_amount + R"(",")" + otherwise +
         R"(")),,_RIGHT,_COMPRESS))";
}

void write_first_line() {
  line("FirstLine", "{||Piheader:=15,Dtlline:=2,PiReturn:=0,PiRetDtl:=0,CrLine:=8,PiFooter:=5}");
  line("FirstLine", "**Header");
}

void write_heading(bool purchase) {
  const char* b = "PiHeader";
  code_block(b, {R"(ROut(alltrim(RSTPRMPT)+" No:",8))", "RROut(mrstno,11)", "RROut(mname,(PageWidth()-37)/2,_CENTER,_EXP)",
                 R"(RROut("  Ph.:"+"O:"+AllTrim(mphone1)+",R:"+AllTrim(mresphone),18*1.7,_LEFT,_COMPRESS))"});
  code_block(b, {R"(ROut("CST No.:",8))", "RROut(mcstno,11)", "RROut(maddress,PageWidth()-37,_CENTER)",
                 R"(RROut(" DL No.:"+mlicno,18*1.7,_LEFT,_COMPRESS))"});
  code_block(b, {R"(ROut(iif(SR="P","P U R C H A S E     I N V O I C E","T R A N S F E R    I N"),PageWidth(),_CENTER))"});
  code_block(b, {"ROutUnderLine()"});
  code_block(b, {R"(ROut("Supplier : ",11))", "RROut(msupplier,PageWidth()-53)", R"(RROut(" Entry No. : ",13))",
                 R"(RROut(Tran(FV(HDRTBL,"PIseqno"),"99999"),10))",
                 R"(RROut(" DATE  : "+DToC(FV(HDRTBL,"PIdate")),19))"});
  code_block(b, {R"(ROut("           ",11))", "RROut(mSupStation,PageWidth()-53)", R"(RROut(" Bill  No. : ",13))",
                 R"(RROut(FV(HDRTBL,"PIinvno"),10))", R"(RROut(" DATE  : "+DToC(FV(HDRTBL,"PIinvdate")),19))"});
  code_block(b, {R"(ROut("Bill Amt.: ",11))", R"(RROut(Tran(FV(HDRTBL,"PInetamt"),"9999999.99"),PageWidth()-53))",
                 R"(RROut(" Order No. : ",13))", R"(RROut(FV(HDRTBL,"PIordno"),10))",
                 R"(RROut(" DATE  : "+DToC(FV(HDRTBL,"PIorddt")),19))"});
  code_block(b, {R"(ROut("",11))", R"(RROut("",PageWidth()-53))", R"(RROut(" GR No: ",13))",
                 R"(RROut(FV(HDRTBL,"PIgrno"),10))", R"(RROut(" DATE  : "+DToC(FV(HDRTBL,"PIgrdate")),19))"});

  // The freight and the other adjustment belong to a purchase; a transfer in
  // leaves their columns blank.
  Items freight = purchase ? Items{R"(ROut("Freight  : ",11))", R"(RROut(Tran(FV(HDRTBL,"PIfreight"),"9999999.99"),PageWidth()-53))"}
                           : Items{R"(ROut("",11))", R"(RROut("",PageWidth()-53))"};
  freight.insert(freight.end(), {R"(RROut(" ChallanNo : ",13))", R"(RROut(FV(HDRTBL,"PIpackno"),10))",
                                 R"(RROut(" DATE  : "+DToC(FV(HDRTBL,"PIpackdate")),19))"});
  code_block(b, freight);
  Items adjustment = purchase ? Items{R"(ROut("Oth.Adj. : ",11))", R"(RROut(Tran(FV(HDRTBL,"PIothadj"),"9999999.99"),PageWidth()-53))"}
                              : Items{R"(ROut("",11))", R"(RROut("",PageWidth()-53))"};
  adjustment.insert(adjustment.end(), {R"(RROut(" METHOD    : ",13))", R"(RROut(FV(HDRTBL,"PIpmname"),10))",
                                       R"(RROut(" Due Dt: "+DToC(FV(HDRTBL,"PIduedate")),19))"});
  code_block(b, adjustment);
  code_block(b, {"ROutUnderLine()"});

  // The detailed layout's two caption rows, compressed.
  code_block(b, when_all("Detailed", {R"(ROut("Product ",8,_LEFT,_COMPRESS))",
                                      R"(RROut("Product Name ",21,_LEFT,_COMPRESS))",
                                      R"(RROut("Packing ",8,_LEFT,_COMPRESS))",
                                      "RROut(BTNAME,10,_LEFT,_COMPRESS)",
                                      R"(RROut(" Bill",5,_RIGHT,_COMPRESS))",
                                      R"(RROut(" Free",5,_RIGHT,_COMPRESS))",
                                      R"(RROut("   Purch",8,_RIGHT,_COMPRESS))",
                                      R"(RROut(" Disc.",6,_RIGHT,_COMPRESS))",
                                      excise_caption(" Net Amt. ", "     Unit "),
                                      R"(RROut("   Amount",9,_RIGHT,_COMPRESS))",
                                      R"(RROut("Repl ",5,_RIGHT,_COMPRESS))",
                                      R"(RROut(iif(USEEXPIRY," Exp. ",""),,_LEFT,_COMPRESS))",
                                      R"(RROut(" Tax  ",6,_LEFT,_COMPRESS))",
                                      R"(RROut(iif(mTPFlag,"  TPR",""),,_RIGHT,_COMPRESS))",
                                      R"(RROut("   Trade",8,_RIGHT,_COMPRESS))",
                                      R"(RROut("   Sales",8,_RIGHT,_COMPRESS))",
                                      R"(RROut("  M.R.P.",8,_RIGHT,_COMPRESS))",
                                      "RROut(alltrim(OTHPRICE),8,_RIGHT,_COMPRESS)",
                                      R"(RROut("     Net",8,_RIGHT,_COMPRESS))"}));
  code_block(b, when_all("Detailed", {R"(ROut("Code    ",8,_LEFT,_COMPRESS))",
                                      R"(RROut("",21,_LEFT,_COMPRESS))",
                                      R"(RROut("",8,_LEFT,_COMPRESS))",
                                      R"(RROut("",10,_LEFT,_COMPRESS))",
                                      R"(RROut("  Qty",5,_RIGHT,_COMPRESS))",
                                      R"(RROut("  Qty",5,_RIGHT,_COMPRESS))",
                                      R"(RROut("    Rate",8,_RIGHT,_COMPRESS))",
                                      R"(RROut("    % ",6,_RIGHT,_COMPRESS))",
                                      excise_caption(" FOR T.D. ", "   Excise "),
                                      R"(RROut("",9,_RIGHT,_COMPRESS))",
                                      R"(RROut(" Qty.",5,_RIGHT,_COMPRESS))",
                                      R"(RROut(iif(USEEXPIRY,"  Dt. ",""),,_LEFT,_COMPRESS))",
                                      R"(RROut("",6,_LEFT,_COMPRESS))",
                                      R"(RROut(iif(mTPFlag,"     ",""),,_RIGHT,_COMPRESS))",
                                      R"(RROut("    Rate",8,_RIGHT,_COMPRESS))",
                                      R"(RROut("    Rate",8,_RIGHT,_COMPRESS))",
                                      R"(RROut("        ",8,_RIGHT,_COMPRESS))",
                                      R"(RROut("    Rate",8,_RIGHT,_COMPRESS))",
                                      R"(RROut("    Rate",8,_RIGHT,_COMPRESS))"}));
  // The summary layout's caption row, normal pitch.
  code_block(b, when_all("!Detailed", {R"(ROut("PARTICULARS",21))",
                                       R"(RROut("PACKING ",8))",
                                       "RROut(BTNAME,10)",
                                       R"(RROut(" QTY.+F/R ",9,_CENTER))",
                                       R"(RROut(iif(USEEXPIRY," EXP. ",""),,_RIGHT))",
                                       R"(RROut("RATE",8,_RIGHT))",
                                       R"(RROut(" DISC%",6,_RIGHT))",
                                       R"(RROut("S.RATE",PageWidth()-78,_RIGHT))",
                                       R"(RROut("AMOUNT",10,_RIGHT))"}));
  code_block(b, {"ROutUnderLine()"});
}

void write_detail() {
  const char* b = "DtlLine";
  line(b, "**Detail  (Use mNetDisc to print Net Discount as per sales rate)");
  code_block(b, when_all("Detailed",
                         {R"(ROut(PadR(FV(STOCKTBL,"STpdcode"),7)+" ",8,_LEFT,_COMPRESS))",
                          R"(RROut(PadR(FV(PRODTBL,"PDname"),20)+" ",21,_LEFT,_COMPRESS))",
                          R"(RROut(PadR(mpack,7)+" ",8,_LEFT,_COMPRESS))",
                          R"(RROut(FV(STOCKTBL,"STbhno"),10,_LEFT,_COMPRESS))",
                          "RROut(mQty1,5,_RIGHT,_COMPRESS)",
                          "RROut(mQty2,5,_RIGHT,_COMPRESS)",
                          R"(RROut(Tran(FV(STOCKTBL,"STrate")/Max(FV(STOCKTBL,"STboxsize"),1),"99999.99"),8,_RIGHT,_COMPRESS))",
                          R"(RROut(" "+TransFormZ(FV(STOCKTBL,"STdiscount"),"99.99"),6,_RIGHT,_COMPRESS))",
                          std::string("RROut(iif(") + kNoExcise +
                              R"(,""," "+Tran(FV(STOCKTBL,"STextdon")/Max(FV(STOCKTBL,"STboxsize"),1),"99999.99")),,_RIGHT,_COMPRESS))",
                          R"(RROut(Tran(mamt,"999999.99"),9,_RIGHT,_COMPRESS))",
                          R"(RROut(" "+TransFormZ(FV(STOCKTBL,"STreplqty"),"9999"),5,_RIGHT,_COMPRESS))",
                          R"(RROut(iif(USEEXPIRY," "+mDt,""),,_LEFT,_COMPRESS))",
                          R"(RROut(" "+FV(STOCKTBL,"STtxseqno"),6,_LEFT,_COMPRESS))",
                          R"(RROut(iif(mTPFlag," "+Tran(FV(STOCKTBL,"STdisctpr")/Max(FV(STOCKTBL,"STboxsize"),1),"9.99"),""),,_RIGHT,_COMPRESS))",
                          R"(RROut(Tran(FV(BATCHTBL,"BHtprice"),"99999.99"),8,_RIGHT,_COMPRESS))",
                          R"(RROut(Tran(FV(BATCHTBL,"BHsprice"),"99999.99"),8,_RIGHT,_COMPRESS))",
                          R"(RROut(Tran(FV(BATCHTBL,"BHmrp")   ,"99999.99"),8,_RIGHT,_COMPRESS))",
                          R"(RROut(Tran(FV(BATCHTBL,"BHiprice"),"99999.99"),8,_RIGHT,_COMPRESS))",
                          R"(RROut(Tran(FV(BATCHTBL,"BHnprice"),"99999.99"),8,_RIGHT,_COMPRESS))"}));
  code_block(b, when_all("!Detailed",
                         {R"(ROut(PadR(FV(PRODTBL,"PDname"),20)+" ",21))",
                          R"(RROut(PadR(mPack,7)+" ",8))",
                          R"(RROut(FV(STOCKTBL,"STBhNo"),10))",
                          "RROut(mQTY,iif(mqtyfont=_NORMAL,9,9*1.7),_CENTER,mqtyfont)",
                          R"(RROut(iif(USEEXPIRY," "+mDT,""),,_RIGHT))",
                          R"(RROut(Trans(FV(STOCKTBL,"STrate")/Max(FV(STOCKTBL,"STboxsize"),1),"99999.99"),8,_RIGHT))",
                          R"(RROut(Trans(FV(STOCKTBL,"STDiscount"),"99.99"),5,_RIGHT))",
                          R"(RROut(Trans(FV(BATCHTBL,"BHSPrice")/Max(FV(BATCHTBL,"BHboxsize"),1),"99999.99"),8,_RIGHT))",
                          R"(RROut(Trans(mamt,"9999999.99"),10,_RIGHT))"}));
}

// The return section, commented out: a user takes a line over by removing
// its "*" (and giving the block a size in FirstLine).
void write_return_comments() {
  const char* h = "PIReturn";
  line(h,
       R"(* PIReturn 5 * 2 Lines for Header, Line for Detail depend on PIRETDTL (Default 2 It Must be 2 to print CDTYPE = "C" or "D" ), 1 Line FOR Total)");
  line(h,
       R"(*{||iif(CrDrLine,ROut("GOODS REPLACEMENT DETAILS",,,_UL),ROut("B:Breakage"+iif(USEEXPIRY,"/E:Expiry","")+"/P:Price Diff./R:Returns/T:Replacement",,,_UL))})");
  line(h,
       R"(*{||ROut("Particulars",28,_LEFT,_ELITE_UL),RROut("Quantity ",9,_LEFT,_ELITE_UL),RROut(AllTrim(BTNAME),10,_LEFT,_ELITE_UL),RROut(" MRP/Rate",9,_RIGHT,_ELITE_UL),RROut("",15,_LEFT,_ELITE_UL),RROut("  Recd.Amt",10,_RIGHT,_ELITE_UL),RROut("  Repl.Amt",10,_RIGHT,_ELITE_UL)})");
  const char* d = "PIRetDtl";
  line(d,
       R"(*{||iif(FV(CDTBL,"CDTYPE")$"CD",ROut(PadR(FV(CDTBL,"CDTYPE")+":"+AllTrim(AccountName(FV(CDTBL,"cdpostac")))+":"+FV(CDTBL,"cdremarks"),71),71,_LEFT,_ELITE),NIL),iif(FV(CDTBL,"CDTYPE")$"CD",RROut(Tran(FV(CDTBL,"CDAMOUNT"),"9999999.99"),10,_RIGHT,_ELITE),NIL)})");
  line(d,
       R"(*{||iif(FV(CDTBL,"CDTYPE")$"CD",NIL,ROut(FV(CDTBL,"CDTYPE")+":"+PadR(FV(PRODTBL,"PDname"),17)+" "+PadR(mpack,7),28,_LEFT,_ELITE)),iif(FV(CDTBL,"CDTYPE")$"CD",NIL,RROut(Tran(FV(CDTBL,"cdqty"),"99999.99")+" ",9,_RIGHT,_ELITE)),iif(FV(CDTBL,"CDTYPE")$"CD",NIL,RROut(FV(CDTBL,"cdbhno"),10,_LEFT,_ELITE)),iif(FV(CDTBL,"CDTYPE")$"CD",NIL,RROut(Tran(mCDPRICE,"99999.99"),9,_RIGHT,_ELITE)),iif(FV(CDTBL,"CDTYPE")$"CD",NIL,RROut(" "+mSCHEME,15,_LEFT,_ELITE)),iif(FV(CDTBL,"CDTYPE")$"CD",NIL,RROut(iif(FV(CDTBL,"CDTYPE")<>"T",Tran(FV(CDTBL,"CDAMOUNT"),"9999999.99"),""),10,_RIGHT,_ELITE)),iif(FV(CDTBL,"CDTYPE")$"CD",NIL,RROut(iif(FV(CDTBL,"CDTYPE")=="T",Tran(FV(CDTBL,"CDAMOUNT"),"9999999.99"),""),10,_RIGHT,_ELITE))})");
  line(d, R"(*{||RROut(" "+FV(CDTBL,"cdremarks"),,_LEFT,_ELITE)})");
  line(d,
       R"(*{||ROut(iif(CrDrLine,"GOODS REPLACED AGAINST CREDIT NOTE NO."," Cr/Dr Note No.")+" "+mvno,52,_LEFT,_ELITE),RROut("TOTAL==>",9,_RIGHT,_ELITE),RROut(Tran(mRecdAmt,"9999999.99"),20,_RIGHT,_ELITE),RROut(Tran(mReplAmt,"9999999.99"),10,_RIGHT,_ELITE),ROut("",61),RROut(iif(CrDrLine,"DIFF. ","  NET DIFF. "),20,_RIGHT,_ELITE),RROut(Tran(mRecdAmt-mReplAmt,"9999999.99"),10,_RIGHT,_ELITE)})");
}

void write_note_list() {
  const char* h = "crHLine";
  line(h, "* Purchase Invoice : Print Debit/Credit Notes (crline) (Use VoucherNo:mvno,Ref.V.No.:mrefvno)");
  line(h, R"(ROut("Debit Note/Replacement/Advances",32,_LEFT,_EMPH_DS_UL))");
  statement(h, {R"(ROut("Date",9))", R"(RROut("Description",40))", R"(RROut("Amount",12,_RIGHT))"});
  statement(h, {R"(ROut(Repl("-",8)+" ",9))", R"(RROut(Repl("-",40)+" ",41))", R"(RROut(Repl("-",12) ))"});
  statement("crDLine", {R"(ROut(Dtoc2(mdate)+" ",9))", R"(RROut(mremark+" ",41))",
                        R"(RROut(Tran(Abs(mamt),"999999999.99"),12,_RIGHT))"});
  const char* f = "crFLine";
  statement(f, {R"(ROut("",PageWidth()-38+25))", R"(RROut("------------",12,_RIGHT))"});
  statement(f, {R"(ROut("",Pagewidth()-38))", R"(RROut(iif(crdramt<0,"Less : ","Add  : ")+"Rs.",25))",
                R"(RRout(Tran(Abs(crdramt),"999999999.99"),12,_RIGHT))"});
  line(f, "{||.t.}");
  line(f, "**Footer");
}

void write_totals() {
  const char* b = "PiFooter";
  code_block(b, {"ROutUnderLine()"});
  Items totals = when_all("Detailed", {R"(ROut(" T O T A L ",40,,_COMPRESS))", "RROut(totmQty,14,_RIGHT,_COMPRESS)",
                                       R"(RROut("",13,_LEFT,_COMPRESS))",
                                       R"(RROut(TransFormZ(totamt,"9999999.99"),11,_RIGHT,_COMPRESS))",
                                       R"(RROut(" Net Amt.:",10,_RIGHT,_COMPRESS))",
                                       R"(RROut(Tran(mnetamt,"9999999.99"),11,_RIGHT,_COMPRESS))"});
  const Items summary = when_all("!Detailed", {R"(ROut(" T O T A L",PageWidth()-52))", "RROut(TotmQty,12,_RIGHT)",
                                               R"(RROut("       Net Amt : ",18,_LEFT))",
                                               R"(RROut(Trans(mNetAmt,"99999999.99"),11,_RIGHT))",
                                               R"(RROut(Trans(TotAmt ,"99999999.99"),11,_RIGHT))"});
  totals.insert(totals.end(), summary.begin(), summary.end());
  code_block(b, totals);
  code_block(b, {"ROutUnderLine()"});
  line(b, "ROut()");
  line(b, "ROut()");
  line(b, "***End Of File");
}

}  // namespace

bool CREATEPRFMT(const rt::Usual& kind) {
  // A kind left unchosen keeps the preset "Purchase".
  const bool purchase = !(kind.is_string() && kind.as_string() == "I");
  write_first_line();
  write_heading(purchase);
  write_detail();
  write_return_comments();
  write_note_list();
  write_totals();
  return true;
}

}  // namespace quim::report::formats
