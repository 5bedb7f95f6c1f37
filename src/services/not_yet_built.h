#pragma once
// The one marker for routines whose owning subsystem is not built yet: `git grep NotYetBuilt` lists every
// gap. Each marked routine reports itself once per run on standard error, so a run shows what it reached.
#include <functional>

namespace selvane {
void NotYetBuiltReport(const char* routine);
// Sees every marked routine reached, each call and in order, until replaced or cleared with an empty
// function; tests use it to see which neighbours a routine asked for and in which order.
void SetNotYetBuiltObserver(std::function<void(const char* routine)> observer);
}  // namespace selvane

#define NotYetBuilt(routine) ::selvane::NotYetBuiltReport(routine)
