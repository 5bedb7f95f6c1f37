// Defines one global integer with external linkage that starts at zero.
int selvane_placeholder_system = 0;
