// The application object the targets over the main window's routines need (they are widgets' members):
// made once, on the offscreen platform, unless one exists already (the replay test's).
#pragma once

#include "services/gui_form.h"

#include <QApplication>

#include <cstdlib>
#include <memory>

namespace selvane::fuzz {

inline void EnsureApplication()
{
    if (QCoreApplication::instance() != nullptr) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "selvane-fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // kept until the process ends, as libFuzzer never returns
}

// The main window an input's routines run on. Under libFuzzer one serves the whole process: making its
// controls anew would cost more than most inputs. The replay makes one per input and lets it go with
// the input, so that no window outlives a test.
class TInputMainWindow
{
public:
#ifdef SELVANE_FUZZ_MAIN
    TInputMainWindow()
    {
        static TGUIform* const process = new TGUIform;
        form_ = process;
    }
#else
    TInputMainWindow() : own_(std::make_unique<TGUIform>()), form_(own_.get()) {}
#endif
    TGUIform& operator*() const { return *form_; }
    TGUIform* operator->() const { return form_; }

private:
    std::unique_ptr<TGUIform> own_;
    TGUIform* form_ = nullptr;
};

}  // namespace selvane::fuzz

#ifdef SELVANE_FUZZ_MAIN
// Leaks of the system's libraries, not the program's: the font configuration Qt loads keeps its cache
// until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
#endif
