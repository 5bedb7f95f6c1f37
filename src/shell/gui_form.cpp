#include "services/gui_form.h"

TGUIform::TGUIform(QWidget* parent) : QMainWindow(parent) {}

