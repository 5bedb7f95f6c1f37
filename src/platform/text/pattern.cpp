#include "platform/text/pattern.h"

#include <memory>
#include <utility>

namespace pf {

namespace {

// The search runs the compiled items as a priority-ordered state machine (one pass over the text, each
// state held by at most one thread), which finds exactly what a greedy backtracking matcher finds
// without its exponential worst case or its recursion. State k waits to match item k; state n (one past
// the last item) is a finished match.
struct ThreadList
{
    int* order;  // states in priority order
    int* start;  // per state: the 0-based text position its thread began at
    int* mark;   // per state: == gen when the state is in the list
    int count = 0;
    int gen = 0;

    void Reset()
    {
        count = 0;
        ++gen;
    }
};

}  // namespace

TPattern TPattern::Compile(std::string_view source)
{
    TPattern p;
    p.source_ = std::string(source);
    const size_t n = source.size();
    size_t i = 0;
    if (n > 0 && source[0] == '^') {
        p.anchored_ = true;
        i = 1;
    }
    // A * quantifies only an item that came from something other than a * itself.
    bool canStar = false;
    while (i < n) {
        auto c = static_cast<unsigned char>(source[i]);
        if (c == '*' && canStar) {
            p.items_.back().star = true;
            canStar = false;
            ++i;
            continue;
        }
        Item item;
        bool fromStar = false;
        if (c == '[') {
            ++i;
            bool negate = false;
            if (i < n && source[i] == '^') {
                negate = true;
                ++i;
            }
            bool closed = false;
            while (i < n) {
                auto m = static_cast<unsigned char>(source[i]);
                if (m == ']') {
                    closed = true;
                    ++i;
                    break;
                }
                unsigned char lo = m;
                if (m == '\\') {
                    if (i + 1 >= n) break;
                    lo = static_cast<unsigned char>(source[i + 1]);
                    i += 2;
                } else {
                    ++i;
                }
                if (i + 1 < n && source[i] == '-' && source[i + 1] != ']') {
                    size_t j = i + 1;
                    auto hi = static_cast<unsigned char>(source[j]);
                    if (hi == '\\') {
                        if (j + 1 >= n) break;
                        hi = static_cast<unsigned char>(source[j + 1]);
                        ++j;
                    }
                    i = j + 1;
                    item.bytes.AddRange(lo, hi);
                } else {
                    item.bytes.Add(lo);
                }
            }
            if (!closed) {
                p.items_.clear();
                p.anchored_ = false;
                return p;  // valid_ stays false
            }
            if (negate) item.bytes = item.bytes.Inverted();
        } else if (c == '\\' && i + 1 < n) {
            item.bytes.Add(static_cast<unsigned char>(source[i + 1]));
            i += 2;
        } else {
            item.bytes.Add(c);
            fromStar = c == '*';
            ++i;
        }
        p.items_.push_back(item);
        canStar = !fromStar;
    }
    p.valid_ = true;
    return p;
}

int TPattern::Run(const std::string& text, int from, bool whole, int& matchStart) const
{
    const int n = static_cast<int>(items_.size());
    const int len = static_cast<int>(text.size());
    if (!valid_ || n == 0 || from > len) return 0;

    const int states = n + 1;
    int stackBuffer[6 * (kStackItems + 1)];
    std::unique_ptr<int[]> heapBuffer;
    int* buffer = stackBuffer;
    if (states > kStackItems + 1) {
        heapBuffer = std::make_unique<int[]>(static_cast<size_t>(6) * states);
        buffer = heapBuffer.get();
    }
    ThreadList a{buffer, buffer + states, buffer + 2 * states};
    ThreadList b{buffer + 3 * states, buffer + 4 * states, buffer + 5 * states};
    for (int k = 0; k < states; ++k)
        a.mark[k] = b.mark[k] = -1;
    ThreadList* cur = &a;
    ThreadList* next = &b;

    // Adds state k and, below it in priority, whatever a starred item lets the thread skip to.
    auto add = [&](ThreadList& list, int k, int startPos) {
        for (;;) {
            if (list.mark[k] == list.gen) return;  // already held by a thread of higher priority
            list.mark[k] = list.gen;
            list.order[list.count++] = k;
            list.start[k] = startPos;
            if (k == n || !items_[k].star) return;
            ++k;
        }
    };

    const bool onlyFirst = anchored_ || whole;
    const Item& first = items_[0];
    int found = -1;
    int foundLength = 0;
    for (int i = from; i <= len; ++i) {
        if (found < 0 && (!onlyFirst || i == from)) {
            // With nothing in flight, no match can begin before the first item's byte turns up.
            if (cur->count == 0 && !onlyFirst && !first.star) {
                while (i < len && !first.bytes.Contains(static_cast<unsigned char>(text[i])))
                    ++i;
                if (i == len) break;
            }
            add(*cur, 0, i);
        }
        if (cur->count == 0) break;

        next->Reset();
        const auto c = static_cast<unsigned char>(i < len ? text[i] : 0);
        for (int t = 0; t < cur->count; ++t) {
            const int k = cur->order[t];
            const int s = cur->start[k];
            if (k == n) {
                if (i > s && (!whole || i == len)) {
                    found = s;
                    foundLength = i - s;
                    break;  // threads below this one in priority lose to it
                }
                continue;
            }
            if (i < len && items_[k].bytes.Contains(c)) add(*next, items_[k].star ? k : k + 1, s);
        }
        std::swap(cur, next);
    }
    if (found < 0) return 0;
    matchStart = found;
    return foundLength;
}

int TPattern::Search(const std::string& text, int& start) const
{
    int from = start < 1 ? 0 : start - 1;
    int at = 0;
    int length = Run(text, from, false, at);
    if (length > 0) start = at + 1;
    return length;
}

bool TPattern::MatchesWhole(const std::string& text) const
{
    int at = 0;
    return Run(text, 0, true, at) == static_cast<int>(text.size()) && !text.empty();
}

}  // namespace pf
