// The ui_utility deliverable: carries Formatting, Validation, Find and Syncronise.
#include "client/uiutility/find.h"
#include "client/uiutility/formatting.h"
#include "client/uiutility/syncronise.h"
#include "client/uiutility/validation.h"
#include "platform/registry/deliverable.h"

PELMAR_DELIVERABLE_CLASSES(pelmar::uiutility::Formatting::Class(), pelmar::uiutility::Validation::Class(),
                           pelmar::uiutility::Find::Class(), pelmar::uiutility::Syncronise::Class())
