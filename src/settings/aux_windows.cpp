/*
 * Answers the main window's requests to the auxiliary windows by naming the wanted member through
 * NotYetBuilt; nothing is created and the arguments go unused.
 */
#include "settings/aux_windows.h"

#include "services/not_yet_built.h"

QLabel* ReportWindowColumnLabel(bool)
{
    NotYetBuilt("TReportWindowForm._80col/_132col");
    // Callers must be ready for null, as for a report window that does not exist.
    return nullptr;
}

void CreateReportWindow()
{
    NotYetBuilt("TReportWindowForm.Create");
}

void ReportWindowColumnsClick(bool)
{
    NotYetBuilt("TReportWindowForm.Btn80ColClick/Btn132ColClick");
}

void SetAuxiliaryClocksVisible(bool)
{
    NotYetBuilt("TReportWindowForm.ClockEdit/TUserPromptForm.ClockEdit");
}

void ShowHTMLFormDocument(const std::string&)
{
    NotYetBuilt("THTMLForm.Show");
}

void ShowSetKeysFormModal()
{
    NotYetBuilt("TSetKeysForm.ShowModal");
}

void SGridFormLoadGridFromFile(const std::string&, bool)
{
    NotYetBuilt("TSGridForm.LoadGridFromFile");
}
