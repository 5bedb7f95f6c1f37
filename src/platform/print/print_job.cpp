/*
 * Sends a print job's bytes to a CUPS queue or to a file in a folder, behind one interface.
 * NewPrintJob takes the back end from the stored factory, or CUPS when none is set. A caller runs
 * Start, then Write as often as needed, then Finish; destroying a started job before Finish
 * cancels it in CUPS, or leaves its bytes under the .part name. Without SELVANE_HAVE_CUPS a stub
 * fails those calls.
 */
#include "platform/print/print_job.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>

#ifdef SELVANE_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace pf {

TPrintJob::~TPrintJob() = default;

namespace {

// The function-local static is built on first use, so a factory can be set even during another
// file's static initialisation.
TPrintJobFactory& Factory()
{
    static TPrintJobFactory factory;
    return factory;
}

class TFilePrintJob : public TPrintJob
{
public:
    explicit TFilePrintJob(std::string folder) : folder_(std::move(folder)) {}
    ~TFilePrintJob() override
    {
        if (out_) std::fclose(out_);
    }
    bool Start(const std::string& documentName, bool raw, std::string& error) override
    {
        namespace fs = std::filesystem;
        std::error_code ec;
        if (!fs::is_directory(folder_, ec)) {
            error = "no print folder " + folder_;
            return false;
        }
        // Shared by all file jobs in the process; the loop also skips numbers already on disk:
        // with job-1.prn left in the folder, the first job becomes job-2.
        static std::atomic<int> counter{0};
        for (;;) {
            base_ = folder_ + "/job-" + std::to_string(++counter);
            if (!fs::exists(base_ + ".prn", ec) && !fs::exists(base_ + ".part", ec)) break;
        }
        std::ofstream info(base_ + ".txt", std::ios::binary);
        info << documentName << "\n" << (raw ? "RAW" : "TEXT") << "\n";
        out_ = std::fopen((base_ + ".part").c_str(), "wb");
        if (!out_ || !info) {
            error = "cannot write " + base_;
            return false;
        }
        return true;
    }
    bool Write(const char* data, std::size_t length) override
    {
        // A short write counts as failure, and the flush hands each piece to the system at once
        // instead of holding it until Finish.
        return out_ && std::fwrite(data, 1, length, out_) == length && std::fflush(out_) == 0;
    }
    bool Finish(std::string& error) override
    {
        if (!out_) {
            error = "no job";
            return false;
        }
        // Closing flushes and can fail, so its result counts; the null pointer then keeps the
        // destructor from closing twice and makes a second Finish report no job.
        const bool closed = std::fclose(out_) == 0;
        out_ = nullptr;
        std::error_code ec;
        std::filesystem::rename(base_ + ".part", base_ + ".prn", ec);
        if (!closed || ec) {
            error = "cannot finish " + base_;
            return false;
        }
        return true;
    }

private:
    std::string folder_;
    std::string base_;
    std::FILE* out_ = nullptr;
};

#ifdef SELVANE_HAVE_CUPS
class TCupsPrintJob : public TPrintJob
{
public:
    ~TCupsPrintJob() override
    {
        if (dest_) {
            // The cancel needs the destination's name, so it comes before the free.
            if (job_ > 0 && !finished_) cupsCancelJob2(CUPS_HTTP_DEFAULT, dest_->name, job_, 0);
            cupsFreeDests(1, dest_);
        }
    }
    bool Start(const std::string& documentName, bool raw, std::string& error) override
    {
        dest_ = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
        if (!dest_) {
            error = cupsLastErrorString();
            return false;
        }
        job_ = cupsCreateJob(CUPS_HTTP_DEFAULT, dest_->name, documentName.c_str(), 0, nullptr);
        if (job_ <= 0) {
            error = cupsLastErrorString();
            return false;
        }
        // The final 1 marks this document as the job's last. On failure job_ stays positive, so
        // the destructor cancels the job.
        if (cupsStartDocument(CUPS_HTTP_DEFAULT, dest_->name, job_, documentName.c_str(),
                              raw ? CUPS_FORMAT_RAW : CUPS_FORMAT_TEXT, 1) != HTTP_STATUS_CONTINUE) {
            error = cupsLastErrorString();
            return false;
        }
        return true;
    }
    bool Write(const char* data, std::size_t length) override
    {
        return job_ > 0 && cupsWriteRequestData(CUPS_HTTP_DEFAULT, data, length) == HTTP_STATUS_CONTINUE;
    }
    bool Finish(std::string& error) override
    {
        if (job_ <= 0 || !dest_) {
            error = "no job";
            return false;
        }
        // Set before the call, so the destructor does not cancel a job whose finish failed.
        finished_ = true;
        if (cupsFinishDocument(CUPS_HTTP_DEFAULT, dest_->name) != IPP_STATUS_OK) {
            error = cupsLastErrorString();
            return false;
        }
        return true;
    }

private:
    cups_dest_t* dest_ = nullptr;
    int job_ = 0;
    bool finished_ = false;
};
#else
class TCupsPrintJob : public TPrintJob
{
public:
    bool Start(const std::string&, bool, std::string& error) override
    {
        error = "printing support not built";
        return false;
    }
    bool Write(const char*, std::size_t) override { return false; }
    bool Finish(std::string& error) override
    {
        error = "no job";
        return false;
    }
};
#endif

}  // namespace

void SetPrintJobFactory(TPrintJobFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<TPrintJob> NewPrintJob()
{
    // Setting an empty factory brings back the CUPS default.
    return Factory() ? Factory()() : NewCupsPrintJob();
}

std::unique_ptr<TPrintJob> NewCupsPrintJob()
{
    return std::make_unique<TCupsPrintJob>();
}

std::unique_ptr<TPrintJob> NewFilePrintJob(const std::string& folder)
{
    return std::make_unique<TFilePrintJob>(folder);
}

}  // namespace pf
