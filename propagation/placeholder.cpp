// Defines a single global int, zero-initialised by static storage, with external linkage.
int sgp4ecef_placeholder;
