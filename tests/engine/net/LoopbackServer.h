/*
 * LoopbackServer listens on a port picked by the system and answers from its own thread, one
 * connection at a time, while the test thread changes the replies through set() under a mutex. A
 * connection is read to the end of its headers, looked up by path, answered and closed. The
 * destructor raises stop_ and joins the thread before it closes the listening socket. makeZip()
 * stands apart: it returns the bytes of an archive, which a test can serve as a reply's body.
 */
#pragma once

// Test helpers for the package updater: a small HTTP server on the loopback address and zip files
// made in memory.

#include "engine/FileUtils.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace loopback {

namespace fs = std::filesystem;

// A tiny HTTP server on 127.0.0.1 that answers GET requests from a table of paths. It serves a
// bounded number of requests and stops by itself after a few seconds.
class LoopbackServer {
public:
    // Tests fill this by position, as in {"", false, 302, "/elsewhere.zip"}, so the order of the
    // fields matters.
    struct Reply {
        std::string body = {};
        // Announce more bytes than are sent, then hang up: a transfer cut short.
        bool truncate = false;
        int status = 200;          // another status is sent with the body as it is
        std::string location = {}; // a redirect's target (with a 3xx status)
        int trickleMs = 0;         // the body goes one byte at a time, this many milliseconds apart
        int holdMs = 0;            // nothing is answered for this long (or until the server stops)
    };

    LoopbackServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, so test runs side by side do not collide.
        // getsockname() below tells which one it was.
        addr.sin_port = 0;
        int yes = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 8) != 0) {
            ADD_FAILURE() << "cannot listen on 127.0.0.1";
            return;
        }
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // On Linux the receive time-out of a listening socket also limits accept(), so serve()
        // looks at stop_ again after at most 100 ms without a client.
        timeval tv{0, 100 * 1000};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        // Started last, when the socket and the port are ready for use.
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    // May be called while the server runs. A request that is already being answered keeps the copy
    // it took.
    void set(const std::string& path, Reply reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        routes_[path] = std::move(reply);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int requests() const { return requests_; }

private:
    static constexpr int kMaxRequests = 64;
    // Sleeps in slices of 5 ms, so a long holdMs does not hold up the destructor.
    void wait(int ms) const {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!stop_ && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    void serve() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!stop_ && requests_ < kMaxRequests && std::chrono::steady_clock::now() < deadline) {
            int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) {
                continue;
            }
            // Counted on connecting, before anything is read or answered, so a test can tell that
            // a request is under way.
            ++requests_;
            timeval tv{2, 0};
            ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            std::string request;
            char buffer[2048];
            // Reads until the blank line that ends the headers. Searching the whole text finds it
            // even when it is split between two recv() calls; the size limit and the 2 s time-out
            // end a request that has no such line.
            while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
                ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    break;
                }
                request.append(buffer, size_t(n));
            }
            std::string path;
            size_t space = request.find(' ');
            if (space != std::string::npos) {
                // In "GET /version HTTP/1.1" the spaces are at 3 and 12, so 12 - 3 - 1 = 8
                // characters from index 4 give "/version".
                path = request.substr(space + 1, request.find(' ', space + 1) - space - 1);
            }
            Reply reply;
            bool found = false;
            {
                // The reply is copied under the lock and sent without it, so a slow answer does
                // not block set().
                std::lock_guard<std::mutex> lock(mutex_);
                auto it = routes_.find(path);
                if (it != routes_.end()) {
                    reply = it->second;
                    found = true;
                }
            }
            std::string head;
            std::string body = reply.body;
            if (!found) {
                head = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                body.clear();
            } else {
                // With truncate, a body of 5000 bytes is announced as 6000 and sent as 2500, so
                // the client sees the connection end too early.
                size_t announced = body.size() + (reply.truncate ? 1000 : 0);
                if (reply.truncate) {
                    body.resize(body.size() / 2);
                }
                head = "HTTP/1.1 " + std::to_string(reply.status) +
                       " Reply\r\nContent-Length: " + std::to_string(announced) + "\r\n" +
                       (reply.location.empty() ? "" : "Location: " + reply.location + "\r\n") +
                       "Connection: close\r\n\r\n";
            }
            wait(reply.holdMs);
            if (reply.trickleMs > 0) {
                // MSG_NOSIGNAL turns writing to a client that has hung up into an error; otherwise
                // SIGPIPE could end the test process. The headers go out at once, and only the
                // body trickles.
                bool open = ::send(client, head.data(), head.size(), MSG_NOSIGNAL) > 0;
                for (size_t i = 0; open && i < body.size() && !stop_; ++i) {
                    wait(reply.trickleMs);
                    open = ::send(client, body.data() + i, 1, MSG_NOSIGNAL) == 1;
                }
            } else {
                std::string all = head + body;
                ::send(client, all.data(), all.size(), MSG_NOSIGNAL);
            }
            ::close(client);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::map<std::string, Reply> routes_;
    std::thread thread_;
};

// For a link, data holds the target's path.
struct Entry {
    std::string name;
    std::string data;
    bool link = false;
    bool stored = false; // no compression
};

// A zip file made in memory from the entries.
inline std::string makeZip(const std::vector<Entry>& entries) {
    // The process id keeps parallel test processes apart. Calls within one process share the path,
    // so they must not overlap.
    std::string path =
        (fs::temp_directory_path() / ("tweebloom-zip-" + std::to_string(::getpid()) + ".zip")).string();
    fs::remove(path);
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    for (const Entry& e : entries) {
        // The last argument 0 leaves the buffer with the caller, and libzip reads it only in
        // zip_close(), so the entries must live until then.
        zip_source_t* source = zip_source_buffer(archive, e.data.data(), e.data.size(), 0);
        zip_int64_t index = zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        EXPECT_GE(index, 0) << e.name;
        if (e.stored) {
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
        }
        if (e.link) {
            // On Unix the file mode sits in the upper 16 bits of the external attributes; S_IFLNK
            // there marks the entry as a symbolic link.
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFLNK | 0777) << 16);
        }
    }
    // Closing is what writes the archive, so it has to come before the file is read back.
    EXPECT_EQ(zip_close(archive), 0);
    std::string bytes;
    eng::FileUtils::readFile(path, bytes);
    fs::remove(path);
    return bytes;
}

} // namespace loopback
