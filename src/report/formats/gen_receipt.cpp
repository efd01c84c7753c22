// The default layouts of the receipt, the VAT summary, the issued cheque and
// the stock-location transfer.
#include <algorithm>
#include <string>
#include <vector>

#include "report/formats/fmtarray.h"
#include "report/formats/gen_context.h"
#include "report/formats/generators.h"
#include "util/messages.h"

namespace quim::report::formats {

namespace {

constexpr const char* kBlank = R"({||ROut()})";
constexpr const char* kEndOfFile = "***End Of File";

void blank_rows(std::string_view block, int n) {
  for (int i = 0; i < n; ++i) write_line(block, kBlank);
}

}  // namespace

bool CREATERCFMT() {
  write_line("FirstLine", "{||Lines := 28,PageLength(36)}");
  const char* L = "Lines";
  write_line(L, R"({||ROut(mname,PageWidth()/2,_CENTER,_EXP)})");
  write_line(L, R"({||ROut(AllTrim(maddress)+", Ph."+AllTrim(mphone1),PageWidth(),_CENTER)})");
  write_line(L, R"({||ROut(" Receipt ",PageWidth(),_CENTER,_DS)})");
  write_line(L, R"({||ROut("==============",PageWidth(),_CENTER,_DS)})");
  blank_rows(L, 1);
  write_statement(L, {R"({||ROut("No. : ",6),)",
                      R"(   RROut(FV(RD1TBL,"rd1sr")+"-"+PadL(AllTrim(Str(FV(RD1TBL,"rd1rcptno"))),5,"0"),7,_LEFT,_EXP),)",
                      R"(   RROut("",PageWidth()-38),)", R"(   RROut("Dated : ",8),)", R"(   RROut(DToC(mdate),10)})"});
  blank_rows(L, 1);
  write_statement(L, {R"({||ROut("",14),)", R"(   RROut("Received with thanks from ",26),)",
                      R"(   RROut("M/s "+FV(CUSTTBL,"cuname"),39,_LEFT,_UL)})"});
  blank_rows(L, 1);
  write_line(L, R"({||ROut(AllTrim(FV(CUSTTBL,"cuaddress1"))+)"
                R"(iif(Empty(FV(CUSTTBL,"cuaddress2")),"",","+AllTrim(FV(CUSTTBL,"cuaddress2")))+)"
                R"(iif(Empty(FV(CUSTTBL,"custation")),"",","+AllTrim(FV(CUSTTBL,"custation"))),PageWidth(),_LEFT,_UL)})");
  blank_rows(L, 1);
  write_statement(L, {R"({||ROut("the sum of Rupees ",18),)",
                      R"(   RROut(mamtwords+" Only",iif(Len(mamtwords)>60,60*1.7,60),_LEFT,)"
                      R"(iif(Len(mamtwords)>60,_COMPRESS,_NORMAL))})"});
  blank_rows(L, 1);
  write_statement(L, {R"({||ROut("by ",3),)",
                      R"(   RROut(iif(!bank,"Cash ","Cheque "),NIL,_LEFT,_UL),)",
                      R"(   RROut(iif(Empty(mbillnos),""," against Bill No. ")),)",
                      R"(   RROut(mbillnos,PageWidth()-30,_LEFT,_UL)})"});
  blank_rows(L, 1);
  write_line(L, R"({||ROut(iif(bank,"Cheque Detail :",""),20,_LEFT,_DS)})");
  blank_rows(L, 1);
  write_statement(L, {R"({||iif(Bank,ROut("Cheque No. "),NIL),)",
                      R"(   iif(Bank,RROut(FV(RD1TBL,"RD1CHQNO"),NIL,_LEFT,_UL),NIL),)",
                      R"(   iif(Bank,RROut(" Dated : "),NIL),)",
                      R"(   iif(Bank,RROut(Dtoc2(FV(RD1TBL,"rd1chqdt")),NIL,_LEFT,_UL),NIL),)",
                      R"(   iif(Bank .and. !Empty(FV(RD1TBL,"rd1bank")),RROut(" Bank : "),NIL),)",
                      R"(   iif(Bank .and. !Empty(FV(RD1TBL,"rd1bank")),)"
                      R"(RROut(FV(RD1TBL,"rd1bank"),NIL,_LEFT,_UL),NIL)})"});
  blank_rows(L, 1);
  write_statement(L, {R"({||ROut(""),)",
                      R"(   RROut(iif(Empty(FV(RD1TBL,"RD1REBATE")),Space(20),)"
                      R"(" Rebate  "+Tran(FV(RD1TBL,"RD1REBATE"),"99999999.99")),20),)",
                      R"(   BarOut("",38,_RIGHT),)",
                      R"(   RROut(iif(Empty(FV(RD1TBL,"RD1Intr")),Space(PageWidth()-58),)"
                      R"(" Interest "+Tran(FV(RD1TBL,"RD1Intr"),"99999999.99")),PageWidth()-58,_RIGHT)})"});
  write_statement(L, {R"({||ROut(""),)",
                      R"(   iif(Empty(FV(RD1TBL,"RD1REBATE")),RROut(Space(20),20),BarOut(_hzbar,20)),)",
                      R"(   BarOut("",38,_RIGHT),)",
                      R"(   iif(Empty(FV(RD1TBL,"RD1Intr")),RROut(Space(PageWidth()-58),PageWidth()-58),)"
                      R"(BarOut(_hzbar,PageWidth()-58))})"});
  write_statement(L, {R"({||ROut(""),)", R"(   RROut(" Rs. "+Tran(FV(RD1TBL,"rd1amtrecd"),"999999999.99 "),25),)",
                      R"(   RROut("For "+AllTrim(mname),PageWidth()-25,_RIGHT)})"});
  write_statement(L, {R"({||ROut(""),)", R"(   BarOut(_hzbar,20)})"});
  blank_rows(L, 1);
  write_line(L, "{||ROutUnderline()}");
  blank_rows(L, 3);
  write_line(L, kEndOfFile);
  return true;
}

bool CREATECHQUEFMT() {
  write_line("FirstLine", "{||Lines := 9}");
  const char* L = "Lines";
  write_line(L, R"({||ROut(DToC(mChqDate),PageWidth(),_RIGHT)})");
  write_line(L, R"({||ROut("",6),RROut(mPayee,PageWidth()-5,_LEFT)})");
  blank_rows(L, 1);
  write_line(L, R"({||ROut("",6),RROut(AllTrim(mAmtInWords)+" Only",PageWidth(),_LEFT,)"
                R"(iif(Len(mAmtInWords)>60,_COMPRESS,_NORMAL))})");
  write_line(L, R"({||ROut(Tran(mChqAmount,"999999999.99 "),PageWidth(),_RIGHT)})");
  blank_rows(L, 1);
  write_line(L, R"({||ROut("===============",PageWidth(),_CENTER,_DS)})");
  write_line(L, R"({||ROut(" Ac/Payee Only ",PageWidth(),_CENTER,_DS)})");
  write_line(L, R"({||ROut("===============",PageWidth(),_CENTER,_DS)})");
  write_line(L, kEndOfFile);
  return true;
}

bool CREATESTKLOCFMT() {
  write_line("FirstLine", "* Header Part : Stock Location Transfer");
  write_line("FirstLine", "{||PageHeader:=8,DetailLine:=1,PageFooter:=6,PageWidth:=79,PageLength:=36}");
  const char* H = "PageHeader";
  const char* rule = "{||ROutUnderLine()}";
  write_line(H, R"({||ROut(AllTrim(RSTPRMPT)+" No:",8),RROut(mrstno,11),)"
                R"(RROut(mname,(PageWidth()-37)/2,_CENTER,_EXP),)"
                R"(RROut("  Ph.:"+"O:"+AllTrim(mphone1)+",R:"+AllTrim(mresphone),18*1.7,_LEFT,_COMPRESS)})");
  write_line(H, R"({||ROut("CST No.:",8),RROut(mcstno,11),RROut(maddress,PageWidth()-37,_CENTER),)"
                R"(RROut(" DL No.:"+mlicno,18*1.7,_LEFT,_COMPRESS)})");
  write_line(H, R"({||ROut("Stock Location Transfer",PageWidth(),_CENTER)})");
  write_line(H, rule);
  write_line(H, R"({||ROut("To Location :",11),RROut(mToLocName,PageWidth()-53),RROut("Transfer No.:",13),)"
                R"(RROut(Tran(FV(STKTFHDR,"ToSeqno"),"99999"),10),RROut(" DATE  : "+DToC(FV(STKTFHDR,"ToDate")),19)})");
  write_line(H, rule);
  write_line(H, R"({||ROut("Fr.Location",16),RROut("Product Name ",19),RROut("Packing",10),RROut("Batch",8),)"
                R"(RROut("MRP",8),RROut("QTY",5),RROut("AMOUNT",8)})");
  write_line(H, rule);
  const char* D = "DetailLine";
  write_line(D, "* Detail Line **mamt:=mrp*tfrqty");
  write_line(D, R"({||ROut(""),RROut(PadR(mfrmLocName,16)),RROut(AllTrim(FV(PRODTBL,"PDNAME")),19),)"
                R"(RROut(PadR(mPack,10)),RROut(AllTrim(FV(STKTFDTL,"STKBHNO")),8),)"
                R"(RROut(Tran(FV(STKTFDTL,"STKBHMRP"),"99999.99"),8),RROut(Tran(FV(STKTFDTL,"STKTRNQTY"),"99999"),7),)"
                R"(RROut(Tran(mAmt,"99999.99"),8)})");
  const char* F = "PageFooter";
  write_line(F, "* Footer Part");
  write_line(F, R"({||ROut(""),RROut(PadR(FV(STKTFHDR,"TORemark"),PageWidth()))})");
  write_line(F, rule);
  write_line(F, R"({||ROut(""),RROut("Total Amount",20),RROut(Tran(TotAmt,"99999.99"))})");
  write_line(F, rule);
  blank_rows(F, 2);
  write_line(F, kEndOfFile);
  return true;
}

namespace {

// The particulars as the inside of a string literal: control characters
// dropped, and the delimiters chosen so that nothing in the text can end the
// literal early ("..." unless the text holds a double quote, then '...'; a
// text holding both has its double quotes made single).
struct Literal {
  std::string text;
  char quote = '"';
};

Literal particulars_literal(std::string_view raw) {
  Literal l;
  for (char c : raw)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) l.text += c;
  if (l.text.find('"') == std::string::npos) return l;
  if (l.text.find('\'') == std::string::npos) {
    l.quote = '\'';
  } else {
    std::replace(l.text.begin(), l.text.end(), '"', '\'');
  }
  return l;
}

std::string text_of(const rt::Usual& v) { return v.is_string() ? std::string(v.as_string()) : std::string(); }

std::string padded(std::string s, std::size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

}  // namespace

bool CREATEVSFMT(const rt::Usual& variables) {
  struct Row {
    std::string amount;
    Literal particulars;
  };
  std::vector<Row> rows;
  if (variables.is_array()) {
    const rt::Array list = variables.as_array();
    for (std::size_t i = 1; i <= list.size(); ++i) {
      Row r;
      if (list[i].is_array()) {
        const rt::Array row = list[i].as_array();
        if (row.size() >= 1) r.amount = text_of(row[1]);
        if (row.size() >= 2) r.particulars = particulars_literal(text_of(row[2]));
      }
      rows.push_back(std::move(r));
    }
  }
  if (rows.empty()) {
    util::error_box("InSufficient Data To Create Format\r\nUse 'Print VAT SUMMARY' Report");
    return false;
  }
  std::size_t amount_width = 0, particulars_width = 0;
  for (const Row& r : rows) {
    amount_width = std::max(amount_width, r.amount.size());
    particulars_width = std::max(particulars_width, r.particulars.text.size());
  }
  // The rule sets the last nine rows apart from the ones before them.
  const long ninth_from_end = static_cast<long>(rows.size()) - 8;

  write_line("FirstLine", "{|| lCheckPage:=.t.,HeadLines:=8}");
  const char* H = "HeadLines";
  const char* rule = "ROutUnderLine()";
  write_line(H, "{|| ROut(AllTrim(mName)           ,PageWidth()/2 ,_CENTER,_EXP)}");
  write_line(H, "{|| RROut(AllTrim(mAddress)       ,PageWidth(),_CENTER,_NORMAL)}");
  write_line(H, R"~({|| ROut("Phone : (O)"+AllTrim(mphone1)+iif(Empty(mresphone),"",",(R)"+AllTrim(mresphone)),)~"
                R"(PageWidth(),_CENTER,_NORMAL)})");
  write_line(H, R"({|| ROut(AllTrim(RSTPRMPT)+" No:"+mRstNo,PageWidth()/2,_LEFT,_NORMAL),)"
                R"(RROut("CST No:"+mcstno,PageWidth()-PageWidth()/2,_RIGHT,_NORMAL)})");
  write_line(H, R"({|| ROut("",10),RROut(AllTrim(mbkname)+" From "+DToC(idate)+" upto "+DToC(ldate),)"
                R"(PageWidth()-20,_CENTER,_NORMAL),RROut("Page No:"+Tran(PageCount(),"99"),10,_RIGHT,_NORMAL)})");
  write_line(H, rule);
  write_line(H, R"({|| ROut("Particulars",PageWidth()-30,_LEFT,_NORMAL),RROut("Amount",20,_RIGHT,_NORMAL)})");
  write_line(H, rule);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (ninth_from_end > 1 && static_cast<long>(i) + 1 == ninth_from_end) write_line(H, rule);
    const Row& r = rows[i];
    std::string line = "{|| Rout(";
    line += r.particulars.quote;
    line += padded(r.particulars.text, particulars_width);
    line += r.particulars.quote;
    line += ",PageWidth()-30,_LEFT,_NORMAL),RROut(Trans(";
    line += padded(r.amount, amount_width);
    line += R"(,"99999999999.99"),20,_RIGHT,_NORMAL)})";
    write_line(H, line);
  }
  write_line(H, rule);
  for (const char* comment :
       {"* EndofFile", "**************", "* //// => Accounts used to summarized data", "**************",
        "* To get any account's transaction's summary amount you can use following code :",
        "* GetGlTransAmt(AccountCode,iDate,lDate)", "**************", "* You can use following variables also ",
        "* SIpostamt,SIabtamt,SItaxamt,SIscamt,SIadscamt,SItaxableamt,SIftaxableamt,SIftaxamt,SImrpvalue,SIfmrpvalue",
        "* PIpostamt,PIabtamt,PItaxamt,PIscamt,PIadscamt,PItaxableamt,PIftaxableamt,PIftaxamt,PImrpvalue,PIfmrpvalue",
        "* SRpostamt,SRabtamt,SRtaxamt,SRscamt,SRadscamt,SRtaxableamt,SRftaxableamt,SRftaxamt,SRmrpvalue,SRfmrpvalue",
        "* PRpostamt,PRabtamt,PRtaxamt,PRscamt,PRadscamt,PRtaxableamt,PRftaxableamt,PRftaxamt,PRmrpvalue,PRfmrpvalue",
        "**************", "* following variables are free,you can use it to add/subtract to variables",
        "* cargo1,cargo2,cargo3,cargo4,cargo5,cargo6,cargo7,cargo8,cargo9,cargo10",
        "* like cargo1:=SITaxamt-SRTaxAmt     ==Net Sales Tax ", "* like cargo1:=SI4_Taxamt+SI8_TaxAmt ==Total tax on Sales ",
        "* End of File"})
    write_line(H, comment);
  return true;
}

}  // namespace quim::report::formats
