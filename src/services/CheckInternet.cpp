/*
 * Fetches one page and logs its start, either from a routine that waits for a background job or
 * directly on the calling thread.
 */
#include "services/CheckInternet.h"

#include "platform/Log.h"
#include "platform/net/Http.h"

#include <memory>

namespace cl {

std::string CheckInternet::GetHtmlFromUri(const std::string& address) {
    const HttpReply reply = Http::GetBlocking(address, kTimeoutSeconds);
    if (reply.status < 200 || reply.status > 298) return "";
    // A transport failure after the headers (cut off, too large) is a failure too.
    if (reply.error) return "";
    // A 30-character body leaves 50 NULs behind it, so a success is never empty, even for an empty
    // body.
    std::string buffer(80, '\0');
    reply.body.copy(buffer.data(), 80);
    return buffer;
}

bool CheckInternet::HasMarker(const std::string& text, const std::string& marker) {
    if (text.empty()) return false;
    return text.find(marker) != std::string::npos;
}

bool CheckInternet::IsInternetConnected() {
    const std::string text = GetHtmlFromUri(probeAddress);
    Log::Write("web " + text);
    return HasMarker(text, markerText);
}

void CheckInternet::Start() { StartRoutine(Probe()); }

Routine CheckInternet::Probe() {
    // Job and routine share the text, so the worker's write has a home even if the routine ends
    // first.
    auto text = std::make_shared<std::string>();
    auto job = Http::RunInBackground([text, address = probeAddress] { *text = GetHtmlFromUri(address); });
    co_await WaitFor(job);
    Log::Write("web " + *text);
}

}  // namespace cl
