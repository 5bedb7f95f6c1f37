#include "services/not_yet_built.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace selvane {

void NotYetBuiltReport(const char* routine)
{
    static std::mutex guard;
    static std::set<std::string> reported;
    std::lock_guard<std::mutex> lock(guard);
    if (reported.insert(routine).second) std::fprintf(stderr, "not yet built: %s\n", routine);
}

}  // namespace selvane
