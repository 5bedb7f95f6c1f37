#include "dataentry/build/de_parameters.h"

TDEParameters DEParameters;

void ResetDEParametersForTests()
{
    DEParameters = TDEParameters{};
}
