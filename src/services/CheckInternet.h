// The connectivity probe: on its first frame it fetches a known web page and
// logs what came back ("web " and the first 80 characters). The fetch runs
// on the HTTP client's workers, so the game never stands still for it; the
// log line is written on the main thread once it completes. Nothing reads
// the result.
#pragma once

#include "platform/Component.h"

#include <string>

namespace cl {

class CheckInternet : public Behaviour {
public:
    // The page to fetch and a short text its start is known to contain.
    std::string probeAddress = "https://www.example.com/";
    std::string markerText = "Example Domain";
    static constexpr double kTimeoutSeconds = 10;

    void Start() override;
    void Update() override {}

    // Fetches the probe address, logs "web " and the text, and answers
    // whether the text holds the marker. Blocks the calling thread.
    bool IsInternetConnected();
    // GET on the calling thread: for a status from 200 to 298 the first 80
    // characters of the body, padded with NUL characters to 80; otherwise,
    // and on any failure, the empty text.
    static std::string GetHtmlFromUri(const std::string& address);
    // False for an empty text, otherwise whether it holds the marker.
    static bool HasMarker(const std::string& text, const std::string& marker);

private:
    Routine Probe();
};

}  // namespace cl
