// A loopback listener for the tests of waits with a limit: it accepts every connection and never
// says a word (a server that hangs, a port that something else holds).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace testy {

// On `port` (0: a free one).
class TMilczacySerwer {
public:
    explicit TMilczacySerwer(int port = 0) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int tak = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &tak, sizeof tak);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(uint16_t(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 16) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        socklen_t n = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        port_ = ntohs(a.sin_port);
        watek_ = std::thread([this] {
            while (!koniec_) {
                const int k = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
                if (k < 0) break;
                polaczenia_.push_back(k);
                ++przyjete_;
            }
        });
    }
    ~TMilczacySerwer() {
        koniec_ = true;
        if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
        if (watek_.joinable()) watek_.join();
        if (fd_ >= 0) ::close(fd_);
        for (int k : polaczenia_) ::close(k);
    }
    bool Dziala() const { return fd_ >= 0; }
    int Port() const { return port_; }
    // Connections accepted so far.
    size_t Przyjete() const { return przyjete_; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> koniec_{false};
    std::atomic<size_t> przyjete_{0};
    std::vector<int> polaczenia_;
    std::thread watek_;
};

}  // namespace testy
