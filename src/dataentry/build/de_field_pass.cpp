#include "dataentry/build/de_field_pass.h"

#include "services/not_yet_built.h"

void DEReconcileAndPlaceFields()
{
    NotYetBuilt("TDataEntryForm field reconciliation and placement");
}
