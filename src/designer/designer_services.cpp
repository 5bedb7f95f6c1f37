/*
 * Forwards a fixed name to NotYetBuilt from each designer entry point, without using the arguments
 * passed in.
 */
#include "designer/designer_services.h"

#include "services/not_yet_built.h"

void DesignerCaptureCUI()
{
    NotYetBuilt("TCDEForm.CaptureCUI");
}

void DesignerOpenFromHost(const std::string&)
{
    NotYetBuilt("TCGUIDetailsForm host open");
}

void DesignerShowParameters(int)
{
    NotYetBuilt("TCGUIDetailsForm.ShowParameters");
}
