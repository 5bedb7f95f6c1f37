/*
 * Defines the one shared layout record, all zeros at program start.
 */
#include "services/records/de_layout.h"

TDELayout DELayout;
