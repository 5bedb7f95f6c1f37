/*
 * Stands in for the selection list's creation step, which only calls NotYetBuilt.
 */
#include "hostcmd/sl_form.h"

#include "services/not_yet_built.h"

void TSLForm::FormCreate()
{
    NotYetBuilt("TSLForm.FormCreate");
}
