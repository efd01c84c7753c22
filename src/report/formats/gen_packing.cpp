// The default packing slip ("PK"): the firm's heading, a box with the
// customer and the slip's number and date, one row per item, the footer with
// the signatory and the section of the sales returns carried on the slip.
// Pre-printed stationery gets blank rows where the paper carries the heading
// and the footer, with the data at the same rows and columns.
#include "report/formats/gen_packing.h"
#include "report/formats/gen_context.h"
#include "report/formats/gen_source.h"

namespace quim::report::formats {

namespace {

using source::code_block;
using source::Items;
using source::line;

void write_first_line() {
  const char* b = "FirstLine";
  line(b, "*  Header Part , Define PrintDuplicate=.t. to print duplictae massage");
  line(b,
       R"(* SortedItems:=.t. for sorted printing,SortedBy=>"G" for Group Wise Sorting and SortedBy="T" for Tax Wise Sorting,SortedBy="PDSH" for ShelfWise Sorting)");
  line(b, "{||lines:=10,PKFooter:=5,PkDetail:=1,PkRtn:=3,Printed:=.t.}");
}

void write_plain_heading() {
  code_block("Lines",
             {"PrintDuplicate:=.t.", R"(ROut(AllTrim(RSTPRMPT)+" No:",8))", "RROut(mrstno,11)",
              "RROut(mname,(PageWidth()-37)/2,_CENTER,_EXP)",
              R"~(RROut(" "+"Ph.:"+"(O)"+PadL(AllTrim(mphone1),9)+",(R)"+PadL(AllTrim(mresphone),8),17*1.7,_LEFT,_COMPRESS))~"});
  const char* b = "lines";
  code_block(b, {R"(ROut("CST No:",8))", "RROut(mcstno,11)", "RROut(maddress,Pagewidth()-37)",
                 R"(RROut("  "+PadR(AllTrim(DRUGLICNO)+":",7)+PadL(AllTrim(mlicno),10),17*1.7,_LEFT,_COMPRESS ))"});
  code_block(b, {R"(ROut("",(Pagewidth()-12)/2))", R"(RROut("PACKING SLIP",12,_CENTER,_UL))"});
  // The previous page's number in two places, its blank before it: page 2
  // to 10 read "Continued From 1" to "Continued From 9" and a later page's
  // number still fits the sixteen columns.
  code_block(b, {R"(ROut(""))", "BarOut(_TLCBAR)", "BarOut(_HZBAR,Pagewidth()-20)", "BarOut(_TBAR)",
                 R"(iif(NewStart,BarOut(_HZBAR,16),RROut("Continued From"+Str(PageCount()-1,2),16)))",
                 "BarOut(Repl(_HZBAR,1))", "BarOut(_TRCBAR)"});
  code_block(b, {R"(ROut(""))", "BarOut(_BAR)", R"(RROut("M/s "))",
                 R"(RROut(AllTrim(FV(CUSTTBL,"CUNAME")),PageWidth()-48))", R"(RROut(AllTrim(DRUGLICNO)+":",7))",
                 R"(RROut(" "+FV(CUSTTBL,"CUDLNO"),17))", "BarOut(_BAR)", R"(RROut(" No.:"))",
                 R"(RROut(LTrim(Tran(FV(PHTBL,"phseqno"),"999999")),6,_LEFT,_EXP))", "BarOut(_BAR)"});
  code_block(b, {R"(ROut(""))", "BarOut(_BAR)", R"(RROut("",4))",
                 R"(RROut(AllTrim(FV(CUSTTBL,"CUADDRESS1")),Pagewidth()-48))", R"(RROut(AllTrim(RSTPRMPT)+":",7))",
                 R"(RROut(" "+FV(CUSTTBL,"CUSTNO"),17))", "BarOut(_BAR)",
                 R"(RROut(" Date : "+Dtoc2(FV(PACKTBL,"pkdate"))+" ",17))", "BarOut(_BAR)"});
  code_block(b, {R"(ROut(""))", "BarOut(_BAR)", R"(RROut("",4))",
                 R"(RROut(AllTrim(FV(CUSTTBL,"CUADDRESS2"))+" "+AllTrim(FV(CUSTTBL,"CUSTATION")),Pagewidth()-24))",
                 "BarOut(_BAR)", R"(RROut("",17))", "BarOut(_BAR)"});
  code_block(b, {R"(ROut(""))", "BarOut(_BLCBAR)", "BarOut(_HZBAR,PageWidth()-20)", "BarOut(_INVTBAR)",
                 "BarOut(_HZBAR,17)", "BarOut(_BRCBAR)"});
  code_block(b, {R"(ROut("QTY.+F/R " ,10))", R"(RROut("PACKING",11))", R"(RROut("CODE"     ,8))",
                 R"(RROut("PARTICULARS",PageWidth()-49))", "RROut(Upper(BTNAME),11)", R"(RROut("MRP",8,_RIGHT))"});
  code_block(b, {"ROutUnderLine()"});
}

// The rows of the plain heading's box with each caption and box character
// replaced by as many blanks.
void write_preprinted_heading() {
  const char* b = "lines";
  for (int i = 0; i < 4; ++i) line(b, "ROut()");
  code_block(b, {R"(ROut(""))", R"(RROut(" "))", R"(RROut("    "))",
                 R"(RROut(AllTrim(FV(CUSTTBL,"CUNAME")),PageWidth()-48))", R"(RROut(" ",7))",
                 R"(RROut(" "+FV(CUSTTBL,"CUDLNO"),17))", R"(RROut(" "))", R"(RROut("     "))",
                 R"(RROut(LTrim(Tran(FV(PHTBL,"phseqno"),"999999")),6,_LEFT,_EXP))", R"(RROut(" "))"});
  code_block(b, {R"(ROut(""))", R"(RROut(" "))", R"(RROut("",4))",
                 R"(RROut(AllTrim(FV(CUSTTBL,"CUADDRESS1")),Pagewidth()-48))", R"(RROut(" ",7))",
                 R"(RROut(" "+FV(CUSTTBL,"CUSTNO"),17))", R"(RROut(" "))",
                 R"(RROut("        "+Dtoc2(FV(PACKTBL,"pkdate"))+" ",17))", R"(RROut(" "))"});
  code_block(b, {R"(ROut(""))", R"(RROut(" "))", R"(RROut("",4))",
                 R"(RROut(AllTrim(FV(CUSTTBL,"CUADDRESS2"))+" "+AllTrim(FV(CUSTTBL,"CUSTATION")),Pagewidth()-24))",
                 R"(RROut(" "))", R"(RROut("",17))", R"(RROut(" "))"});
  for (int i = 0; i < 3; ++i) line(b, "ROut()");
}

void write_footer(bool plain) {
  const char* b = "PKFooter";
  line(b, "* PKFooter 5 (Totitems:Total Items,Gross Amt:TotAmt)");
  if (!plain) {
    for (int i = 0; i < 5; ++i) line(b, "ROut()");
    return;
  }
  code_block(b, {"ROutUnderLine()"});
  code_block(b, {R"(ROut("For "+alltrim(mname)+" ",Pagewidth(),_RIGHT))"});
  code_block(b, {R"(ROut(iif(!Finished,"Continued on "+padl(PageCount()+1,3)+" ",""),PageWidth(),_LEFT))"});
  line(b, "ROut()");
  code_block(b, {"ROut(alltrim(msignauth),pagewidth(),_RIGHT) "});
}

void write_detail() {
  const char* b = "PKDetail";
  line(b, "* PKDetail 1 (mValue : Gross Value)");
  code_block(b, {"ROut(mqty,iif(mqtyfont=_NORMAL,9,9*1.7),_LEFT,mqtyfont)", "RROut(mpack,11)",
                 R"(RROut(FV(PRODTBL,"pdcode"),7))", R"(RROut(" "))", R"(RROut(FV(PRODTBL,"PDname"),Pagewidth()-50))",
                 R"(RROut(" "))", R"(RROut(FV(PACKTBL,"PKBHno"),10))", "RROut(mrp,9,_RIGHT)"});
}

void write_returns() {
  const char* b = "PKRtnHeader";
  line(b, "* PkRtn 2 (First two Lines for header and rest lines are detail)");
  code_block(b, {R"(ROut("Sales Return Slip Detail",25,_LEFT,_UL))"});
  code_block(b, {R"(ROut("Name",25,_LEFT,_ELITE_UL))", R"(RROut(" Pack.",8,_LEFT,_ELITE_UL))",
                 R"(RROut("Qty.",8,_RIGHT,_ELITE_UL))", R"(RROut(" "+AllTrim(BTNAME),11,_LEFT,_ELITE_UL))",
                 R"(RROut("Rate",8,_RIGHT,_ELITE_UL))", R"(RROut(" "+"Remark",14,_LEFT,_ELITE_UL))",
                 R"(RROut("Amount",10,_RIGHT,_ELITE_UL))"});

  // An adjustment line ("C" or "D") prints its account text over the goods
  // columns; a goods line prints the goods columns.
  const char* adjustment = R"(FV(CDTBL,"CDTYPE")$"CD")";
  const auto goods = [&](const char* item) { return std::string("iif(") + adjustment + ",NIL," + item + ")"; };
  code_block("PKRtnDetail",
             {source::when(adjustment,
                           R"(ROut(PadR(FV(CDTBL,"CDTYPE")+":"+AllTrim(AccountName(FV(CDTBL,"cdpostac")))+":"+FV(CDTBL,"cdremarks"),74),74,_LEFT,_ELITE))"),
              goods(R"(ROut(FV(PRODTBL,"pdname"),25,_LEFT,_ELITE))"), goods(R"(RROut(" "+mpack,8,_LEFT,_ELITE))"),
              goods(R"(RROut(Tran(FV(CDTBL,"cdqty"),"99999.99"),8,_RIGHT,_ELITE))"),
              goods(R"(RROut(" "+FV(CDTBL,"cdbhno"),11,_LEFT,_ELITE))"),
              goods(R"(RROut(Trans(mrate,"99999.99"),8,_RIGHT,_ELITE))"),
              goods(R"(RROut(" "+mremark,14,_LEFT,_ELITE))"),
              R"(RROut(Tran(FV(CDTBL,"CDAMOUNT"),"9999999.99"),10,_RIGHT,_ELITE))"});
  line("PKRtnDetail", "* End of File");
}

}  // namespace

bool CREATEPKFMT(long stationery) {
  const bool plain = stationery == 0;
  write_first_line();
  if (plain)
    write_plain_heading();
  else
    write_preprinted_heading();
  write_footer(plain);
  write_detail();
  write_returns();
  return true;
}

bool CREATEPKFMT() { return CREATEPKFMT(generated_stationery()); }

}  // namespace quim::report::formats
