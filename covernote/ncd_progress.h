#pragma once
// frmProgress: the modal progress window through which the cover-note screen sends one ISM NCD
// request (enquiry, confirmation or cancellation, chosen from the entry state's request record and
// confirmation references) and waits for ISM's answer. Callers talk to it through the entry state:
// they set the request before and read the outcome after.
#include "covernote/component.h"

namespace pelmar::covernote {

// Shows the form modally and returns when it has closed. When the request cannot be written the
// form closes during its own load and the showing fails: the error is raised to the caller.
void ShowNCDProgressForm(CoverNoteComponent& cx);

}  // namespace pelmar::covernote
