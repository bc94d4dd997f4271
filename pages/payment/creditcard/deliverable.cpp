// creditcard_pages: the agent credit-card maintenance's classes (type library "CavrelUICreditCardMaint").
#include "pages/payment/creditcard/creditcard_pages.h"
#include "platform/registry/deliverable.h"

std::vector<pelmar::ClassInfo> PelmarDeliverableClasses() { return pelmar::payment::creditcard::CreditCardClassInfos(); }
