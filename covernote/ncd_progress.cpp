/*
 * Showing the NCD progress form always fails, raising error 5 with a message.
 */
#include "covernote/ncd_progress.h"

#include "platform/automation/error.h"

namespace pelmar::covernote {

void ShowNCDProgressForm(CoverNoteComponent&) { RaiseError(5, u"The NCD progress form is not available."); }

}  // namespace pelmar::covernote
