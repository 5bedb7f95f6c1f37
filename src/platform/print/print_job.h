// Print jobs that take bytes as they come (transparent print): one interface, a CUPS back end that
// queues a job on the default destination, and a file back end that records each job's bytes.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace pf {

class TPrintJob
{
public:
    virtual ~TPrintJob();
    // Starts the job: raw true sends the bytes untouched ("RAW"), false as plain text. False, with a
    // reason in error, when the printer cannot be reached; the job is then unusable.
    virtual bool Start(const std::string& documentName, bool raw, std::string& error) = 0;
    virtual bool Write(const char* data, std::size_t length) = 0;
    // Ends the job; false, with a reason, when the printer did not take it.
    virtual bool Finish(std::string& error) = 0;
};

// The back end every new job comes from. By default the CUPS back end.
using TPrintJobFactory = std::function<std::unique_ptr<TPrintJob>()>;
void SetPrintJobFactory(TPrintJobFactory factory);
std::unique_ptr<TPrintJob> NewPrintJob();

// A job on the CUPS default destination (its queue's own options). Without CUPS support compiled in,
// Start always fails.
std::unique_ptr<TPrintJob> NewCupsPrintJob();

// A job recorded as a file in the folder: "job-<n>.prn" with the bytes, written while the job is open
// under "job-<n>.part" and renamed when it finishes; the document name and data type go to
// "job-<n>.txt". A missing folder fails Start, as an unreachable printer would.
std::unique_ptr<TPrintJob> NewFilePrintJob(const std::string& folder);

}  // namespace pf
