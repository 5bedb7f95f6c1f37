/*
 * Sends one finished message over SMTP with libcurl, blocking until the exchange ends.
 * SendSmtpMail checks its input, sets up a fresh handle and performs the transfer, during which
 * curl calls ReadMessage to fetch the text piece by piece from a TUpload. The handle gets pointers
 * to local objects, so these must live until the perform returns. Progress goes to the caller's
 * callback on the way, and the outcome comes back as a TSmtpResult.
 */
#include "platform/net/smtp_mail.h"

#include <curl/curl.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <memory>
#include <mutex>

namespace pf {

namespace {

void GlobalInit()
{
    static std::once_flag once;
    // Sends may run on several threads; call_once lets one do the process-wide setup while the
    // others wait for it.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Owns nothing: the message and the callback belong to the caller of SendSmtpMail and must outlive
// the transfer.
struct TUpload
{
    const std::string* Text = nullptr;
    std::size_t Offset = 0;
    bool Started = false;
    const std::function<void(TSmtpStage)>* OnStage = nullptr;
};

// curl asks for the message only once the envelope is accepted: that is where sending starts.
std::size_t ReadMessage(char* buffer, std::size_t size, std::size_t count, void* user)
{
    auto* up = static_cast<TUpload*>(user);
    if (!up->Started) {
        up->Started = true;
        if (*up->OnStage) (*up->OnStage)(TSmtpStage::Sending);
    }
    const std::size_t room = size * count;
    // Returning 0 tells curl the text is complete. A message of 100 bytes read with room for 64
    // goes out as 64, then 36, and a further call gets 0.
    const std::size_t n = std::min(room, up->Text->size() - up->Offset);
    std::memcpy(buffer, up->Text->data() + up->Offset, n);
    up->Offset += n;
    return n;
}

struct TCurlFree
{
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// Host names in a URL: an IPv6 address goes in brackets.
std::string UrlHost(const std::string& host)
{
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

bool UrlSafe(const std::string& host)
{
    // The refused characters would end the host part of the URL or shift it: in "a@b" curl would
    // take "a" as the user and "b" as the host.
    if (host.empty()) return false;
    for (unsigned char c : host)
        if (c <= 0x20 || c >= 0x7f || c == '/' || c == '?' || c == '#' || c == '@' || c == '\\') return false;
    return true;
}

}  // namespace

// Judges the text alone, without a name lookup: a name other than "localhost" is refused even if
// it resolves to this machine.
bool SmtpPlainAllowed(const std::string& host)
{
    std::string h = host;
    std::transform(h.begin(), h.end(), h.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (h == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, h.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, h.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

TSmtpResult SendSmtpMail(const TSmtpServer& server, const TSmtpMail& mail,
                         const std::function<void(TSmtpStage)>& onStage)
{
    TSmtpResult result;
    auto stage = [&](TSmtpStage s) {
        if (onStage) onStage(s);
    };
    auto fail = [&](std::string error) {
        result.Ok = false;
        result.Error = std::move(error);
        return result;
    };
    // These checks run before any stage is reported, so a refused call returns without the
    // callback being used.
    if (!UrlSafe(server.Host)) return fail("no usable SMTP server name");
    if (server.Security == TSmtpSecurity::PlainLocalRelay && !SmtpPlainAllowed(server.Host))
        return fail("a plain connection is only allowed to a relay on this machine");
    if (mail.Recipients.empty()) return fail("no recipient");

    GlobalInit();
    std::unique_ptr<CURL, TCurlFree> curl(curl_easy_init());
    if (!curl) return fail("the SMTP client could not be created");
    CURL* c = curl.get();

    const char* scheme = server.Security == TSmtpSecurity::ImplicitTls ? "smtps://" : "smtp://";
    const std::string url = scheme + UrlHost(server.Host) + ":" + std::to_string(server.Port);
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Keeps curl from using signals for timeouts, which is unsuitable in a program with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, server.TimeoutSeconds);
    // CURLUSESSL_ALL makes the transfer fail when the server offers no STARTTLS, instead of going
    // on unencrypted.
    if (server.Security == TSmtpSecurity::StartTls) curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    // Certificates and names are always checked; only the trusted authorities may be given.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!server.CaFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, server.CaFile.c_str());
    if (server.Login) {
        curl_easy_setopt(c, CURLOPT_USERNAME, server.User.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, server.Password.c_str());
    }
    const std::string from = "<" + mail.EnvelopeFrom + ">";
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    std::unique_ptr<curl_slist, TCurlFree> rcpts;
    for (const std::string& r : mail.Recipients) {
        // On failure the old list is untouched and still owned by rcpts, so the early return frees
        // it.
        curl_slist* grown = curl_slist_append(rcpts.get(), ("<" + r + ">").c_str());
        if (!grown) return fail("out of memory");
        // Appending to a non-empty list returns the same head. Without the release, reset would
        // free the very list it is about to own.
        rcpts.release();
        rcpts.reset(grown);
    }
    // curl keeps this pointer without copying the list, so rcpts must stay alive through the
    // perform.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpts.get());
    TUpload upload;
    upload.Text = &mail.Message;
    upload.OnStage = &onStage;
    curl_easy_setopt(c, CURLOPT_READFUNCTION, ReadMessage);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(mail.Message.size()));

    stage(TSmtpStage::Connecting);
    const CURLcode code = curl_easy_perform(c);
    // Must be read before the handle is freed below. It stays 0 when no server response arrived.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.ResponseCode);
    stage(TSmtpStage::Disconnecting);
    curl.reset();  // QUIT went with the perform; the handle and its connection end here
    stage(TSmtpStage::Done);
    if (code != CURLE_OK) {
        // errorText holds curl's detailed message if it wrote one; otherwise the general text for
        // the code is used. With a response code of 550 the result starts with "SMTP 550: ".
        std::string text = errorText[0] ? errorText : curl_easy_strerror(code);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        if (result.ResponseCode > 0) text = "SMTP " + std::to_string(result.ResponseCode) + ": " + text;
        return fail(text);
    }
    result.Ok = true;
    return result;
}

}  // namespace pf
