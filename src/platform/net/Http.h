// The HTTP client: GET requests on libcurl, run by a few worker threads so
// that the game never waits on the network. A timed routine starts a fetch
// and waits for it:
//
//   auto fetch = Http::Get(url);
//   co_await WaitFor(fetch);
//   if (fetch->reply.error) ...;
//
// Only http and https are spoken (redirects too), TLS peers are verified,
// bodies are capped and every request has a connect and a total time-out.
// Any failure, including a status outside 200-299, sets `error` and never
// passes for success.
#pragma once

#include "platform/Routine.h"
#include "platform/image/ImageDecode.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace cl {

class Texture;

struct HttpReply {
    bool error = true;
    std::string errorText;  // what went wrong, for log lines
    long status = 0;        // 0 when no response came
    std::string body;
};

struct HttpSettings {
    double connectTimeout = 10;   // seconds
    double totalTimeout = 30;     // seconds, the whole request
    size_t maxTextBody = 1 << 20;       // replies read as text
    size_t maxPictureBody = 16 << 20;   // pictures and animations
    int workers = 4;
};

// One request; the worker fills it in and then marks it done. Read the
// results only once Done() is true.
class HttpFetch : public AsyncJob {
public:
    enum class Kind { Text, Picture, Animation };
    std::string url;
    Kind kind = Kind::Text;
    HttpReply reply;
    // Picture fetches: the decoded still picture, ready for a canvas image.
    std::shared_ptr<Texture> texture;
    // Animation fetches: every frame with its delay.
    std::shared_ptr<Animation> animation;
};

class Http {
public:
    static HttpSettings settings;

    // Asynchronous GET; the body comes back as text.
    static std::shared_ptr<HttpFetch> Get(const std::string& url);
    // Asynchronous GET of a still picture (PNG, JPEG, or the first frame of a GIF),
    // decoded on the worker. A picture that does not decode is an error.
    static std::shared_ptr<HttpFetch> GetPicture(const std::string& url);
    // Asynchronous GET of an animated GIF, decoded on the worker.
    static std::shared_ptr<HttpFetch> GetAnimation(const std::string& url);
    // GET on the calling thread, waiting at most `timeoutSeconds`.
    static HttpReply GetBlocking(const std::string& url, double timeoutSeconds);

    // Runs other slow work (a blocking probe) on the HTTP workers.
    static std::shared_ptr<AsyncJob> RunInBackground(std::function<void()> work);

    // Ends the workers: running transfers are cut short and queued requests
    // finish with an error. Called at exit; later requests start them again.
    static void Shutdown();
};

}  // namespace cl
