// A promotion server for tests on 127.0.0.1: answers every request of the
// promotion protocol from settings a test can change, fails the requests it
// is told to, and serves still and animated pictures.
#pragma once

#include "support/LocalHttpServer.h"
#include "support/PictureBytes.h"

#include <map>
#include <mutex>
#include <set>
#include <string>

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
    std::string firstPicture;

    LocalHttpServer http{[this](const std::string& t) { return Answer(t); }};

    std::string Url() { return http.Url(); }
    int Count(const std::string& request) { return http.Count("/prod_Android/" + request); }

    HttpAnswer Answer(const std::string& target) {
        std::lock_guard lock(mutex);
        if (target.rfind("/pic/", 0) == 0) {
            // The first picture asked for comes at once and the others a little later, so
            // that the first slot is reliably the first one ready.
            const int delay = firstPicture.empty() || target == firstPicture ? 0 : 600;
            if (firstPicture.empty()) firstPicture = target;
            if (target.find("gif") != std::string::npos)
                return {200, MakeGif(24, 12, {{Color(1, 0, 0, 1), 20}, {Color(0, 0, 1, 1), 20}}), delay, "image/gif"};
            return {200, MakePng(24, 12, Color(0, 1, 0, 1)), delay, "image/png"};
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
};

}  // namespace cl::test
