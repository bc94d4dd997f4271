/*
 * Names the four search-family page classes for registration. A fixed table pairs each class
 * identifier with its programmatic identifier and hosting page. SearchPageClassInfos builds one
 * registration entry per row, each typed to its page class.
 */
#include "pages/enquiry/search/search_classes.h"

#include "pages/enquiry/ism/ism_pages.h"
#include "pages/enquiry/search/enq_main.h"
#include "pages/enquiry/search/ncd_main.h"

namespace pelmar::enquiry {

const SearchPageClass kPageClasses[4] = {
    {&CLSID_ENQMain, u"PelmarEnquiry.ENQMain", u"ENQMain.htm"},
    {&CLSID_NCDMain, u"PelmarEnquiry.NCDMain", u"NCDMain.htm"},
    {&CLSID_ISMMain, u"PelmarEnquiry.ISMMain", u"ISMMain.htm"},
    {&CLSID_ISMDetails, u"PelmarEnquiry.ISMDetails", u"ISMDetails.htm"},
};

namespace {
template <class T>
ClassInfo Info(const SearchPageClass& c) {
  return dom::PageClassInfo<T>(c.clsid->ToString(), c.progId);
}
}  // namespace

// Entries are taken by index, so the template types here must stay in the same order as the rows
// of kPageClasses.
std::vector<ClassInfo> SearchPageClassInfos() {
  return {Info<ENQMain>(kPageClasses[0]), Info<NCDMain>(kPageClasses[1]), Info<ISMMain>(kPageClasses[2]),
          Info<ISMDetails>(kPageClasses[3])};
}

}  // namespace pelmar::enquiry
