#include "maintenance/defaults/texts.h"

namespace quim::maintenance::defaults {

namespace {

// clang-format off
constexpr KindTexts kVoucherTypeTexts[] = {
    {"o",
     "{||cnhdr('o',RIGHT(GL:FIELDGET('GLVTSERIES'),1)+PadL(GL:FieldGet('GLVHNO'),6,'0'),,1,4,23,,{.t.,},{.f.,.t.},'o')}",
     "{|p1,p2,p3,p4,GL,oWindow|OpenBrowser('CrDrNoteBrowser',p1,p2,p3,p4,RIGHT(GL:FIELDGET('GLVTSERIES'),1)+PadL(GL:FieldGet('GLVHNO'),6,'0'),oWindow)}"},
    {"t",
     "{||cnhdr('t',RIGHT(GL:FIELDGET('GLVTSERIES'),1)+PadL(GL:FieldGet('GLVHNO'),6,'0'),,4,4,23,,{.t.,},{.f.,.t.},'t')}",
     "{|p1,p2,p3,p4,GL,oWindow|OpenBrowser('ReturnToSupBrowser',p1,p2,p3,p4,RIGHT(GL:FIELDGET('GLVTSERIES'),1)+PadL(GL:FieldGet('GLVHNO'),6,'0'),oWindow)}"},
    {"m",
     "{||cnhdr('m',RIGHT(GL:FIELDGET('GLVTSERIES'),1)+PadL(GL:FieldGet('GLVHNO'),6,'0'),,3,4,23,,{.t.,},{.f.,.t.},'m')}",
     "{|p1,p2,p3,p4,GL,oWindow|OpenBrowser('ReplNoteBrowser',p1,p2,p3,p4,RIGHT(GL:FIELDGET('GLVTSERIES'),1)+PadL(GL:FieldGet('GLVHNO'),6,'0'),oWindow)}"},
    {"C",
     "{||cmheader(RIGHT(GL:FIELDGET('GLVTSERIES'),1)+PadL(Right(Alltrim(GL:FieldGet('GLREFVNO')),6),6,'0'),4,40,22,78,{.t.,},{.f.,.t.},'C',,)}",
     "{|p1,p2,p3,p4,GL,oWindow|OpenBrowser('WholeSaleBrowser',p1,p2,p3,p4,RIGHT(GL:FIELDGET('GLVTSERIES'),1)+PadL(Right(Alltrim(GL:FieldGet('GLREFVNO')),6),6,'0'),oWindow)}"},
    {"S",
     "{||siheader(RIGHT(GL:FIELDGET('GLVTSERIES'),1)+PadL(GL:FieldGet('GLVHNO'),6,'0'),4,40,22,78,{.t.,},,{.f.,.t.})}",
     "{|p1,p2,p3,p4,GL,oWindow|OpenBrowser('DistributionBrowser',p1,p2,p3,p4,RIGHT(GL:FIELDGET('GLVTSERIES'),1)+PadL(GL:FieldGet('GLVHNO'),6,'0'),oWindow)}"},
    {"A",
     "{||siheader(RIGHT(GL:FIELDGET('GLVTSERIES'),1)+PadL(GL:FieldGet('GLVHNO'),6,'0'),4,40,22,78,{.t.,},,{.f.,.t.},'A')}",
     "{|p1,p2,p3,p4,GL,oWindow|OpenBrowser('ThirdInvoiceBrowser',p1,p2,p3,p4,RIGHT(GL:FIELDGET('GLVTSERIES'),1)+PadL(GL:FieldGet('GLVHNO'),6,'0'),oWindow)}"},
    {"O",
     "{||siheader(RIGHT(GL:FIELDGET('GLVTSERIES'),1)+PadL(GL:FieldGet('GLVHNO'),6,'0'),4,40,22,78,{.t.,},,{.f.,.t.},'O')}",
     "{|p1,p2,p3,p4,GL,oWindow|OpenBrowser('TransferOutBrowser',p1,p2,p3,p4,RIGHT(GL:FIELDGET('GLVTSERIES'),1)+PadL(GL:FieldGet('GLVHNO'),6,'0'),oWindow)}"},
    {"P",
     "{||piheader(RIGHT(GL:FIELDGET('GLVTSERIES'),1)+PadL(GL:FieldGet('GLVHNO'),6,'0'),4,40,22,78,{.t.,},{.f.,.t.})}",
     "{|p1,p2,p3,p4,GL,oWindow|OpenBrowser('PurchaseBrowser',p1,p2,p3,p4,RIGHT(GL:FIELDGET('GLVTSERIES'),1)+PadL(GL:FieldGet('GLVHNO'),6,'0'),oWindow)}"},
    {"I",
     "{||piheader(RIGHT(GL:FIELDGET('GLVTSERIES'),1)+PadL(GL:FieldGet('GLVHNO'),6,'0'),4,40,22,78,{.t.,},{.f.,.t.},'I')}",
     "{|p1,p2,p3,p4,GL,oWindow|OpenBrowser('TransferInBrowser',p1,p2,p3,p4,RIGHT(GL:FIELDGET('GLVTSERIES'),1)+PadL(GL:FieldGet('GLVHNO'),6,'0'),oWindow)}"},
    {"Rc",
     "{||rhhdr(Val(GRLEDGER->GLREFVNO),4,40,22,78,{.t.,Left(GRLEDGER->glvhno,1)+'-'+Right(GRLEDGER->glvhno,5)},{.f.,.t.})}",
     "{|p1,p2,p3,p4,GL,oWindow|OpenBrowser('RcHdrBrowser',p1,p2,p3,p4,VAL(GL:FieldGet('GLREFVNO')),oWindow)}"},
};

constexpr KindTexts kCodeBlockTexts[] = {
    {"o",
     "{||cnhdr('o',Val(GRLEDGER->GLVHNO),,1,4,23,,{.t. ,},{.f.,.t.},'o')}",
     "{|p1,p2,p3,p4,GL,oWindow|OpenBrowser('CrDrNoteBrowser',p1,p2,p3,p4,RIGHT(GL:FIELDGET('GLVTSERIES'),1)+PadL(GL:FieldGet('GLVHNO'),6,'0'),oWindow)}"},
    {"t",
     "{||cnhdr('t',Val(GRLEDGER->GLVHNO),,4,4,23,,{.t. ,},{.f.,.t.},'t')}",
     "{|p1,p2,p3,p4,GL,oWindow|OpenBrowser('ReturnToSupBrowser',p1,p2,p3,p4,RIGHT(GL:FIELDGET('GLVTSERIES'),1)+PadL(GL:FieldGet('GLVHNO'),6,'0'),oWindow)}"},
    {"m",
     "{||cnhdr('m',Val(GRLEDGER->GLVHNO),,3,4,23,,{.t. ,},{.f.,.t.},'m')}",
     "{|p1,p2,p3,p4,GL,oWindow|OpenBrowser('ReplNoteBrowser',p1,p2,p3,p4,RIGHT(GL:FIELDGET('GLVTSERIES'),1)+PadL(GL:FieldGet('GLVHNO'),6,'0'),oWindow)}"},
    {"C",
     "{||cmheader(Val(SubStr(GRLEDGER->GLREFVNO,3,CMNOWIDTH)),4,40,22,78,{.t.,},{.f.,.t.},'C',,'A')}",
     "{|p1,p2,p3,p4,GL,oWindow|OpenBrowser('WholeSaleBrowser',p1,p2,p3,p4,RIGHT(GL:FIELDGET('GLVTSERIES'),1)+PadL(Right(Alltrim(GL:FieldGet('GLREFVNO')),6),6,'0'),oWindow)}"},
    {"S",
     "{||siheader(Val(GRLEDGER->GLVHNO),4,40,22,78 ,{.t.,},,{.f.,.t.})}",
     "{|p1,p2,p3,p4,GL,oWindow|OpenBrowser('DistributionBrowser',p1,p2,p3,p4,RIGHT(GL:FIELDGET('GLVTSERIES'),1)+PadL(GL:FieldGet('GLVHNO'),6,'0'),oWindow)}"},
    {"A",
     "{||siheader(Val(GRLEDGER->GLVHNO),4,40,22,78 ,{.t.,},,{.f.,.t.},'A')}",
     "{|p1,p2,p3,p4,GL,oWindow|OpenBrowser('ThirdInvoiceBrowser',p1,p2,p3,p4,RIGHT(GL:FIELDGET('GLVTSERIES'),1)+PadL(GL:FieldGet('GLVHNO'),6,'0'),oWindow)}"},
    {"O",
     "{||siheader(Val(GRLEDGER->GLVHNO),4,40,22,78 ,{.t.,},,{.f.,.t.},'O')}",
     "{|p1,p2,p3,p4,GL,oWindow|OpenBrowser('TransferOutBrowser',p1,p2,p3,p4,RIGHT(GL:FIELDGET('GLVTSERIES'),1)+PadL(GL:FieldGet('GLVHNO'),6,'0'),oWindow)}"},
    {"P",
     "{||piheader(Val(GRLEDGER->GLVHNO),4,40,22,78,{.t.,},{.f.,.t.})}",
     "{|p1,p2,p3,p4,GL,oWindow|OpenBrowser('PurchaseBrowser',p1,p2,p3,p4,RIGHT(GL:FIELDGET('GLVTSERIES'),1)+PadL(GL:FieldGet('GLVHNO'),6,'0'),oWindow)}"},
    {"I",
     "{||piheader(Val(GRLEDGER->GLVHNO),4,40,22,78,{.t.,},{.f.,.t.},'I')}",
     "{|p1,p2,p3,p4,GL,oWindow|OpenBrowser('TransferInBrowser',p1,p2,p3,p4,RIGHT(GL:FIELDGET('GLVTSERIES'),1)+PadL(GL:FieldGet('GLVHNO'),6,'0'),oWindow)}"},
    {"Rc",
     "{||rhhdr(Val(GRLEDGER->GLREFVNO),4,40,22,78,{.t.,Left(GRLEDGER->glvhno,1)+'-'+Right(GRLEDGER->glvhno,5)},{.f.,.t.})}",
     "{|p1,p2,p3,p4,GL,oWindow|OpenBrowser('RcHdrBrowser',p1,p2,p3,p4,Val(GL:FIELDGET('GLREFVNO')),oWindow)}"},
    {"CB",
     "{||cb_entry(GRLEDGER->gldate ,iif((GRLEDGER->GLACISNO==CASH .and. GRLEDGER->GLAMOUNT<0) .or. (GRLEDGER->GLACISNO#CASH .and. GRLEDGER->GLAMOUNT>0),'L','R'))}",
     "{|p1,p2,p3,p4,GL,oWindow|OpenBrowser('CashBookBrowser',p1,p2,p3,p4,{GL:FIELDGET('GlDate'), GL:FIELDGET('GLACISNO'), GL:FIELDGET('GLAMOUNT')},oWindow)}"},
};
constexpr KindTexts kBookTexts[] = {
    {"C", "{|a,b,c,d,e|CmSaleReg(a,b,c,d,e)}", "{|a,b,c,d,e,owner|CmSaleReg(a,b,c,d,e,owner)}"},
    {"P", "{|a,b,c,d,e|CmPurcReg(a,b,c,d,e)}", "{|a,b,c,d,e,owner|CmPurcReg(a,b,c,d,e,owner)}"},
};

constexpr KindTexts kBookCodeBlockTexts[] = {
    {"C", "{|a,b,c,d|cmsalereg(a,b,c,d)}", "{|a,b,c,d,e,owner|CMSALEREG(a,b,c,d,e,owner)}"},
    {"P", "{|a,b,c,d|cmpurcreg(a,b,c,d)}", "{|a,b,c,d,e,owner|CMPURCREG(a,b,c,d,e,owner)}"},
};
// clang-format on

}  // namespace

std::span<const KindTexts> voucher_type_texts() { return kVoucherTypeTexts; }
std::span<const KindTexts> code_block_texts() { return kCodeBlockTexts; }
std::span<const KindTexts> book_texts() { return kBookTexts; }
std::span<const KindTexts> book_code_block_texts() { return kBookCodeBlockTexts; }

const KindTexts* texts_of(std::span<const KindTexts> list, std::string_view kind) {
  for (const KindTexts& t : list)
    if (kind == t.kind) return &t;
  return nullptr;
}

}  // namespace quim::maintenance::defaults
