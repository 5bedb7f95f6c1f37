/*
 * Holds the shared message-form mark, which the reset returns to CDENoMessageFormMark.
 */
#include "customforms/cde_message_forms.h"

TCDEMessageFormsState CDEMessageForms;

void ResetCDEMessageFormsForTests()
{
    CDEMessageForms = TCDEMessageFormsState{};
}
