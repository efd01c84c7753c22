// The default formats of the two letter-like documents: the scheme circular
// and the reminder letter. Neither depends on the stationery or on a
// setting: every format of the type gets the same lines.
#include <string>
#include <string_view>

#include "report/formats/fmtarray.h"
#include "report/formats/generators.h"

namespace quim::report::formats {

namespace {

// One text of a block; a text ending in ";" continues on the next.
void put(std::string_view block, std::string_view text) { FWRITEFMTARR(block, std::string(text) + "\r\n"); }

// The circular's title: the document's name underlined and centred in its
// length plus two, after a blank of half the remaining width.
void scheme_title(std::string_view block) {
  put(block, R"~({|x|x:=Len(AllTrim(FV(FHTBL,"FHdocname")))+2,;)~");
  put(block, R"~(    ROut("",(PageWidth()-x)/2),;)~");
  put(block, R"~(    RROut(AllTrim(FV(FHTBL,"FHdocname")),x,_CENTER,_UL),;)~");
  put(block, R"~(    ROut("",(PageWidth()-x)/2)})~");
}

// The column captions in a box, the page width wide.
void scheme_captions(std::string_view block) {
  put(block, R"~({||ROut(""),BarOut(_TLCBAR),BarOut(_HZBAR,PageWidth()-2),BarOut(_TRCBAR)})~");
  put(block, R"~({||ROut(""),BarOut(_BAR),RROut("SNO.",4),RROut("CODE",6),RROut("PRODUCT NAME",20),RROut("PACKING",8),;)~");
  put(block, R"~(    RROut("COMPANY",Pagewidth()-72),RROut("SCHEME",7,_RIGHT),RROut("DISC.",8,_RIGHT),;)~");
  put(block, R"~(    RROut("DATES",17,_CENTER),BarOut(_BAR)})~");
  put(block, R"~({||ROut(""),BarOut(_BLCBAR),BarOut(_HZBAR,PageWidth()-2),BarOut(_BRCBAR)})~");
}

constexpr std::string_view kEmptyRow = "{||Rout()}";

}  // namespace

bool CREATEFMTSCH() {
  put("FirstLine", "* Header Part : Scheme Circular");
  put("FirstLine", "{||ffHeader:=4,HeaderLine:=1,SubHeader:=3,PageHeader:=5,PageFooter:=2,DetailLine:=1,ffFooter:=2,FooterLine:=1}");

  put("ffHeader", "{||ROut(mname,PageWidth()/2,_CENTER,_EXP)}");
  put("ffHeader", "{||ROut(maddress,PageWidth(),_CENTER)}");
  put("ffHeader", "{||ROut()}");
  scheme_title("ffHeader");

  put("HeaderLine", "* Header Instructions will be printed here by the program");
  put("HeaderLine", "{||ROut(nMemoLine(hinstr,PageWidth(),curline),,,_DS)}");

  put("SubHeader", "* Sub Header Block");
  scheme_captions("SubHeader");

  put("PageHeader", "* Page Header in case of Continuation");
  scheme_title("PageHeader");
  put("PageHeader", "{||ROut()}");
  scheme_captions("PageHeader");

  put("PageFooter", "* Page Footer in case of Continuation");
  put("PageFooter", "{||ROutUnderLine()}");
  put("PageFooter", R"~({||ROut("Continued ...",PageWidth(),_RIGHT)})~");

  // A further scheme of the product of the line before leaves the product
  // columns blank and prints only the scheme.
  constexpr std::string_view d = "DetailLine";
  put("DetailLine", "* Detail Line");
  put(d, R"~({|x,y,z|x:=FV(FDTBL,"FDPDCODE"),y:=FV(PRODTBL,"pdqzvcode"),z:=FV(PRODTBL,"pdname"),;)~");
  put(d, R"~(    iif(PPDCODE<>x,ROut(Tran(sno," 999. "),4),NIL),;)~");
  put(d, R"~(    iif(PPDCODE<>x,iif(PrintCompCode,RROut(y,5*iif(Len(y)>5,1.7,1),_LEFT,iif(Len(y)>5,_COMPRESS,_NORMAL)),RROut(x,5)),NIL),;)~");
  put(d, R"~(    iif(PPDCODE<>x,RROut(" "),NIL),;)~");
  put(d, R"~(    iif(PPDCODE<>x,RROut(z,20*iif(Len(z)>20,1.7,1),_LEFT,iif(Len(z)>20,_COMPRESS,_NORMAL)),NIL),;)~");
  put(d, R"~(    iif(PPDCODE<>x,RROut(" "),NIL),;)~");
  put(d, R"~(    iif(PPDCODE<>x,RROut(mpack,10),NIL),;)~");
  put(d, R"~(    iif(PPDCODE<>x,RROut(FV(GROUPTBL,"gpname"),PageWidth()-72),NIL),;)~");
  put(d, R"~(    iif(PPDCODE<>x,RROut(" "),NIL),;)~");
  put(d, R"~(    iif(PPDCODE==x,ROut("",PageWidth()-28),NIL),;)~");
  put(d, R"~(    RROut(Tran(FV(FDTBL,"FDqty"),"9999"),5,_RIGHT),;)~");
  put(d, R"~(    RROut("+",1),;)~");
  put(d, R"~(    RROut(AllTrim(Tran(FV(FDTBL,"FDfreeqty"),"9999")),3,_LEFT),;)~");
  put(d, R"~(    RROut(Tran(FV(FDTBL,"FDDisc"),"999.99"),7),;)~");
  put(d, R"~(    RROut(Dtoc2(FV(FDTBL,"FDschdt1")),8),;)~");
  put(d, R"~(    RROut("-",1),;)~");
  put(d, R"~(    RROut(Dtoc2(FV(FDTBL,"FDschdt2")),8)})~");

  put("ffFooter", "* Footer Part");
  put("ffFooter", "{||ROutUnderLine()}");
  put("ffFooter", R"~({||ROut("For "+Alltrim(mname),PageWidth(),_RIGHT)})~");

  put("FooterLine", "* Footer Instructions will be printed here by the program");
  put("FooterLine", "{||ROut(nMemoLine(finstr,PageWidth()-24,CurLine),54,_LEFT,_DS),;");
  put("FooterLine", "iif(CurLine==4,RROut(AllTrim(msignauth),24,_RIGHT),NIL)}");
  put("FooterLine", "* End of File");
  return true;
}

bool CREATEREMLETFMT() {
  put("FirstLine", "* Header Part ");
  put("FirstLine", "{||Lines:=24,RemFooter:=18}");

  constexpr std::string_view l = "Lines";
  put(l, "{||Rout(mname   ,PageWidth()/2,_CENTER,_EXP)}");
  put(l, "{||Rout(maddress,PageWidth()  ,_CENTER)}");
  put(l, kEmptyRow);
  put(l, "{||RoutUnderLine()}");
  put(l, R"~({||Rout("M/s ",4,,_DS),RRout(AllTrim(mAcName),,,_DS)})~");
  put(l, R"~({||Rout("",4,,_DS),RRout(AllTrim(FV(CUSTTBL,"CUADDRESS1")),,,_DS)})~");
  put(l, R"~({||Rout("",4,,_DS),RRout(AllTrim(FV(CUSTTBL,"CUADDRESS2")),,,_DS)})~");
  put(l, R"~({||Rout("",4,,_DS),;)~");
  put(l, R"~(    RRout(AllTrim(mAcStation)+iif(!Empty(FV(CUSTTBL,"cupincode")),"-","")+AllTrim(FV(CUSTTBL,"cupincode")),,,_DS)})~");
  put(l, kEmptyRow);
  put(l, kEmptyRow);
  put(l, "{||Rout(\"Sub: Outstanding bills as on \"+dtoc(MREMDATE)\t)}");
  put(l, R"~({||Rout(Repl("-",40))})~");
  for (int i = 13; i <= 15; ++i) put(l, kEmptyRow);
  put(l, R"~({||Rout("Dear sir,")})~");
  put(l, kEmptyRow);
  put(l, kEmptyRow);
  put(l, R"~({||Rout("The following bills are outstanding as on the above date as per our records.")})~");
  put(l, R"~({||Rout("You are kindly requested to arrange for the payments at the earliest.")})~");
  put(l, "{||RoutUnderLine()}");
  put(l, R"~({||Rout(Dtoc2(mremdate),8,_CENTER,_COMPRESS),RRout(" ",1,_LEFT,_COMPRESS),;)~");
  put(l, R"~(    RRout("BILL",38,_CENTER,_COMP_UL),RRout(" ",1,_LEFT,_COMPRESS),RRout(" ",1,_LEFT,_COMPRESS),;)~");
  put(l, R"~(    RRout("AGEING PERIOD",63,_CENTER,_COMP_UL),RRout(" ",1,_LEFT,_COMPRESS),RRout("Net",13,_RIGHT,_COMPRESS)})~");
  put(l, R"~({||Rout("DATE",8,_CENTER,_COMPRESS),RRout(" No.",12,_LEFT,_COMPRESS),RRout("Due Date ",9,_LEFT,_COMPRESS),;)~");
  put(l, R"~(    RRout("Days",4,_RIGHT,_COMPRESS),RRout("Amount",13,_RIGHT,_COMPRESS),RRout(" ",1,_LEFT,_COMPRESS),;)~");
  put(l, R"~(    RRout(mCol1Caption,13,_RIGHT,_COMPRESS),RRout(mCol2Caption,13,_RIGHT,_COMPRESS),;)~");
  put(l, R"~(    RRout(mCol3Caption,13,_RIGHT,_COMPRESS),RRout(mCol4Caption,13,_RIGHT,_COMPRESS),;)~");
  put(l, R"~(    RRout(mCol5Caption,13,_RIGHT,_COMPRESS),RRout("OutStandings",13,_RIGHT,_COMPRESS),;)~");
  put(l, R"~(    iif(lPrintInterest,RRout("Interest",9,_RIGHT,_COMPRESS),NIL)})~");
  put(l, "{||RoutUnderLine()}");

  constexpr std::string_view f = "RemFooter";
  put(f, "* FootLines ");
  put(f, "{||RoutUnderLine()}");
  put(f, R"~({||Rout("",34,,_COMPRESS),RRout(cACTTRAN(mtotamount,"9999999999.99"),13,_RIGHT,_COMPRESS),;)~");
  put(f, R"~(    RRout(cACTTRAN(mCol1total,"9999999999.99"),13,_RIGHT,_COMPRESS),;)~");
  put(f, R"~(    RRout(cACTTRAN(mCol2total,"9999999999.99"),13,_RIGHT,_COMPRESS),;)~");
  put(f, R"~(    RRout(cACTTRAN(mCol3total,"9999999999.99"),13,_RIGHT,_COMPRESS),;)~");
  put(f, R"~(    RRout(cACTTRAN(mCol4total,"9999999999.99"),13,_RIGHT,_COMPRESS),;)~");
  put(f, R"~(    RRout(cACTTRAN(mCol5total,"9999999999.99"),13,_RIGHT,_COMPRESS),;)~");
  put(f, R"~(    RRout(cACTTRAN(mtotDueAmt,"9999999999.99"),13,_RIGHT,_COMPRESS),;)~");
  put(f, R"~(    iif(lPrintInterest,RRout(TRANS(InterestTotal,"999999.99"),9,_RIGHT,_COMPRESS),NIL)})~");
  put(f, "{||RoutUnderLine()}");
  put(f, R"~({||Rout("A/C BALANCE "+cACTTRAN(FV(ACCOUNTTBL,"accurbal"),"9999999999999.99"),PageWidth(),_RIGHT)})~");
  put(f, "{||RoutUnderLine()}");
  put(f, R"~({||iif(!Empty(mRemAmt),Rout("Please note that a sum of Rs. "+alltrim(trans(mRemAmt,"99999999.99"))+" is outstanding"+;)~");
  put(f, R"~(    iif(!Empty(mremdays)," for more than "+alltrim(trans(mremdays,"999"))+" days.",".")),Rout())})~");
  put(f, R"~({||Rout("Please arrange for remittance of this amount immediately.")})~");
  put(f, kEmptyRow);
  put(f, kEmptyRow);
  put(f, R"~({||Rout("Thanking you,")})~");
  put(f, kEmptyRow);
  put(f, kEmptyRow);
  put(f, R"~({||Rout("Yours Truly")})~");
  put(f, R"~({||Rout("For "+alltrim(mNAME))})~");
  for (int i = 15; i <= 17; ++i) put(f, kEmptyRow);
  put(f, R"~({||Rout("Authorised Signatory")})~");

  constexpr std::string_view i = "ItemLines";
  put(i, "* Detail Lines ");
  put(i, R"~({||Rout(Dtoc2(mvdate),8,_CENTER,_COMPRESS),RRout(" ",1,,_COMPRESS),RRout(mvno,12,_LEFT,_COMPRESS),;)~");
  put(i, R"~(    RRout(Dtoc2(mDueDate),8,_CENTER,_COMPRESS),RRout(" ",1,,_COMPRESS),;)~");
  put(i, R"~(    RRout(Trans(mduedays,"9999"),4,_RIGHT,_COMPRESS),RRout(" ",1,,_COMPRESS),;)~");
  put(i, R"~(    RRout(Trans(mAmount,"999999999.99"),12,_RIGHT,_COMPRESS),;)~");
  put(i, R"~(    RRout(mCol1Value,13,_RIGHT,_COMPRESS),RRout(mCol2Value,13,_RIGHT,_COMPRESS),;)~");
  put(i, R"~(    RRout(mCol3Value,13,_RIGHT,_COMPRESS),RRout(mCol4Value,13,_RIGHT,_COMPRESS),;)~");
  put(i, R"~(    RRout(mCol5Value,13,_RIGHT,_COMPRESS),RRout(Trans(mDueAmt,"9999999999.99"),13,_RIGHT,_COMPRESS),;)~");
  put(i, R"~(    iif(lPrintInterest,RRout(Trans(InterestVal,"999999.99"),9,_RIGHT,_COMPRESS),NIL)})~");
  return true;
}

}  // namespace quim::report::formats
