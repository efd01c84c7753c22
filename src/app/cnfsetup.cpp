#include "app/cnfsetup.h"

#include <algorithm>
#include <cctype>

#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"
#include "settings/sysconst.h"
#include "settings/vxconst.h"

namespace quim::app::cnf {

namespace {

using rt::Symbol;
using rt::Usual;
using settings::SYSCONSTCLASS;
using settings::VXCONSTCLASS;

constexpr std::size_t kTownWidth = 20;
constexpr std::size_t kGodownLine = 30;
constexpr std::size_t kHeadingMiddle = 45;

std::string padded(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, std::min(text.size(), width)));
  s.resize(width, ' ');
  return s;
}


const DepotRow kHovexDepots[] = {
    {"HVX", "MUMBAI (HO)", "", "", {}},
    {"MH1", "MUMBAI", "Jai Medical Distributors", "297, MIDC Area, Mumbai", {}},
    {"KA1", "HUBLI", "Laxmi Carrying Agents", "49, Gandhi Road, Hubli", {}},
    {"OR1", "BHUBANESWAR", "Prime Healthcare Logistics", "232, MIDC Area, Bhubaneswar", {}},
    {"UP1", "BAREILLY", "Prime Medicos", "145, Transport Nagar, Bareilly", {}},
    {"WB1", "SILIGURI", "Balaji Medical Distributors", "63, Market Lane, Siliguri", {}},
    {"MH2", "NAGPUR", "Balaji Healthcare Logistics", "61, Station Road, Nagpur", {}},
    {"PB1", "LUDHIANA", "Royal Enterprises", "59, Transport Nagar, Ludhiana", {}},
    {"MH3", "PUNE", "Om Enterprises", "246, Industrial Estate, Pune", {}},
    {"KL1", "TRIVANDRUM", "Mahavir Medicos", "159, Gandhi Road, Trivandrum", {}},
    {"CG1", "RAIPUR", "Modern Enterprises", "214, MIDC Area, Raipur", {}},
    {"MP1", "JABALPUR", "Jai Healthcare Logistics", "243, Main Bazar, Jabalpur", {}},
    {"BR1", "PATNA", "Star Medicos", "251, Market Lane, Patna", {}},
    {"AS1", "GUWAHATI", "New Medicos", "137, MIDC Area, Guwahati", {}},
    {"UP2", "ALLAHABAD", "Modern Pharma Agencies", "208, Main Bazar, Allahabad", {}},
    {"GJ1", "AHMEDABAD", "Shree Forwarding Co.", "292, Civil Lines, Ahmedabad", {}},
    {"UP3", "MEERUT", "", "242, Mill Road, Meerut", {}},
};
const DepotRow kZufDepots[] = {
    {"ZUF", "AHMEDABAD (HO)", "", "188 Gandhi Road, Ahmedabad", {}},
    {"GJ1", "AHMEDABAD", "", "197, Ring Road, Ahmedabad", {}},
    {"UP1", "VARANASI", "", "199, Transport Nagar, Varanasi", {}},
    {"KA1", "BANGALORE", "", "284, Civil Lines, Bangalore", {}},
    {"CG1", "RAIPUR", "", "250, MIDC Area, Raipur", {}},
    {"UP2", "BAREILLY", "", "17, Ring Road, Bareilly", {}},
    {"MP1", "JABALPUR", "", "220, Gandhi Road, Jabalpur", {}},
    {"AP1", "HYDERABAD", "", "174, Market Lane, Hyderabad", {}},
    {"RJ1", "UDAIPUR", "", "135, Market Lane, Udaipur", {}},
    {"GJ2", "VADODARA", "", "67, Ring Road, Vadodara", {}},
    {"KA2", "HUBLI", "", "28, Industrial Estate, Hubli", {}},
    {"MP2", "BHOPAL", "", "109, Mill Road, Bhopal", {}},
    {"JH1", "RANCHI", "", "250, Gandhi Road, Ranchi", {}},
    {"DL1", "DELHI", "", "65, Transport Nagar, Delhi", {}},
    {"OR1", "BHUBANESWAR", "", "195, Station Road, Bhubaneswar", {}},
    {"KL1", "TRIVANDRUM", "", "55, Mill Road, Trivandrum", {}},
    {"MH1", "AURANGABAD", "", "189, Transport Nagar, Aurangabad", {}},
    {"TN1", "CHENNAI", "", "218, Main Bazar, Chennai", {}},
    {"GJ3", "RAJKOT", "", "66, Gandhi Road, Rajkot", {}},
    {"OR2", "CUTTACK", "", "114, Market Lane, Cuttack", {}},
    {"UP3", "LUCKNOW", "", "76, Industrial Estate, Lucknow", {}},
    {"JK1", "JAMMU", "", "76, Station Road, Jammu", {}},
};
const DepotRow kYizDepots[] = {
    {"YIZ", "KOLKATA (HO)", "", "128 Mill Road, Kolkata", {}},
    {"WB1", "KOLKATA", "", "261, Station Road, Kolkata", {}},
    {"MP1", "GWALIOR", "", "281, Ring Road, Gwalior", {}},
    {"AP1", "HYDERABAD", "", "4, Civil Lines, Hyderabad", {"Godown 8, Plot 16", "Main Bazar", "Hyderabad"}},
    {"UK1", "DEHRADUN", "", "196, Gandhi Road, Dehradun", {}},
    {"JH1", "RANCHI", "", "151, Civil Lines, Ranchi", {}},
    {"UP1", "AGRA", "", "171, Station Road, Agra", {}},
    {"TN1", "COIMBATORE", "", "130, Industrial Estate, Coimbatore", {}},
    {"UP2", "KANPUR", "", "145, MIDC Area, Kanpur", {}},
    {"AS1", "GUWAHATI", "", "160, Ring Road, Guwahati", {}},
    {"UP3", "LUCKNOW", "", "269, MIDC Area, Lucknow", {}},
    {"GJ1", "RAJKOT", "", "227, Station Road, Rajkot", {}},
    {"UP4", "MEERUT", "", "36, Gandhi Road, Meerut", {}},
    {"AP2", "VIJAYAWADA", "", "175, MIDC Area, Vijayawada", {}},
    {"RJ1", "JAIPUR", "", "197, MIDC Area, Jaipur", {}},
    {"TN2", "MADURAI", "", "217, Mill Road, Madurai", {"Godown 27, Plot 26", "Station Road", "Madurai"}},
    {"RJ2", "UDAIPUR", "", "193, Gandhi Road, Udaipur", {}},
    {"BR1", "PATNA", "", "126, Main Bazar, Patna", {}},
    {"GJ2", "AHMEDABAD", "", "267, Market Lane, Ahmedabad", {}},
    {"GA1", "GOA", "", "114, Ring Road, Goa", {}},
    {"MP2", "BHOPAL", "", "100, Mill Road, Bhopal", {}},
    {"DL1", "DELHI", "", "39, Ring Road, Delhi", {}},
    {"MH1", "MUMBAI", "Om Medicos", "286, Station Road, Mumbai", {}},
    {"GJ3", "SURAT", "", "15, Ring Road, Surat", {}},
    {"OR1", "BHUBANESWAR", "", "145, Main Bazar, Bhubaneswar", {}},
    {"MH2", "NASIK", "", "236, Ring Road, Nasik", {}},
    {"JK1", "JAMMU", "", "35, Market Lane, Jammu", {}},
    {"RJ3", "JODHPUR", "", "95, Civil Lines, Jodhpur", {}},
    {"KA1", "MANGALORE", "", "236, Ring Road, Mangalore", {}},
    {"OR2", "CUTTACK", "", "197, Market Lane, Cuttack", {}},
};
const DepotRow kQojDepots[] = {
    {"QOJ", "DELHI (HO)", "", "91 Civil Lines, Delhi", {}},
    {"DL1", "DELHI", "Star Forwarding Co.", "172, Transport Nagar, Delhi", {}},
    {"MP1", "JABALPUR", "National Medical Distributors", "8, Station Road, Jabalpur", {}},
    {"TN1", "MADURAI", "Ganesh Healthcare Logistics", "88, Mill Road, Madurai", {}},
    {"JH1", "RANCHI", "Prime Drug House", "59, Transport Nagar, Ranchi", {}},
    {"UK1", "DEHRADUN", "Star Enterprises", "145, MIDC Area, Dehradun", {}},
    {"UP1", "LUCKNOW", "Modern Medical Distributors", "198, Market Lane, Lucknow", {}},
    {"RJ1", "JODHPUR", "Modern Medical Distributors", "280, Ring Road, Jodhpur", {}},
    {"RJ2", "JAIPUR", "Sai Drug House", "278, Transport Nagar, Jaipur", {}},
    {"GJ1", "VADODARA", "Mahavir Drug House", "273, Market Lane, Vadodara", {}},
    {"CG1", "RAIPUR", "New Forwarding Co.", "245, Market Lane, Raipur", {}},
    {"MH1", "NASIK", "Om Medical Distributors", "285, MIDC Area, Nasik", {}},
    {"MH2", "PUNE", "Star Drug House", "55, Industrial Estate, Pune", {}},
    {"GJ2", "RAJKOT", "United Medicos", "163, Main Bazar, Rajkot", {}},
    {"AS1", "GUWAHATI", "Om Forwarding Co.", "63, Transport Nagar, Guwahati", {}},
};
const DepotRow kXoqDepots[] = {
    {"RJ1", "JODHPUR", "", "131, Ring Road, Jodhpur", {}},
    {"UP1", "LUCKNOW", "Sai Drug House", "74, Ring Road, Lucknow", {}},
    {"UP2", "ALLAHABAD", "Mahavir Healthcare Logistics", "58, Ring Road, Allahabad", {}},
    {"BR1", "PATNA", "", "118, Station Road, Patna", {}},
    {"TN1", "MADURAI", "", "101, Mill Road, Madurai", {}},
    {"UP3", "BAREILLY", "", "18, Mill Road, Bareilly", {}},
    {"WB1", "SILIGURI", "Star Drug House", "171, Industrial Estate, Siliguri", {}},
    {"MP1", "INDORE", "Star Pharma Agencies", "142, Industrial Estate, Indore", {}},
    {"UK1", "DEHRADUN", "Shree Enterprises", "258, Mill Road, Dehradun", {}},
    {"MP2", "GWALIOR", "United Medicos", "124, Station Road, Gwalior", {}},
    {"CG1", "RAIPUR", "United Carrying Agents", "233, Ring Road, Raipur", {}},
    {"TN2", "COIMBATORE", "Balaji Drug House", "259, MIDC Area, Coimbatore", {}},
    {"GJ1", "RAJKOT", "Ganesh Medical Distributors", "253, Main Bazar, Rajkot", {}},
    {"OR1", "CUTTACK", "Shree Medicos", "273, Civil Lines, Cuttack", {}},
    {"KL1", "TRIVANDRUM", "National Forwarding Co.", "149, Transport Nagar, Trivandrum", {}},
};
const DepotRow kWyqDepots[] = {
    {"WYQ", "PUNE (HO)", "", "63 Gandhi Road, Pune", {}},
    {"MH1", "PUNE", "", "250, Station Road, Pune", {}},
    {"KA1", "MANGALORE", "", "120, Gandhi Road, Mangalore", {}},
    {"MH2", "NAGPUR", "", "12, Station Road, Nagpur", {}},
    {"UP1", "KANPUR", "", "71, Main Bazar, Kanpur", {}},
    {"UP2", "BAREILLY", "", "90, MIDC Area, Bareilly", {}},
    {"UP3", "MEERUT", "", "103, Industrial Estate, Meerut", {}},
    {"MH3", "MUMBAI", "", "198, Station Road, Mumbai", {}},
    {"KL1", "TRIVANDRUM", "", "108, Mill Road, Trivandrum", {}},
};
const DepotRow kKjwDepots[] = {
    {"KJW", "CHENNAI (HO)", "", "240 Civil Lines, Chennai", {}},
    {"TN1", "CHENNAI", "Royal Drug House", "146, Mill Road, Chennai", {}},
    {"UP1", "LUCKNOW", "United Enterprises", "100, Gandhi Road, Lucknow", {}},
    {"AS1", "GUWAHATI", "Prime Carrying Agents", "256, Ring Road, Guwahati", {}},
    {"AP1", "VISAKHAPATNAM", "Balaji Medicos", "83, Station Road, Visakhapatnam", {}},
    {"MP1", "GWALIOR", "Om Enterprises", "172, Gandhi Road, Gwalior", {}},
    {"PB1", "LUDHIANA", "Royal Carrying Agents", "270, Main Bazar, Ludhiana", {}},
};
const DepotRow kJzqDepots[] = {
    {"JZQ", "HYDERABAD (HO)", "", "258 Mill Road, Hyderabad", {}},
    {"AP1", "HYDERABAD", "", "287, Mill Road, Hyderabad", {}},
    {"WB1", "KOLKATA", "", "229, Ring Road, Kolkata", {}},
    {"CG1", "RAIPUR", "", "22, MIDC Area, Raipur", {}},
    {"UP1", "LUCKNOW", "", "229, Market Lane, Lucknow", {}},
    {"BR1", "PATNA", "", "200, Market Lane, Patna", {}},
    {"OR1", "BHUBANESWAR", "", "194, Main Bazar, Bhubaneswar", {}},
    {"GJ1", "VADODARA", "", "171, Market Lane, Vadodara", {}},
    {"UP2", "MEERUT", "", "171, Market Lane, Meerut", {}},
    {"KL1", "TRIVANDRUM", "", "151, Ring Road, Trivandrum", {}},
    {"WB2", "SILIGURI", "", "160, Ring Road, Siliguri", {}},
    {"TN1", "CHENNAI", "", "55, Civil Lines, Chennai", {}},
    {"KA1", "MANGALORE", "", "250, Gandhi Road, Mangalore", {}},
    {"UP3", "KANPUR", "", "29, Mill Road, Kanpur", {}},
    {"PB1", "CHANDIGARH", "", "284, Mill Road, Chandigarh", {}},
    {"PB2", "LUDHIANA", "", "283, Mill Road, Ludhiana", {}},
    {"UP4", "AGRA", "", "282, Industrial Estate, Agra", {}},
    {"RJ1", "JAIPUR", "", "176, Transport Nagar, Jaipur", {}},
    {"UP5", "BAREILLY", "", "158, Mill Road, Bareilly", {}},
    {"RJ2", "JODHPUR", "United Medical Distributors", "49, Gandhi Road, Jodhpur", {}},
    {"MP1", "INDORE", "", "242, Mill Road, Indore", {}},
    {"RJ3", "UDAIPUR", "", "1, Mill Road, Udaipur", {}},
    {"JK1", "JAMMU", "", "196, Mill Road, Jammu", {}},
    {"AS1", "GUWAHATI", "", "164, Industrial Estate, Guwahati", {}},
    {"UP6", "ALLAHABAD", "", "80, Market Lane, Allahabad", {}},
    {"TN2", "COIMBATORE", "", "138, MIDC Area, Coimbatore", {}},
    {"JH1", "RANCHI", "", "266, Industrial Estate, Ranchi", {}},
    {"DL1", "DELHI", "Prime Medicos", "103, Transport Nagar, Delhi", {}},
    {"MP2", "BHOPAL", "Mahavir Healthcare Logistics", "199, Main Bazar, Bhopal", {}},
    {"MP3", "INDORE 540987", "Jai Medical Distributors", "281, Transport Nagar, Indore", {}},
    {"GJ2", "SURAT", "United Forwarding Co.", "57, Ring Road, Surat", {}},
    {"GA1", "GOA", "National Carrying Agents", "207, Gandhi Road, Goa", {}},
    {"AP2", "VIJAYAWADA", "Shree Healthcare Logistics", "184, MIDC Area, Vijayawada", {}},
    {"UP7", "ALLAHABAD 593709", "Ganesh Medicos", "221, Main Bazar, Allahabad", {}},
    {"AP3", "VISAKHAPATNAM", "Balaji Healthcare Logistics", "239, Main Bazar, Visakhapatnam", {}},
    {"MP4", "JABALPUR", "Royal Healthcare Logistics", "108, Gandhi Road, Jabalpur", {}},
    {"DL2", "DELHI 553555", "Mahavir Medicos", "141, Industrial Estate, Delhi", {}},
    {"MH1", "NASIK", "Sai Medicos", "148, Industrial Estate, Nasik", {}},
    {"OR2", "CUTTACK", "", "56, Transport Nagar, Cuttack", {}},
};
const DepotRow kGzqDepots[] = {
    {"GZQ", "BANGALORE (HO)", "", "223 Mill Road, Bangalore", {}},
    {"KA1", "BANGALORE", "", "123, Mill Road, Bangalore", {}},
    {"RJ1", "UDAIPUR", "", "181, Transport Nagar, Udaipur", {}},
    {"MP1", "GWALIOR", "", "272, Transport Nagar, Gwalior", {}},
    {"DL1", "DELHI", "", "39, Station Road, Delhi", {}},
    {"KL1", "TRIVANDRUM", "", "98, Gandhi Road, Trivandrum", {}},
    {"AS1", "GUWAHATI", "", "204, MIDC Area, Guwahati", {}},
    {"RJ2", "JAIPUR", "", "146, Market Lane, Jaipur", {}},
};

const SetupTexts kTexts[] = {
    {"HOVEX", "Hovex Laboratories Limited", "HOVEX", "HOVEX LTD."},
    {"ZUF", "Zufran Pharmaceuticals Limited", "ZUF", "ZUF LTD."},
    {"YIZ", "Yizen Healthcare Private Limited", "YIZ", "YIZ PVT. LTD."},
    {"QOJ", "Qojet Remedies Limited", "QOJET", "QOJET LTD."},
    {"XOQ", "Xoquin Drugs and Chemicals Limited", "XOQUIN", "XOQUIN LTD."},
    {"WYQ", "Wyquil Biotech Limited", "WYQUIL", "WYQUIL LTD."},
    {"KJW", "Kajwel Formulations Limited", "KAJWEL", "KAJWEL LTD."},
    {"JZQ", "Jezquin Life Sciences Limited", "JEZQUIN", "JEZQUIN LTD."},
    {"GZQ", "Gozaq Medicare Limited", "GZQ", "GZQ LTD."},
};

}  // namespace

const SetupTexts& texts(Setup s) { return kTexts[static_cast<std::size_t>(s)]; }

std::span<const DepotRow> depot_rows(Setup s) {
  switch (s) {
    case Setup::HOVEX: return kHovexDepots;
    case Setup::ZUF: return kZufDepots;
    case Setup::YIZ: return kYizDepots;
    case Setup::QOJ: return kQojDepots;
    case Setup::XOQ: return kXoqDepots;
    case Setup::WYQ: return kWyqDepots;
    case Setup::KJW: return kKjwDepots;
    case Setup::JZQ: return kJzqDepots;
    case Setup::GZQ: return kGzqDepots;
  }
  return {};
}

namespace {

bool VXCONSTCLASS::*flag_member(Setup s) {
  switch (s) {
    case Setup::HOVEX: return &VXCONSTCLASS::HOVEXFLAG;
    case Setup::ZUF: return &VXCONSTCLASS::ZUFFLAG;
    case Setup::YIZ: return &VXCONSTCLASS::YIZFLAG;
    case Setup::QOJ: return &VXCONSTCLASS::QOJFLAG;
    case Setup::XOQ: return &VXCONSTCLASS::XOQFLAG;
    case Setup::WYQ: return &VXCONSTCLASS::WYQFLAG;
    case Setup::KJW: return &VXCONSTCLASS::KJWFLAG;
    case Setup::JZQ: return &VXCONSTCLASS::JZQFLAG;
    case Setup::GZQ: break;
  }
  return &VXCONSTCLASS::GZQFLAG;
}

}  // namespace

bool& flag(VXCONSTCLASS& vx, Setup s) { return vx.*flag_member(s); }
bool flag(const VXCONSTCLASS& vx, Setup s) { return vx.*flag_member(s); }

std::optional<Setup> setup_in_force(const VXCONSTCLASS& vx) {
  for (Setup s : kSetups)
    if (flag(vx, s)) return s;
  return std::nullopt;
}

std::string station_text(std::string_view town) {
  std::string s = padded(town, kTownWidth);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string godown_address(std::span<const char* const> lines) {
  std::string out;
  for (const char* line : lines)
    if (line) out += padded(line, kGodownLine);
  if (out.empty()) return out;
  out.resize(4 * kGodownLine, ' ');
  return out;
}

void load_depot_table(VXCONSTCLASS& vx, Setup s) {
  const auto rows = depot_rows(s);
  rt::Array code(rows.size()), town(rows.size()), agent(rows.size()), address(rows.size()), godown(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const DepotRow& r = rows[i];
    code[i + 1] = Usual(r.code);
    town[i + 1] = Usual(station_text(r.town));
    agent[i + 1] = Usual(r.agent);
    address[i + 1] = Usual(r.address);
    godown[i + 1] = Usual(godown_address(r.godown));
  }
  vx.CNFPREFIXARRAY = std::move(code);
  vx.CNFLOCARRAY = std::move(town);
  vx.CNFNAMEARRAY = std::move(agent);
  vx.CNFLOCADDARRAY = std::move(address);
  vx.CNFDEPOADDRARRAY = std::move(godown);
}

void load_depot_table(VXCONSTCLASS& vx) {
  if (auto s = setup_in_force(vx)) load_depot_table(vx, *s);
}

void impose_settings(Setup s, SYSCONSTCLASS& sys, VXCONSTCLASS& vx, rt::Object& global) {
  const bool jzq = s == Setup::JZQ;
  auto g = [&](const char* field, Usual v) { global.set(Symbol(field), std::move(v)); };
  auto in = [s](std::initializer_list<Setup> list) { return std::find(list.begin(), list.end(), s) != list.end(); };

  // Captions.
  sys.MSRPRMPT = jzq ? "O-Rep" : in({Setup::HOVEX, Setup::YIZ, Setup::QOJ, Setup::XOQ}) ? "ASE" : "MSR";
  sys.DMPRMPT = jzq ? "ABM" : "A.S.M";
  sys.RMPRMPT = jzq ? "RBM" : s == Setup::YIZ ? "R.S.M" : "R.M";
  sys.ZMPRMPT = jzq ? "DGM" : "Z.M";
  if (in({Setup::HOVEX, Setup::YIZ, Setup::QOJ, Setup::XOQ})) sys.MSRRT = "ASE Rate";
  sys.TOINVNAME = "Stock Transfer To C&F";
  sys.TRNINPRMPT = "Stock Transfer From C&F";
  sys.SALEPRMPT = jzq ? "PTS" : "Sale Rate";
  sys.TRADEPRMPT = jzq ? "PTR" : "Trade Rate";
  if (jzq) sys.PURPRMPT = "Stock Transfer Form HO";
  if (s == Setup::ZUF) sys.PKINVNAME = "Retail Invoice";
  sys.INVREMPROMPT = std::string(15, ' ');

  // Common to every set-up.
  g("SUPERPWD", Usual(false));
  g("ALLOWALL", Usual(false));
  g("PRINTDATE", Usual(false));
  g("EVORANFLAG", Usual(false));
  sys.STOCKBYBATCH = true;
  sys.MEDICAL = true;
  sys.USEEXPIRY = true;
  sys.USENEGATIVEACTQTY = false;
  sys.EDTCASHRECD = false;
  sys.EDTDISCOUNT = false;
  sys.EDTREPLQTY = false;
  sys.ROUNDIT = true;
  sys.PDCODEWIDTH = 5;
  sys.CMNOWIDTH = 6;
  sys.SUPSCISNO = 0;
  sys.ONLYTPDISC = 2;
  sys.MENUITEMS = "D";
  sys.STOCKCTRL = "1";
  sys.DISCWIDTH = 0;
  // Discounts on the trade price or the M.R.P. take two decimals.
  if (!sys.DISCBASIS.empty() && std::string_view("TM").find(sys.DISCBASIS) != std::string_view::npos)
    sys.DISCWIDTH = 2;
  vx.LOCKINVOICE = true;

  // Set-up by set-up.
  if (in({Setup::HOVEX, Setup::YIZ, Setup::QOJ, Setup::XOQ})) {
    g("PRNSETUPSTR", Usual(""));
    g("PRNRESETSTR", Usual(""));
  }
  if (!jzq) {
    sys.MULTIPCOMP = false;
    sys.INVEDIT = true;
  }
  sys.EDTPRICE = in({Setup::WYQ, Setup::KJW});
  sys.EDTTAXTYPE = in({Setup::HOVEX, Setup::YIZ, Setup::QOJ, Setup::XOQ, Setup::WYQ, Setup::KJW});
  sys.SALESINBOX = in({Setup::ZUF, Setup::WYQ, Setup::JZQ, Setup::GZQ});
  if (in({Setup::ZUF, Setup::WYQ, Setup::JZQ, Setup::GZQ})) sys.BOXLOOSEFLAG = "B";
  if (in({Setup::HOVEX, Setup::QOJ, Setup::XOQ, Setup::WYQ})) sys.OVERDUEWARN = 1;
  if (in({Setup::ZUF, Setup::YIZ, Setup::KJW, Setup::JZQ})) sys.OVERDUEWARN = 2;
  if (s == Setup::ZUF) sys.OVERDUEDAYS = 45;
  if (s == Setup::YIZ) sys.OVERDUEDAYS = 40;
  if (jzq) sys.OVERDUEDAYS = 50;
  if (s == Setup::YIZ) sys.OVERDUEAMT.value = 1000;
  if (jzq) sys.OVERDUEAMT.value = 5000;
  if (in({Setup::ZUF, Setup::YIZ, Setup::WYQ, Setup::KJW, Setup::GZQ})) sys.EDTCDISC = true;
  if (in({Setup::ZUF, Setup::YIZ, Setup::WYQ, Setup::KJW, Setup::JZQ, Setup::GZQ})) {
    sys.EDTCDISCON = true;
    sys.EDTDDINFO = true;
    sys.EDTCDBYDD = s == Setup::YIZ;
  }
  if (in({Setup::KJW, Setup::JZQ})) g("LSETRESOLUTION", Usual(false));
  if (in({Setup::YIZ, Setup::JZQ})) {
    vx.APPLYCASHDISCON = "G";
    vx.EDITCASHCR = false;
  }

  if (s == Setup::YIZ) {
    sys.EDTEXDUTY = true;
    sys.EXPIRYRT = "S";
    sys.BRKGRT = "S";
    vx.EDITCASHDISC = true;
    vx.EDITCASHDISCON = false;
    vx.EDITDDINFO = true;
    vx.USECASHDISCBYDD = true;
    vx.EDITFREIGHT = false;
    vx.EDITOCTROI = true;
    vx.EDITHDRDISC = false;
    vx.EDITCDRTTYPE = false;
    vx.ALLOWCDADJININV = false;
    vx.EDITCDDISC = false;
    vx.CRDRTYPESET = "B/E/P/R/C/D/";
    vx.REPLTYPESET = "B/E/M/";
    vx.PRETTYPESET = "B/E/N/P/C/D/";
  }
  if (s == Setup::KJW) {
    sys.JZQPRINTINVOICE = false;
    sys.HIDEMODRCPT = true;
  }
  if (jzq) {
    sys.EDTSCHDISC = false;
    sys.EDTLOTDISC = false;
    sys.EDTHDRDISC = false;
    sys.EXPDATEFORMAT = "DD/MM/YYYY";
    sys.BHNOWIDTH = 14;
    g("PRINTVNO", Usual(true));
    g("GPCDWIDTH", Usual(5));
    g("TXCDWIDTH", Usual(5));
    g("PARTYNAMEWIDTH", Usual(30));
    g("BHNOWIDTH", Usual(14));
  }
}

rt::Date first_of_month(rt::Date d) { return d.empty() ? d : rt::Date::from_ymd(d.year(), d.month(), 1); }

rt::Date last_of_month(rt::Date d) {
  return d.empty() ? d : rt::Date::from_ymd(d.year(), d.month(), rt::Date::days_in_month(d.year(), d.month()));
}

Period working_period(const PeriodInput& in) {
  Period p;
  p.idate = in.idate;
  if (!in.lock_date.empty() && in.lock_date >= in.end_fy) return p;
  p.changed = true;
  if (!in.lock_date.empty()) {
    p.idate = in.lock_date + 1;
  } else if (in.head_office || in.invoices == InvoiceFile::Missing) {
    p.idate = in.start_date;
  } else if (in.invoices == InvoiceFile::Present) {
    p.idate = first_of_month(in.last_invoice.empty() ? in.current_date : in.last_invoice);
  }
  if (!in.head_office && !p.idate.empty()) {
    p.month = true;
    p.last_date = last_of_month(p.idate);
    p.end_fy = p.last_date;
    p.start_fy = p.idate;
  }
  return p;
}

std::optional<std::size_t> identity_row(const VXCONSTCLASS& vx, bool head_office, std::string_view station) {
  const std::size_t n = vx.CNFLOCARRAY.size();
  if (n == 0) return std::nullopt;
  if (head_office) return 0;
  const std::string wanted = station_text(station);
  for (std::size_t i = 1; i <= n; ++i) {
    const Usual& town = vx.CNFLOCARRAY[i];
    if (town.is_string() && town.as_string() == wanted) return i - 1;
  }
  return std::nullopt;
}

std::string heading_middle(std::string_view alias, std::string_view title, std::string_view cnfloc) {
  auto trim = [](std::string_view t) {
    const auto b = t.find_first_not_of(' ');
    if (b == std::string_view::npos) return std::string();
    return std::string(t.substr(b, t.find_last_not_of(' ') - b + 1));
  };
  std::string text = "(" + trim(alias) + ")  " + std::string(title) + trim(cnfloc);
  if (text.size() > kHeadingMiddle) text.resize(kHeadingMiddle);
  const std::size_t left = (kHeadingMiddle - text.size()) / 2;
  return std::string(left, ' ') + text + std::string(kHeadingMiddle - left - text.size(), ' ');
}

}  // namespace quim::app::cnf
