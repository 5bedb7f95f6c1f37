#include "dataentry/build/de_layout.h"

TDELayout DELayout;
