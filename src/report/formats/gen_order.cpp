// The default order form ("OF"): a boxed heading with the firm, the party and
// the form's number, date and reference, the header instructions, a caption
// row whose quantity columns follow the switches, one compressed row per
// product, the totals box with the amount in words and the footer
// instructions with the signatory. Every OF format gets the same lines.
#include "report/formats/gen_source.h"
#include "report/formats/generators.h"

namespace quim::report::formats {

namespace {

using source::code_block;
using source::Items;
using source::line;
using source::when;
using source::when_all;

// The width of the "PARTICULARS" column in compressed characters: what the
// page leaves after the fixed columns and the switched-on ones.
constexpr const char* kParticularsWidth =
    "PageWidth()*1.7-51-iif(PrintCompCode,10,0)-iif(mTotQty,12,0)-iif(mOrdQty1,12,0)-iif(mOrdQty2,12,0)-"
    "iif(mOrdQty3,12,0)";

void write_title(std::string_view block) {
  code_block(block,
             {R"(x:=Len(AllTrim(FV(FHTBL,"FHdocname")))+2)", R"(ROut("",(PageWidth()-x)/2))",
              R"(RROut(AllTrim(FV(FHTBL,"FHdocname")),x,_CENTER,_UL))", R"(ROut("",(PageWidth()-x)/2))"},
             "x");
}

Items box_top() { return {R"(ROut(""))", "BarOut(_TLCBAR)", "BarOut(_HZBAR,PageWidth()-2)", "BarOut(_TRCBAR)"}; }
Items box_bottom() { return {R"(ROut(""))", "BarOut(_BLCBAR)", "BarOut(_HZBAR,PageWidth()-2)", "BarOut(_BRCBAR)"}; }

void write_caption_row(std::string_view block) {
  code_block(block, {R"(ROut(""))",
                     "BarOut(_BAR)",
                     R"(RROut("SNO. ",6,,_COMPRESS))",
                     R"(iif(PrintCompCode,RROut("CODE",10,,_COMPRESS),NIL))",
                     std::string(R"(RROut("PARTICULARS",)") + kParticularsWidth + ",,_COMPRESS)",
                     R"(RROut("PACKING",11,,_COMPRESS))",
                     R"(iif(mTotQty ,RROut("QTY+FREE"  ,12,_CENTER,_COMPRESS),NIL))",
                     R"(iif(mOrdQty1,RROut("Order1"    ,12,_RIGHT ,_COMPRESS),NIL))",
                     R"(iif(mOrdQty2,RROut("Order2"    ,12,_RIGHT ,_COMPRESS),NIL))",
                     R"(iif(mOrdQty3,RROut("Order3"    ,12,_RIGHT ,_COMPRESS),NIL))",
                     R"(RROut("CASES" ,07,_RIGHT,_COMPRESS))",
                     R"(RROut("RATE"  ,11,_RIGHT,_COMPRESS))",
                     R"(RROut("AMOUNT",13,_RIGHT,_COMPRESS))",
                     "BarOut(_BAR)"});
}

void write_first_line() {
  line("FirstLine", "* Header Part : Order Form");
  line("FirstLine",
       R"(* SortedItems:=.t. for sorted printing,SortedBy=>"G" for Group Wise Sorting , SortedBy="T" for Tax Wise Sorting ,SortedBy="PDSH" for ShelfWise Sorting)");
  line("FirstLine",
       "{||ffHeader:=11,HeaderLine:=1,SubHeader:=3,PageFooter:=2,PageHeader:=7,ffFooter:=8,FooterLine:=1,"
       "DetailLine:=1,SortedItems:=.f.}");
}

void write_heading() {
  const char* b = "ffHeader";
  write_title(b);
  code_block(b, box_top());
  code_block(b, {R"(ROut(""))", "BarOut(_BAR)", "RROut(mname,(PageWidth()-3)/2,_LEFT,_EXP)", R"(RROut(" "))",
                 "BarOut(_BAR)"});
  code_block(b, {R"(ROut(""))", "BarOut(_BAR)", "RROut(maddress,PageWidth()-22)",
                 R"(RROut(" "+PadR(RSTPRMPT,9)+":"+mrstno,34,_LEFT,_COMPRESS))", "BarOut(_BAR)"});
  code_block(b, {R"(ROut(""))", "BarOut(_BAR)",
                 R"(RROut("PHONE : (O) "+AllTrim(mphone1)+" (R) "+AllTrim(mresphone),PageWidth()-22))",
                 R"(RROut(" "+PadR("C.S.T.",9)+":"+mcstno,34,_LEFT,_COMPRESS))", "BarOut(_BAR)"});
  code_block(b, {R"(ROut(""))", "BarOut(_BAR)", R"(RROut("",PageWidth()-22))",
                 R"(RROut(" "+PadR(AllTrim(DRUGLICNO),9)+":"+mlicno,34,_LEFT,_COMPRESS))", "BarOut(_BAR)"});
  code_block(b, {R"(ROut(""))", "BarOut(_LMCONNECT)", "BarOut(_HZBAR,PageWidth()-45)", "BarOut(_TBAR)",
                 "BarOut(_HZBAR,42)", "BarOut(_RMCONNECT)"});
  code_block(b, {R"(ROut(""))", "BarOut(_BAR)", R"(RROut("M/s ",4))", R"(RROut(FV(ACCOUNTTBL,"acname"),PageWidth()-49))",
                 "BarOut(_BAR)", R"(RROut("NO. :",6))", R"(RROut(PadR(FV(FHTBL,"FHseqno"),5),5,_LEFT,_EXP))",
                 R"(RROut("",11))", R"(RROut("DATE:"+DToC(FV(FHTBL,"FHdate")),15))", "BarOut(_BAR)"});
  code_block(b, {R"(ROut(""))", "BarOut(_BAR)", R"(RROut("",4))", R"(RROut(FV(FHTBL,"FHaddr1"),PageWidth()-49))",
                 "BarOut(_BAR)", R"(RROut("",42))", "BarOut(_BAR)"});
  code_block(b, {R"(ROut(""))", "BarOut(_BAR)", R"(RROut("",4))", R"(RROut(FV(FHTBL,"FHaddr2"),PageWidth()-49))",
                 "BarOut(_BAR)", R"(RROut("REF.  NO. : "+FV(FHTBL,"FHrefno"),27))",
                 R"(RROut("DATE:"+DToC(FV(FHTBL,"FHrefdate")),15))", "BarOut(_BAR)"});
  code_block(b, {R"(ROut(""))", "BarOut(_LMCONNECT)", "BarOut(_HZBAR,PageWidth()-45)", "BarOut(_INVTBAR)",
                 "BarOut(_HZBAR,42)", "BarOut(_RMCONNECT)"});
}

void write_header_instructions() {
  const char* b = "HeaderLine";
  line(b, "* Header Instructions will be printed here by the program");
  code_block(b, {R"(ROut(""))", "BarOut(_BAR)", "RROut(nMemoLine(hinstr,PageWidth()-2,curline),,,_DS)", "BarOut(_BAR)"});
}

void write_sub_header() {
  const char* b = "SubHeader";
  line(b, "* Sub Header Block");
  code_block(b, when_all("hlines>0", {R"(ROut(""))", "BarOut(_LMCONNECT)", "BarOut(_HZBAR,PageWidth()-2)",
                                      "BarOut(_RMCONNECT)"}));
  write_caption_row(b);
  code_block(b, box_bottom());
}

void write_page_header() {
  const char* b = "PageHeader";
  line(b, "* Page Header in case of Continuation");
  write_title(b);
  code_block(b, {"ROut()"});
  code_block(b, {R"(ROut("NO. : ",7,,_DS))", R"(RROut(Tran(FV(FHTBL,"FHseqno"),"99999"),5))",
                 R"(RROut("",PageWidth()-30))", R"(RROut("DATE:",5,,_DS))", R"(RROut(DToC(FV(FHTBL,"FHdate")),10))"});
  code_block(b, {"ROut()"});
  code_block(b, box_top());
  write_caption_row(b);
  code_block(b, box_bottom());
}

void write_page_footer() {
  const char* b = "PageFooter";
  line(b, "* Page Footer in case of Continuation");
  code_block(b, {"ROutUnderLine()"});
  code_block(b, {R"(ROut("Continued ...",PageWidth(),_RIGHT))"});
}

void write_detail() {
  const char* b = "DetailLine";
  line(b, "* Detail Line");
  code_block(b,
             {R"(y:=FV(PRODTBL,"pdqzvcode"))",
              R"(z:=FV(PRODTBL,"pdname"))",
              std::string("L:=") + kParticularsWidth,
              R"(ROut(Tran(Sno," 999. "),7,,_COMPRESS))",
              when("PrintCompCode", "RROut(y,9,_LEFT,_COMPRESS)"),
              when("PrintCompCode", R"(RROut(" ",1,,_COMPRESS))"),
              "RROut(z,L,_LEFT,_COMPRESS)",
              R"(RROut(" ",1,,_COMPRESS))",
              "RROut(mpack,10,,_COMPRESS)",
              when("mTotQty", "RROut(mTFdqty1,6,_RIGHT,_COMPRESS)"),
              when("mTotQty", R"(RROut(iif(!Empty(mTFdqty2),"+"," "),2,,_COMPRESS))"),
              when("mTotQty", R"(RROut(iif(!Empty(mTFdqty2),AllTrim(mTFdqty2),""),5,_LEFT,_COMPRESS))"),
              when("mOrdQty1", "RROut(m1Fdqty,12,_RIGHT,_COMPRESS)"),
              when("mOrdQty2", "RROut(m2Fdqty,12,_RIGHT,_COMPRESS)"),
              when("mOrdQty3", "RROut(m3Fdqty,12,_RIGHT,_COMPRESS)"),
              R"(RROut(TransFormZ(FV(FDTBL,"FDcases"),"99999"),7,_RIGHT,_COMPRESS))",
              R"(RROut(Tran(FV(FDTBL,"FDrate"),"99999.99"),11,_RIGHT,_COMPRESS))",
              R"(RROut(Tran(mamt,"99999999.99"),13,_RIGHT,_COMPRESS))"},
             "y,z,L");
}

void write_totals() {
  const char* b = "ffFooter";
  const char* box = "!Empty(tamt)";
  line(b, "* Footer Part");
  code_block(b, when_all(box, box_top()));
  code_block(
      b, when_all(box, {R"(ROut(""))", "BarOut(_BAR)",
                        "RROut(mwamt,(PageWidth()-18)*iif(Len(mwamt)>PageWidth()-18,1.7,1),_LEFT,"
                        "iif(Len(mwamt)>PageWidth()-18,_COMPRESS,_NORMAL))",
                        R"(RROut("TOTAL"))", R"(RROut(Tran(mamt,"99999999.99"),11,_RIGHT))", "BarOut(_BAR)"}));
  for (const char* n : {"1", "2"}) {
    const std::string extra = std::string("!Empty(tamt) .and. !Empty(mamt") + n + ")";
    code_block(b, when_all(extra, {R"(ROut(""))", "BarOut(_BAR)", R"(RROut("",PageWidth()-40))",
                                   std::string("RROut(mline") + n + ",27)",
                                   std::string("RROut(Tran(mamt") + n + R"(,"99999999.99"),11,_RIGHT))", "BarOut(_BAR)"}));
  }
  code_block(b, when_all("!Empty(tamt+mamt1+mamt2)",
                         {R"(ROut(""))", "BarOut(_BAR)", R"(RROut("",PageWidth()-23))", R"(RROut("NET AMOUNT",10))",
                          R"(RROut(Tran(tamt,"99999999.99"),11,_RIGHT))", "BarOut(_BAR)"}));
  Items closing = when_all(box, box_bottom());
  closing.push_back(when("Empty(tamt)", "ROutUnderLine()"));
  code_block(b, closing);
  code_block(b, {R"(ROut("For "+Alltrim(mname),PageWidth(),_RIGHT))"});
}

void write_footer_instructions() {
  const char* b = "FooterLine";
  line(b, "* Footer Instructions will be printed here by the program");
  code_block(b, {"ROut(nMemoLine(finstr,PageWidth()-24,CurLine),54,_LEFT,_DS)",
                 "iif(CurLine==4,RROut(AllTrim(msignauth),24,_RIGHT),NIL)"});
  line(b, "* End of File");
}

}  // namespace

bool CREATEFMTORD() {
  write_first_line();
  write_heading();
  write_header_instructions();
  write_sub_header();
  write_page_header();
  write_page_footer();
  write_detail();
  write_totals();
  write_footer_instructions();
  return true;
}

}  // namespace quim::report::formats
