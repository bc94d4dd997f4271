// The agentbar_panel deliverable: carries the class clsAgentBar.
#include "platform/registry/deliverable.h"
#include "services/agentbar_panel/agent_bar.h"

PELMAR_DELIVERABLE_CLASSES(pelmar::services::clsAgentBar::Class())
