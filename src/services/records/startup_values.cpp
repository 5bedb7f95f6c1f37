/*
 * Defines the two shared start-up records, which begin with in-class defaults.
 */
#include "services/records/startup_values.h"

TStartup Startup;
TStartValues StartValues;
