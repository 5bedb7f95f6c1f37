#pragma once
// The one marker for routines whose owning subsystem is not built yet: `git grep NotYetBuilt` lists every
// gap. Each marked routine reports itself once per run on standard error, so a run shows what it reached.

namespace selvane {
void NotYetBuiltReport(const char* routine);
}

#define NotYetBuilt(routine) ::selvane::NotYetBuiltReport(routine)
