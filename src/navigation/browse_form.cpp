#include "navigation/browse_form.h"

TBrowseForm::TBrowseForm(QWidget* parent) : QMainWindow(parent) {}
