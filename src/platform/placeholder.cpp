// Defines one global integer, initially zero, and no functions or types.
int selvane_placeholder_platform = 0;
