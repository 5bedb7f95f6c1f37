/*
 * Prints a routine's name the first time it is reached and passes every call to the observer; one
 * mutex guards both the set of names and the observer.
 */
#include "services/not_yet_built.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace selvane {

namespace {
std::mutex guard;
std::function<void(const char*)> observer;
}  // namespace

void NotYetBuiltReport(const char* routine)
{
    static std::set<std::string> reported;
    std::function<void(const char*)> watch;
    {
        std::lock_guard<std::mutex> lock(guard);
        if (reported.insert(routine).second) std::fprintf(stderr, "not yet built: %s\n", routine);
        watch = observer;
    }
    // Called on a copy after the lock is released, so an observer may reach a marked routine or
    // replace itself without deadlock.
    if (watch) watch(routine);
}

void SetNotYetBuiltObserver(std::function<void(const char*)> o)
{
    std::lock_guard<std::mutex> lock(guard);
    observer = std::move(o);
}

}  // namespace selvane
