/*
 * Holds the shared parameters; a reset also sets InitParametersFirstCall again.
 */
#include "services/records/de_parameters.h"

TDEParameters DEParameters;

void ResetDEParametersForTests()
{
    DEParameters = TDEParameters{};
}
