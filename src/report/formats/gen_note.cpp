// The default format of the goods-return notes: return to supplier ("t"),
// credit/debit note ("o") and replacement note ("m"). The three share one
// layout and differ only in captions; the header and the note footer have a
// pre-printed variant that prints the values without frame or captions.
#include "report/formats/gen_note.h"

#include <string>
#include <string_view>

#include "report/formats/fmtarray.h"
#include "report/formats/gen_context.h"
#include "report/formats/generators.h"

namespace quim::report::formats {

namespace {

// One text of a block; a text ending in ";" continues on the next.
void put(std::string_view block, std::string_view text) { FWRITEFMTARR(block, std::string(text) + "\r\n"); }

enum class Note { Return, Replacement, CreditDebit };

Note note_of(const rt::Usual& code) {
  const std::string c = code.is_string() ? code.str() : std::string();
  if (c == "t") return Note::Return;
  if (c == "m") return Note::Replacement;
  return Note::CreditDebit;
}

void header_plain(Note note) {
  constexpr std::string_view b = "lines";
  const bool ret = note == Note::Return;
  put(b, "* Header Part");
  put(b, R"~({||ROut(mname,Pagewidth()/2,_CENTER,_EXP)})~");
  put(b, R"~({||ROut(maddress,Pagewidth(),_CENTER)})~");
  put(b, R"~({||ROut(PadR(AllTrim(RSTPRMPT)+" No. : ",10)+mrstno,34,_LEFT,_COMPRESS),;)~");
  put(b, ret ? R"~(  RROut("Return to Supplier",PageWidth()-40,_CENTER),;)~"
             : R"~(  RROut("Credit/Debit & Replacement Note",PageWidth()-40,_CENTER),;)~");
  put(b, R"~(  RROut("Phone:(O)"+AllTrim(mphone1)+iif(!Empty(mresphone),",(R)"+AllTrim(mresphone),""),34,_LEFT,_COMPRESS)})~");
  put(b, R"~({||ROut(iif(!Empty(mcstno),PadR("CST No. : ",10)+mcstno,""),34,_LEFT,_COMPRESS),;)~");
  put(b, ret ? R"~(  RROut("==================",PageWidth()-40,_CENTER),;)~"
             : R"~(  RROut("===============================",PageWidth()-40,_CENTER),;)~");
  put(b, R"~(  RROut(PadR(AllTrim(DRUGLICNO)+": ",10)+mlicno,34,_LEFT,_COMPRESS)})~");
  put(b, R"~({||ROut(""),BarOut(_TLCBAR),BarOut(_HZBAR,57),BarOut(_TBAR),BarOut(_HZBAR,PageWidth()-60),BarOut(_TRCBAR)})~");
  put(b, R"~({||ROut(""),BarOut(_BAR),RROut("M/s "),RROut(mPartyname,31),;)~");
  put(b, ret ? R"~(  RROut(AllTrim(RSTPRMPT)+":",7),RROut(mPartySTNO,15),BarOut(_BAR),;)~"
             : R"~(  RROut(AllTrim(DRUGLICNO)+":",7),RROut(mPartyDLNO,15),BarOut(_BAR),;)~");
  put(b, ret                             ? R"~(  RROut("Ret.to Supp.No:",15),;)~"
         : note == Note::Replacement ? R"~(  RROut("Repl. Note No:",15),;)~"
                                     : R"~(  RROut("Cr/Dr Note No:",15),;)~");
  put(b, R"~(  RROut(AllTrim(pCOALIAS)+AllTrim(Trans(mCHSEQNO,"99999")),PageWidth()-75,_LEFT),BarOut(_BAR)})~");
  put(b, R"~({||ROut(""),BarOut(_BAR),RROut("",4),;)~");
  put(b, R"~(  RROut(AllTrim(mPartyAdd1)+" "+AllTrim(mPartyAdd2)+" "+AllTrim(mPartyStation),53),BarOut(_BAR),;)~");
  put(b, R"~(  RROut("DATE   :",8),RROut(DtWords(mCHDATE),PageWidth()-68),BarOut(_BAR)})~");
  put(b, R"~({||ROut(""),BarOut(_BAR),RROut("",4),;)~");
  put(b, R"~(  RROut("(O) : "+AllTrim(mPOPhone)+",(Res) : "+AllTrim(mPRPhone)+",Mob : "+Alltrim(mPMobile),53),BarOut(_BAR),;)~");
  put(b, R"~(  RROut("GR.No :",8),RROut(Alltrim(mGrNo),PageWidth()-68),BarOut(_BAR)})~");
  put(b, R"~({||ROut(""),BarOut(_BAR),RROut("",4),RROut(AllTrim(mTransPort),53),BarOut(_BAR),;)~");
  put(b, R"~(  RROut("GR.Date:",8),RROut(DtWords(mGRDATE),PageWidth()-68),BarOut(_BAR)})~");
  put(b, R"~({||ROut(""),BarOut(_BAR),RROut("",4),;)~");
  put(b, R"~(  RROut(iif(!Empty(mCHREFNO),"Ref.No.: "+mCHREFNO+" RefDate:"+DtWords(mCHREFDATE),""),53),BarOut(_BAR),;)~");
  put(b, R"~(  RROut(iif(!Empty(mCHREPLDATE),"Repl.Dt.:",""),8),;)~");
  put(b, R"~(  RROut(iif(!Empty(mCHREPLDATE),DtWords(mCHREPLDATE),""),PageWidth()-68),BarOut(_BAR)})~");
  put(b, R"~({||ROut(""),BarOut(_LMCONNECT),BarOut(_HZBAR,57),BarOut(_INVTBAR),BarOut(_HZBAR,PageWidth()-60),BarOut(_RMCONNECT)})~");
  put(b, R"~({||ROut(""),BarOut(_BAR),RROut("Particulars",25),RROut("Qty. ",8,_RIGHT),RROut(BTNAME,10),;)~");
  put(b, R"~(  RROut(iif(USEEXPIRY,"Expiry",""),9),RROut("Scheme",8),RROut("Rate",7,_RIGHT),RROut("Amount",10,_RIGHT),;)~");
  put(b, R"~(  RROut("",PageWidth()-79),BarOut(_BAR)})~");
  put(b, R"~({||ROut(""),BarOut(_BLCBAR),BarOut(_HZBAR,PageWidth()-2),BarOut(_BRCBAR)})~");
}

void header_pre_printed(Note note) {
  constexpr std::string_view b = "lines";
  for (int i = 1; i <= 5; ++i) put(b, R"~({||ROut("")})~");
  put(b, R"~({||ROut(Space(4)),RROut(mPartyname,31),RROut("",7),;)~");
  put(b, note == Note::Return ? R"~(  RROut(mPartySTNO,15),RROut("",15),;)~" : R"~(  RROut(mPartyDLNO,15),RROut("",15),;)~");
  put(b, R"~(  RROut(AllTrim(pCOALIAS)+mCHSSR+AllTrim(Trans(mCHSEQNO,"99999")),PageWidth()-75,_LEFT)})~");
  put(b, R"~({||ROut(AllTrim(mPartyAdd1)+" "+AllTrim(mPartyAdd2)+" "+AllTrim(mPartyStation),53),;)~");
  put(b, R"~(  RROut(Space(8),8),RROut(DtWords(mCHDATE),PageWidth()-68)})~");
  put(b, R"~({||ROut(iif(!Empty(mCHREFNO),Space(9)+mCHREFNO+Space(9)+DtWords(mCHREFDATE),""),53),;)~");
  put(b, R"~(  RROut(iif(!Empty(mCHREPLDATE),"Repl.Dt.:",""),8),;)~");
  put(b, R"~(  RROut(iif(!Empty(mCHREPLDATE),DtWords(mCHREPLDATE),""),PageWidth()-68)})~");
  for (int i = 9; i <= 13; ++i) put(b, R"~({||ROut("")})~");
}

}  // namespace

bool WRITEFIRSTLINE(const rt::Usual&) {
  constexpr std::string_view b = "FirstLine";
  put(b, "* Lines Detail 1");
  put(b,
      R"~(* SortedItems:=.t. for sorted printing By Group,SortedBy=>"G" for Group Wise Sorting and SortedBy="T" for Tax Wise Sorting,SortedBy="PDSH" for ShelfWise Sorting)~");
  put(b,
      "{||lines:=13,RecdHdr:=1,RecdFooter:=3,ReplHdr:=1,CNFooter:=5,RPfooter:=3,CNFootNote:=6,CrLine:=7,"
      "SortedItems:=.f.,FooterLines:=3}");
  return true;
}

bool WRITECNHEADER(const rt::Usual& code) {
  if ((generated_stationery() != 0))
    header_pre_printed(note_of(code));
  else
    header_plain(note_of(code));
  return true;
}

bool WRITERECDHEADER(const rt::Usual& code) {
  constexpr std::string_view b = "RecdHdr";
  put(b, "* Recd. Header 1");
  put(b, note_of(code) == Note::Return ? R"~({||ROut("DETAILS OF GOODS ISSUED",25,_LEFT,_EXP_UL) })~"
                                       : R"~({||ROut("DETAILS OF GOODS RECEIVED",25,_LEFT,_EXP_UL) })~");
  return true;
}

bool WRITERECDFOOTER(const rt::Usual& code) {
  constexpr std::string_view b = "RecdFooter";
  put(b, "* Recd. Footer 3 (CnTotItems:Total Received Items)");
  put(b, R"~({||ROut(iif(TotRecdAdj<>0,"Total Adjustemnts    "+Trans(totrecdadj,"9999999.99"),""),PageWidth()-10),;)~");
  put(b, R"~(  RROut("----------",10,_RIGHT)})~");
  if (note_of(code) == Note::Return)
    put(b, R"~({||ROut("Total Issued Items "+Trans(CnTotItems,"999"),25),RROut("Total Value of Goods Issued",PageWidth()-36),;)~");
  else
    put(b, R"~({||ROut("Total Received Items "+Trans(CnTotItems,"999"),25),RROut("Total Value of Goods Recd. ",PageWidth()-36),;)~");
  put(b, R"~(  RROut(Tran(totrecdamt,"9999999.99"),10,_RIGHT)})~");
  put(b, R"~({||ROut(mAdjDesc,PageWidth()-10),RROut("----------",10,_RIGHT)})~");
  return true;
}

bool WRITEREPLHEADER(const rt::Usual& code) {
  constexpr std::string_view b = "ReplHdr";
  put(b, "** Repl. Hdr 1 ");
  put(b, note_of(code) == Note::Return ? R"~({||ROut("DETAILS OF REPLACEMENT RECEIVED",32,_LEFT,_EXP_UL)})~"
                                       : R"~({||ROut("DETAILS OF GOODS REPLACED",25,_LEFT,_EXP_UL)})~");
  return true;
}

bool WRITECNFOOTER(const rt::Usual&) {
  constexpr std::string_view b = "CnFooter";
  const bool pre = (generated_stationery() != 0);
  put(b, "* CNFooter 5 (CnTotItems : Total Items)");
  put(b, pre ? R"~({||ROut("",PageWidth()-11),RROut("",11,_RIGHT)})~"
             : R"~({||ROut("",PageWidth()-11),RROut("-----------",11,_RIGHT)})~");
  put(b, pre ? R"~({||ROut(mAdjDesc,PageWidth()-25),RROut(" ",14),;)~"
             : R"~({||ROut(mAdjDesc,PageWidth()-25),RROut("Total ",14),;)~");
  put(b, R"~(  RROut(Tran(Abs(tbaseamt-tfrqtyamt),"9999999.99"),10,_RIGHT)})~");
  put(b, pre ? R"~({||iif(PrintOthAdj,ROut(mOthAdjDesc,PageWidth()-25),NIL),iif(PrintOthAdj,RROut(" ",14),NIL),;)~"
             : R"~({||iif(PrintOthAdj,ROut(mOthAdjDesc,PageWidth()-25),NIL),iif(PrintOthAdj,RROut("Other Adj.",14),NIL),;)~");
  put(b, R"~(  iif(PrintOthAdj,RROut(Trans(tabtamt-tlessamt-tdiscamt+mothadj+totcdrtax,"9999999.99"),10,_RIGHT),NIL)})~");
  put(b, pre ? R"~({||iif(PrintTax,ROut(mTaxString,PageWidth()-25),NIL),iif(PrintTax,RROut(" ",14),NIL),;)~"
             : R"~({||iif(PrintTax,ROut(mTaxString,PageWidth()-25),NIL),iif(PrintTax,RROut("Tax+SC Amount ",14),NIL),;)~");
  put(b, R"~(  iif(PrintTax,RROut(Trans(tottaxamt+totscamt+totadscamt,"9999999.99"),10,_RIGHT),NIL)})~");
  put(b, pre ? R"~({||ROut(" "+Trans(CnTotItems,"999"),47),RROut(iif(mCHNETAMT>0,Space(11),Space(10))+" Total",PageWidth()-58),;)~"
             : R"~({||ROut("Total Items "+Trans(CnTotItems,"999"),47),RROut(iif(mCHNETAMT>0,"Credit Note","Debit Note")+" Total",PageWidth()-58),;)~");
  put(b, R"~(  RROut(Trans(Abs(mCHNETAMT+crdramt),"9999999.99"),10,_RIGHT)})~");
  return true;
}

bool WRITECNFOOTNOTE(const rt::Usual& code) {
  constexpr std::string_view b = "CnFootNote";
  put(b, "* CnFootNote 6 ");
  put(b, "{||RoutUnderLine()}");
  put(b, R"~({||ROut("B:Breakage"+iif(USEEXPIRY," E:Expiry","")+;)~");
  put(b, note_of(code) == Note::Return ? R"~(  " P:PriceDiff. N:PurcRtn T:Repl.Recd. C:Credit D:Debit",PageWidth(),_CENTER,_UL)})~"
                                       : R"~(  " P:PriceDiff. R:SaleRtn M:Repl.Issue C:Credit D:Debit",PageWidth(),_CENTER,_UL)})~");
  put(b, R"~({||ROut("For "+alltrim(mname)+"  ",PageWidth(),_RIGHT)})~");
  put(b, "{||ROut()}");
  put(b, "{||ROut()}");
  put(b, R"~({||ROut(alltrim(msignauth)+"  ",Pagewidth(),_RIGHT)})~");
  return true;
}

bool WRITEREPLFOOTER(const rt::Usual&) {
  constexpr std::string_view b = "RPFooter";
  put(b, "* RPFooter 3 (CnTotItems:Total Replaced Items)");
  put(b, R"~({||ROut(iif(totrepladj<>0,"Total Adjustemnts    "+Trans(totrepladj,"9999999.99"),""),PageWidth()-10),;)~");
  put(b, R"~(  RROut("----------",10,_RIGHT)})~");
  put(b, R"~({||ROut("Total Replaced Items "+Trans(CnTotItems,"999"),25),RROut("Total Value of Goods Replaced ",PageWidth()-36),;)~");
  put(b, R"~(  RROut(Trans(totreplamt,"9999999.99"),10,_RIGHT)})~");
  put(b, R"~({||ROut(mAdjDesc,PageWidth()-10),RROut("----------",10,_RIGHT)})~");
  return true;
}

bool WRITECNLINE(const rt::Usual&) {
  put("CrHLine", "* Crline : Print Other Adjustment (Use VoucherNo:mvno,Ref.V.No.:mrefvno)");
  put("CrHLine", "{||ROut()}");
  put("CrHLine", R"~({||ROut("Adjustments   ",15,_LEFT,_EMPH_DS_UL)})~");
  put("CrHLine", R"~({||ROut("Date",9),RROut("Description",41),RROut("Amount",11,_RIGHT)})~");
  put("CrHLine", R"~({||ROut("--------",9),RROut("----------------",41),RROut("----------",11,_RIGHT)})~");
  put("CrDLine", R"~({||ROut(Dtoc2(mdate)+" ",9),RROut(mremark+" ",41),RROut(Trans(mamt,"99999999.99"),11,_RIGHT)})~");
  put("CrFLine", R"~({||ROut("",50),RROut("-----------",11,_RIGHT)})~");
  put("CrFLine", R"~({||ROut("",40),RROut(iif(crdramt<0,"Less : ","Add  : ")+"Rs.",10),;)~");
  put("CrFLine", R"~(  RROut(Trans(Abs(crdramt),"999999999.99"),11,_RIGHT)})~");
  return true;
}

// The line type decides the statements: an account credit or debit prints
// the first, a goods line the second, a price difference the second and the
// third. The account test is written as two comparisons so that an empty
// type counts as a goods line.
bool WRITEDETAIL(const rt::Usual&) {
  constexpr std::string_view b = "ItemLines";
  put(b, "* CNMDetail 3");
  put(b, R"~({||iif(mCDTYPE=="C".or.mCDTYPE=="D",ROut(AllTrim(AccountName(FV(DTBL,"CDPOSTAC")))+":"+FV(DTBL,"CDremarks"),64),NIL),;)~");
  put(b, R"~(  iif(mCDTYPE=="C".or.mCDTYPE=="D",RROut(" "+Trans(FV(DTBL,"CDamount"),"99999999.99")+;)~");
  put(b, R"~(  iif(mCDTYPE=="C"," (Cr.)"," (Dr.)"),PageWidth()-64,_RIGHT),NIL)})~");
  put(b, R"~({||iif(!(mCDTYPE=="C".or.mCDTYPE=="D"),ROut(mCDTYPE+":"+FV(PRODTBL,"pdname"),17),NIL),;)~");
  put(b, R"~(  iif(!(mCDTYPE=="C".or.mCDTYPE=="D"),RROut(" "+mpack,7),NIL),;)~");
  put(b, R"~(  iif(!(mCDTYPE=="C".or.mCDTYPE=="D"),RROut(mqty,iif(mQtyFont=_NORMAL,9,9*1.7),_RIGHT,mQtyFont),NIL),;)~");
  put(b, R"~(  iif(!(mCDTYPE=="C".or.mCDTYPE=="D"),RROut(" "+FV(DTBL,"CDbhno"),11),NIL),;)~");
  put(b, R"~(  iif(!(mCDTYPE=="C".or.mCDTYPE=="D"),RROut(" "+iif(USEEXPIRY,Right(Dtoc2(FV(DTBL,"CDexpiry")),5),Space(5)),6),NIL),;)~");
  put(b, R"~(  iif(!(mCDTYPE=="C".or.mCDTYPE=="D"),RROut(mrp,10,_RIGHT),NIL),;)~");
  put(b, R"~(  iif(!(mCDTYPE=="C".or.mCDTYPE=="D"),RROut(mprice,8,_RIGHT),NIL),;)~");
  put(b, R"~(  iif(!(mCDTYPE=="C".or.mCDTYPE=="D"),RROut(vamt,10,_RIGHT),NIL),;)~");
  put(b, R"~(  iif(!(mCDTYPE=="C".or.mCDTYPE=="D"),RROut(mexpiry,PageWidth()-79),NIL)})~");
  put(b, R"~({||iif(mCDTYPE=="P",ROut("",PageWidth()-54),NIL),iif(mCDTYPE=="P",RROut("Old Rate :",10),NIL),;)~");
  put(b, R"~(  iif(mCDTYPE=="P",RROut(Trans(FV(DTBL,"CDprice"),"99999.99"),8,_RIGHT),NIL),;)~");
  put(b, R"~(  iif(mCDTYPE=="P",RROut("   Current Rate :",17),NIL),;)~");
  put(b, R"~(  iif(mCDTYPE=="P",RROut(Trans(FV(DTBL,"CDlessby"),"99999.99"),8,_RIGHT),NIL)})~");
  put(b, "* End of File");
  return true;
}

bool CREATECNFMT(const rt::Usual& kind) {
  WRITEFIRSTLINE(kind);
  WRITECNHEADER(kind);
  WRITERECDHEADER(kind);
  WRITERECDFOOTER(kind);
  WRITEREPLHEADER(kind);
  WRITECNFOOTER(kind);
  WRITECNFOOTNOTE(kind);
  WRITEREPLFOOTER(kind);
  WRITECNLINE(kind);
  WRITEDETAIL(kind);
  return true;
}

}  // namespace quim::report::formats
