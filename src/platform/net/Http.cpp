/*
 * Fetches web addresses with libcurl and yields text, a picture or an animation. An asynchronous
 * request goes from Start into the Pool's queue; a worker runs Perform, then Decode, and calls
 * Finish on the fetch object the caller also holds. The pool's stop flag ties this together: it
 * aborts running transfers through OnProgress and makes queued jobs end as cancelled. GetBlocking
 * runs Perform directly on the calling thread, outside the pool.
 */
#include "platform/net/Http.h"

#include "platform/Assets.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace cl {

HttpSettings Http::settings;

namespace {

struct Transfer {
    std::string body;
    size_t cap = 0;
    bool overCap = false;
    const std::atomic<bool>* stop = nullptr;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Checked before appending, so the body never exceeds the cap: with a cap of 1000 and 900
    // bytes held, a piece of 200 is refused whole.
    if (t->body.size() + n > t->cap) {
        t->overCap = true;
        return 0;  // ends the transfer with CURLE_WRITE_ERROR
    }
    t->body.append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // A result other than 0 makes curl end with CURLE_ABORTED_BY_CALLBACK. GetBlocking passes no
    // flag, so its transfers are never cancelled here.
    return t->stop && t->stop->load() ? 1 : 0;
}

// Done on the calling (main) thread: TLS libraries keep per-thread state
// from their set-up that is only released for the thread that made it.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpReply Perform(const std::string& url, double timeout, size_t cap, const std::atomic<bool>* stop) {
    HttpReply reply;
    CURL* curl = curl_easy_init();
    if (!curl) {
        reply.errorText = "the HTTP client could not start";
        return reply;
    }
    Transfer t;
    t.cap = cap;
    t.stop = stop;
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Only the web's own schemes, for the address and any redirect: a reply
    // can never send the client to a file or another protocol.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Transfers run on several threads, where curl's use of signals for timeouts would be unsound.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Settings are in seconds and curl wants milliseconds: 1.5 becomes 1500.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(Http::settings.connectTimeout * 1000));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout * 1000));
    // Refuses a reply whose announced size is too large; OnBody catches those that announce none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(cap));
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Coverline");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    curl_easy_cleanup(curl);
    reply.body = std::move(t.body);
    // Tested first, because a stop by OnBody would otherwise be reported as a plain write error.
    // The partial body is dropped.
    if (t.overCap || rc == CURLE_FILESIZE_EXCEEDED) {
        reply.errorText = "reply larger than " + std::to_string(cap) + " bytes";
        reply.body.clear();
    } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
        reply.errorText = "cancelled";
    } else if (rc != CURLE_OK) {
        // Curl does not fill the buffer for every error, so the general text for the code is the
        // fallback.
        reply.errorText = errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc);
    } else if (reply.status < 200 || reply.status > 299) {
        reply.errorText = "HTTP status " + std::to_string(reply.status);
    } else {
        // The only place that clears the error mark; all other ways out leave it as HttpReply set
        // it.
        reply.error = false;
    }
    return reply;
}

void Decode(HttpFetch& f) {
    // Text needs no decoding, and a failed request keeps its first error.
    if (f.reply.error || f.kind == HttpFetch::Kind::Text) return;
    std::string error;
    if (f.kind == HttpFetch::Kind::Picture) {
        Image img;
        if (DecodePicture(f.reply.body, img, error)) f.texture = MakeTexture(f.url, std::move(img));
    } else {
        auto anim = std::make_shared<Animation>();
        if (DecodeGif(f.reply.body, *anim, error)) f.animation = std::move(anim);
    }
    if (!error.empty()) {
        f.reply.error = true;
        f.reply.errorText = error;
    }
    f.reply.body.clear();  // the pixels are what is kept
}

// A few threads that take requests in the order they came.
class Pool {
public:
    static Pool& Get() {
        static Pool pool;
        return pool;
    }
    void Add(std::function<void()> work) {
        std::lock_guard lock(mutex);
        // Workers start with the first job, and again with the first job after a Shutdown, which
        // empties the list and leaves stop set.
        if (threads.empty()) {
            stop = false;
            for (int i = 0; i < std::max(1, Http::settings.workers); ++i) threads.emplace_back([this] { Loop(); });
        }
        queue.push_back(std::move(work));
        wake.notify_one();
    }
    void Shutdown() {
        std::vector<std::thread> ending;
        {
            std::lock_guard lock(mutex);
            stop = true;
            // The threads are taken out under the lock but joined outside it: a waking worker
            // needs the mutex to see stop, so joining while holding it would deadlock.
            ending.swap(threads);
        }
        wake.notify_all();
        for (auto& t : ending) t.join();
        std::deque<std::function<void()>> left;
        {
            std::lock_guard lock(mutex);
            left.swap(queue);
        }
        // Jobs no worker took are run here, on the calling thread, so that each still reaches
        // Finish and nobody waits on it forever.
        for (auto& w : left) w();  // runs with stop set: each ends at once with an error
    }
    const std::atomic<bool>& Stopping() const { return stop; }
    ~Pool() {
        Shutdown();
        // Frees what TLS set up, so leak checks see a clean exit.
        curl_global_cleanup();
    }

private:
    void Loop() {
        for (;;) {
            std::function<void()> work;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stop || !queue.empty(); });
                // Stop wins over waiting work; Shutdown deals with what remains queued.
                if (stop) return;
                work = std::move(queue.front());
                queue.pop_front();
            }
            // Run without the lock, so other workers can take jobs and Add does not wait for a
            // transfer.
            work();
        }
    }
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> queue;
    std::vector<std::thread> threads;
    std::atomic<bool> stop{false};
};

std::shared_ptr<HttpFetch> Start(const std::string& url, HttpFetch::Kind kind) {
    GlobalInit();
    auto fetch = std::make_shared<HttpFetch>();
    fetch->url = url;
    fetch->kind = kind;
    const size_t cap = kind == HttpFetch::Kind::Text ? Http::settings.maxTextBody : Http::settings.maxPictureBody;
    const double timeout = Http::settings.totalTimeout;
    // The job shares ownership of the fetch, so the caller may drop its pointer early. The cap and
    // total timeout are fixed when the request is made.
    Pool::Get().Add([fetch, cap, timeout] {
        if (Pool::Get().Stopping()) {
            fetch->reply.errorText = "cancelled";
        } else {
            fetch->reply = Perform(fetch->url, timeout, cap, &Pool::Get().Stopping());
            Decode(*fetch);
        }
        // Comes last on both paths, once the reply and any decoded result are in place.
        fetch->Finish();
    });
    return fetch;
}

}  // namespace

std::shared_ptr<HttpFetch> Http::Get(const std::string& url) { return Start(url, HttpFetch::Kind::Text); }
std::shared_ptr<HttpFetch> Http::GetPicture(const std::string& url) { return Start(url, HttpFetch::Kind::Picture); }
std::shared_ptr<HttpFetch> Http::GetAnimation(const std::string& url) { return Start(url, HttpFetch::Kind::Animation); }

HttpReply Http::GetBlocking(const std::string& url, double timeoutSeconds) {
    GlobalInit();
    return Perform(url, timeoutSeconds, settings.maxTextBody, nullptr);
}

std::shared_ptr<AsyncJob> Http::RunInBackground(std::function<void()> work) {
    GlobalInit();
    auto job = std::make_shared<AsyncJob>();
    Pool::Get().Add([job, work = std::move(work)] {
        // During a shutdown the work is skipped but the job still finishes, so a finished job is
        // no proof that the work ran.
        if (!Pool::Get().Stopping()) work();
        job->Finish();
    });
    return job;
}

void Http::Shutdown() { Pool::Get().Shutdown(); }

}  // namespace cl
