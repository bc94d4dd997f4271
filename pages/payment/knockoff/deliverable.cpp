// knockoff_pages: the payment knock-off's classes (type library "PelmarUIKnockOff").
#include "pages/payment/knockoff/knockoff_pages.h"
#include "platform/registry/deliverable.h"

std::vector<pelmar::ClassInfo> PelmarDeliverableClasses() { return pelmar::payment::knockoff::KnockOffClassInfos(); }
