#pragma once
// The system parameters proposal and quotation entry read, as the stand-in's front-end handlers
// answer them ("DazoRodazaded.Find.Browse" "2" and the parameter reads over
// FrontEndData::systemParameters).
#include <map>
#include <string>

#include "peers/insurer/common/frontend_handlers.h"

namespace pelmar::peers {

// Code -> value: the scopes of cover, the extended covers the rules name, the defaults of a new
// entry, the classes with their own rules, the driving ages and the rated premium's start date.
const std::map<std::u16string, std::u16string>& ProposalParameters();

// Adds to the data the parameters it does not hold yet, and the uses of the toolkit fixture's
// classes ("Cavrel.Find.Browse" "6" U+FFFB class) it lacks; what it holds stays.
void AddProposalParameters(FrontEndData& data);
// The same on the handlers' state while the server runs.
void AddProposalParameters(FrontEndState& state);

}  // namespace pelmar::peers
