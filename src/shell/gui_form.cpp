#include "shell/gui_form.h"

TGUIform::TGUIform(QWidget* parent) : QMainWindow(parent) {}
