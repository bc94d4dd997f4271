#include "peers/insurer/proposal/proposal_parameters.h"

#include <mutex>

#include "client/text/delimited.h"
#include "peers/insurer/stores/motor_cover.h"

namespace pelmar::peers {

const std::map<std::u16string, std::u16string>& ProposalParameters() {
  static const std::map<std::u16string, std::u16string> parameters = {
      // The scopes of cover: motor_cover.h's third-party, comprehensive, default and named-driver ones.
      {u"1001", ThirdPartyCoverCodes()},
      {u"1006", ComprehensiveCoverCodes()},
      {u"1011", DefaultCoverCode()},
      {u"1061", NamedDriverCoverCodes()},
      {u"1002", u"SRCC"},         // the special covers printed on their own
      {u"1003", u"WS"},
      {u"1007", u"AR"},           // all riders
      {u"1008", u"AN"},           // add named driver
      {u"1009", u"99"},           // default occupation
      {u"1021", u"AD"},           // all drivers
      {u"1025", u"6"},            // default service tax
      {u"1026", u"10"},           // default stamp duty
      {u"1030", u"INSURED"},      // the first named driver of a private car
      {u"1031", u"NEWREG"},       // a vehicle awaiting registration
      {u"1037", u"TP01"},         // trade-plate classes
      {u"1040", u"TR01"},         // trailer classes
      {u"1047", u"0"},            // cover notes printed on the pre-printed form
      {u"1060", u"#;*;,"},        // characters refused in identity numbers
      {u"1062", u"ANY AUTHORISED DRIVER"},
      {u"1063", u".;@;-"},        // characters refused first in an e-mail address
      {u"1064", u"01"},           // the security device of a motorcycle
      {u"1065", u"01"},           // use of a personal private car
      {u"1066", u"02"},           // use of a company private car
      {u"1069", u"NR"},           // NCD relief
      {u"1071", u"OV"},           // overturning
      {u"1072", u"TPW"},          // third-party working risk
      {u"1074", u"CBD"},          // crane boom damage
      {u"1077", u"PM01"},         // prime-mover classes
      {u"1078", u"89"},
      {u"1097", u"16"},           // minimum driving age of a motorcycle
      {u"1098", u"17"},           // of the other categories
      {u"1127", u"01/01/2026"},   // the rated premium tab from this effective date
      {u"1156", u"CV02"},         // classes whose goods are hazardous
  };
  return parameters;
}

void AddProposalParameters(FrontEndData& data) {
  for (const auto& [code, value] : ProposalParameters()) data.systemParameters.emplace(code, value);
  // The uses of each class: code U+FFFE description.
  const std::u16string F(client::FieldSeparator), R(client::RecordSeparator), P(client::ParamSeparator);
  const std::pair<const char16_t*, std::u16string> uses[] = {
      {u"P01", u"01" + F + u"Private use" + R + u"02" + F + u"Business use"},
      {u"M01", u"10" + F + u"Private motorcycle" + R + u"11" + F + u"Despatch rider"},
      {u"C01", u"20" + F + u"Own goods" + R + u"21" + F + u"General cartage"},
      {u"C02", u"22" + F + u"Haulage"},
  };
  for (const auto& [classCode, list] : uses) data.lists.emplace(u"Cavrel.Find.Browse:6" + P + classCode, list);
}

void AddProposalParameters(FrontEndState& state) {
  std::lock_guard lock(state.mutex);
  AddProposalParameters(state.data);
  // The list answers from the parameter store: the codes it lacks are added there.
  if (state.parameters)
    for (const auto& [code, value] : ProposalParameters())
      if (!state.parameters->Find(code)) state.parameters->SetValue(code, value);
}

}  // namespace pelmar::peers
