// A promotion server for tests on 127.0.0.1: answers every request of the
// promotion protocol from settings a test can change, fails the requests it
// is told to, and serves still and animated pictures. Animations can be held
// back until the test releases them, so a test decides which slot is ready first.
#pragma once

#include "support/LocalHttpServer.h"
#include "support/PictureBytes.h"

#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace cl::test {

struct PromoTestServer {
    std::mutex mutex;
    std::string enabled = "1";
    std::string category = "\"7\"";
    std::string list = "[\"a.one\",\"b.two\",\"c.three\"]";
    std::string orientation = "Landscape";
    int orientationDelayMs = 0;
    int clickDelayMs = 0;
    std::string pictureSuffix = ".gif";  // what the picture address ends with
    std::set<std::string> failing;       // request names answered with 500
    // Held: a picture is sent the first time (the button's own fetch), its
    // animation (the player's fetch) only once its target is released.
    bool holdAnimations = false;
    std::set<std::string> released;
    std::map<std::string, int> picturesServed;

    LocalHttpServer http{[this](const std::string& t) { return Answer(t); }};

    std::string Url() { return http.Url(); }
    int Count(const std::string& request) { return http.Count("/prod_Android/" + request); }
    void Release(const std::string& target) {
        std::lock_guard lock(mutex);
        released.insert(target);
    }
    void ReleaseAll() {
        std::lock_guard lock(mutex);
        holdAnimations = false;
    }

    HttpAnswer Answer(const std::string& target) {
        std::lock_guard lock(mutex);
        if (target.rfind("/pic/", 0) == 0) {
            HttpAnswer a = Picture(target);
            if (holdAnimations && ++picturesServed[target] > 1)
                a.waitBefore = [this, target] {
                    for (int i = 0; i < 2000; ++i) {
                        {
                            std::lock_guard wait(mutex);
                            if (released.count(target) || !holdAnimations) return;
                        }
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    }
                };
            return a;
        }
        const std::string prefix = "/prod_Android/";
        if (target.rfind(prefix, 0) != 0) return {404, ""};
        const std::string rest = target.substr(prefix.size());
        const std::string name = rest.substr(0, rest.find('?'));
        if (failing.count(name)) return {500, "down"};
        if (name == "getisadenabledfromappid") return {200, enabled};
        if (name == "getcategoryidfromourappid") return {200, category};
        if (name == "getallappidsfromdeviceid") return {200, list};
        if (name == "getorientationfromappid") return {200, orientation, orientationDelayMs};
        if (name == "getimagefromappid") {
            const std::string id = rest.substr(rest.find("PromoAppID=") + 11);
            return {200, "\"" + http.Url() + "/pic/" + id + pictureSuffix + "\""};
        }
        if (name == "appidclickcount") return {200, "ok", clickDelayMs};
        return {200, "ok"};
    }

    static HttpAnswer Picture(const std::string& target) {
        if (target.find("gif") != std::string::npos)
            return {200, MakeGif(24, 12, {{Color(1, 0, 0, 1), 20}, {Color(0, 0, 1, 1), 20}}), 0, "image/gif"};
        return {200, MakePng(24, 12, Color(0, 1, 0, 1)), 0, "image/png"};
    }
};

}  // namespace cl::test
