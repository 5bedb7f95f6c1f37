#pragma once
// What the idle step machine asks of the custom form designer (not built yet;
// designer/designer_services.cpp).

// The designer's capture of the host screen: its screen cleared, the capture file named, the fields
// captured and saved; then the main custom form reads that file, its geometry is saved and the designer
// shows its parameters.
void DesignerCaptureCUI();

// TCGUIDetailsForm.ShowParameters: the designer's property sheet shows custom form ndx.
void DesignerShowParameters(int ndx);
