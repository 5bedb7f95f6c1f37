/*
 * Defines the one blocking state that the whole program shares.
 */
#include "services/input_blocking.h"

TInputBlocking InputBlocking;
