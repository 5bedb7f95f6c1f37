#include "designer/designer_services.h"

#include "services/not_yet_built.h"

void DesignerCaptureCUI()
{
    NotYetBuilt("TCDEForm.CaptureCUI");
}

void DesignerShowParameters(int)
{
    NotYetBuilt("TCGUIDetailsForm.ShowParameters");
}
