#pragma once
// Input on the tab page shown, as a user gives it: the element found by id (a missing one fails the
// test), the text typed or the option chosen, then what the input started is let run.
#include <gtest/gtest.h>

#include "frontend/frontend.h"
#include "platform/automation/ustring.h"
#include "platform/dom/user_input.h"

namespace pelmar::frontend::testing {

inline dom::ElementPtr TabElement(FrontEnd& fe, BStrView id) { return fe.TabDocument()->GetElementById(id); }

inline void TypeOnTab(FrontEnd& fe, BStrView id, const BStr& text) {
  dom::ElementPtr e = TabElement(fe, id);
  ASSERT_TRUE(e) << ToUtf8(id);
  dom::user::Enter(e, text);
  fe.Settle();
}

inline void ChooseOnTab(FrontEnd& fe, BStrView id, const BStr& value) {
  dom::ElementPtr e = TabElement(fe, id);
  ASSERT_TRUE(e) << ToUtf8(id);
  dom::user::Choose(e, value);
  fe.Settle();
}

}  // namespace pelmar::frontend::testing
