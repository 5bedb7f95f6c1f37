#pragma once
// What the idle step machine and the command packets ask of the custom form designer (not built yet;
// designer/designer_services.cpp).
#include <string>

// The designer's capture of the host screen: its screen cleared, the capture file named, the fields
// captured and saved; then the main custom form reads that file, its geometry is saved and the designer
// shows its parameters.
void DesignerCaptureCUI();

// The host opened the designer (the CSEDIT command) on a custom screen file, or on a new form when the
// name is empty: the details window is created when missing; the main custom form is created when
// missing, made sizeable with its system menu and resize handler, and brought in front with an empty
// caption; the designer learns that the host opened it; with a file the form reads it, its geometry is
// saved and the designer shows the form's parameters, else the designer starts a new form; then the
// details window and the form are shown and the data-entry form (when visible, else the menu browser)
// is disabled.
void DesignerOpenFromHost(const std::string& fileName);
// TCGUIDetailsForm.ShowParameters: the designer's property sheet shows custom form ndx.
void DesignerShowParameters(int ndx);
