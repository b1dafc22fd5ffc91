/*
 * Listens on a loopback port and passes each accepted connection on to the server, counting the
 * client's messages on the way. A link runs on three threads: one reads the client, feeds the
 * counter and queues the bytes, a second sends them on when they are due, and a third copies the
 * server's answers straight back. The counters, the delay and the trace belong to the proxy, so
 * the links add to the same totals, while the message state and the queue belong to one link.
 * Bytes are forwarded as they came, whatever the counter makes of them.
 */
#include "LinkProxy.h"

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace bench {

namespace {
using Clock = std::chrono::steady_clock;

// send() may take only part of the buffer, so the rest is offered again until nothing is left.
// MSG_NOSIGNAL makes a closed peer a false return instead of a SIGPIPE that would end the program.
bool sendAll(int fd, const char* p, size_t n)
{
    while (n > 0) {
        const ssize_t k = ::send(fd, p, n, MSG_NOSIGNAL);
        if (k <= 0)
            return false;
        p += k;
        n -= size_t(k);
    }
    return true;
}

// Tries the resolved addresses in order and returns the first socket that connects, or -1. The
// caller closes it.
int connectTo(const std::string& host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &res) != 0)
        return -1;
    int fd = -1;
    for (addrinfo* a = res; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            ::close(fd);
            // Keeps the loop going to the next address; otherwise the closed descriptor would be
            // returned.
            fd = -1;
        }
    }
    freeaddrinfo(res);
    if (fd >= 0) {
        const int one = 1;
        // Small messages leave at once instead of waiting to be merged, which would add to the
        // measured times.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    return fd;
}

// Splits the client's byte stream into protocol messages. The first ones
// (SSL or GSS requests, the startup message) carry no type byte.
class MessageCounter {
public:
    // Calls `typed` with the type and body of each complete typed message.
    template <class F>
    void feed(const char* p, size_t n, F typed)
    {
        // A read can end in the middle of a message, so the incomplete tail stays here until the
        // next call.
        m_buf.append(p, n);
        size_t at = 0;
        for (;;) {
            const size_t head = m_startup ? 4 : 5;
            if (m_buf.size() - at < head)
                break;
            // The length is big-endian; unsigned bytes keep values above 127 from being
            // sign-extended.
            const unsigned char* b = reinterpret_cast<const unsigned char*>(m_buf.data() + at + (m_startup ? 0 : 1));
            const std::uint32_t len = (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
            // The length counts its own four bytes but not the type byte: a Sync has length 4, so
            // it takes 5 bytes and its body is empty.
            const size_t whole = len + (m_startup ? 0 : 1);
            if (m_buf.size() - at < whole)
                break;
            if (m_startup) {
                const unsigned char* c = b + 4;
                const std::uint32_t code = (std::uint32_t(c[0]) << 24) | (std::uint32_t(c[1]) << 16) | (std::uint32_t(c[2]) << 8) | c[3];
                // 80877102 cancel, 80877103 SSL, 80877104 GSS encryption: another untyped message follows.
                if (code < 80877102 || code > 80877104)
                    m_startup = false;
            } else {
                // The body points into m_buf and holds only during the call; what must last has to
                // be copied.
                typed(m_buf[at], std::string_view(m_buf.data() + at + 5, whole - 5));
            }
            at += whole;
        }
        m_buf.erase(0, at);
    }

private:
    std::string m_buf;
    bool m_startup = true;
};
}

LinkProxy::LinkProxy(std::string serverHost, int serverPort) : m_host(std::move(serverHost)), m_port(serverPort) {}

LinkProxy::~LinkProxy()
{
    m_stop = true;
    if (m_listen >= 0)
        ::shutdown(m_listen, SHUT_RDWR);
    // Only the acceptor adds to m_links, so it has to end before the list is walked.
    if (m_acceptor.joinable())
        m_acceptor.join();
    for (std::thread& t : m_links)
        if (t.joinable())
            t.detach();  // ends when the program closes its connection
    if (m_listen >= 0)
        ::close(m_listen);
}

int LinkProxy::start()
{
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listen < 0)
        return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // The port is left 0, so the system picks a free one and getsockname reads it back.
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_listen, 16) != 0
        || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return 0;
    m_acceptor = std::thread([this] { acceptLoop(); });
    return ntohs(a.sin_port);
}

void LinkProxy::trace(bool on)
{
    std::lock_guard<std::mutex> lock(m_traceMutex);
    // Switching off clears the list too, so traced() has to be called first.
    m_traced.clear();
    m_trace = on;
}

std::vector<std::string> LinkProxy::traced()
{
    std::lock_guard<std::mutex> lock(m_traceMutex);
    return std::exchange(m_traced, {});
}

void LinkProxy::acceptLoop()
{
    while (!m_stop) {
        pollfd p{m_listen, POLLIN, 0};
        // The timeout lets the loop look at m_stop again even when nobody connects.
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const int c = ::accept(m_listen, nullptr, nullptr);
        if (c < 0)
            continue;
        const int one = 1;
        setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        m_links.emplace_back([this, c] { relay(c); });
    }
}

void LinkProxy::relay(int client)
{
    const int server = connectTo(m_host, m_port);
    if (server < 0) {
        ::close(client);
        return;
    }
    // Client to server goes through a queue, each piece sent when its delay is up.
    struct Piece {
        // Fixed when the piece is read, so waits overlap: with a delay of 50 ms, pieces read at 0
        // and 2 ms leave at 50 and 52, not at 50 and 100.
        Clock::time_point due;
        std::string bytes;
    };
    std::mutex mu;
    std::condition_variable cv;
    std::deque<Piece> queue;
    bool closed = false;
    std::thread sender([&] {
        std::unique_lock<std::mutex> lock(mu);
        for (;;) {
            cv.wait(lock, [&] { return closed || !queue.empty(); });
            // Reached with an empty queue only once closed is set, so pieces still waiting at the
            // close are sent first.
            if (queue.empty())
                break;
            Piece piece = std::move(queue.front());
            queue.pop_front();
            // The reader must be able to queue more during the sleep, or later pieces would get
            // their due time too late.
            lock.unlock();
            std::this_thread::sleep_until(piece.due);
            const bool ok = sendAll(server, piece.bytes.data(), piece.bytes.size());
            lock.lock();
            if (!ok)
                break;
        }
        ::shutdown(server, SHUT_WR);
    });
    // Answers are not delayed, so a round trip pays the delay once. When the server closes,
    // shutting down the client socket also ends the read loop below.
    std::thread down([&] {
        char buf[65536];
        for (;;) {
            const ssize_t n = ::recv(server, buf, sizeof buf, 0);
            if (n <= 0 || !sendAll(client, buf, size_t(n)))
                break;
        }
        ::shutdown(client, SHUT_RDWR);
    });
    MessageCounter counter;
    std::unordered_map<std::string, std::string> prepared;  // statement name -> its text, for the trace
    char buf[65536];
    for (;;) {
        const ssize_t n = ::recv(client, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        // Counted before the bytes are queued, so a client that has its answer finds the request
        // already in the totals.
        counter.feed(buf, size_t(n), [this, &prepared](char type, std::string_view body) {
            if (type == 'Q' || type == 'S')
                ++m_roundTrips;
            if (type == 'P' || (type == 'Q' && (body.rfind("PREPARE ", 0) == 0 || body.rfind("DEALLOCATE ", 0) == 0)))
                ++m_parses;
            // Parse: name, text. Bind: portal, statement name. The texts are kept
            // untraced too: a traced confirm runs statements prepared before it.
            const auto cstr = [body](size_t from) {
                const size_t end = body.find('\0', from);
                return body.substr(from, end == std::string_view::npos ? body.size() - from : end - from);
            };
            if (type == 'P') {
                const std::string_view name = cstr(0);
                // Skips the name and its zero byte: for a name of two characters the text starts
                // at offset 3.
                prepared[std::string(name)] = std::string(cstr(name.size() + 1));
            }
            if (!m_trace)
                return;
            std::lock_guard<std::mutex> lock(m_traceMutex);
            if (type == 'Q') {
                // Drops the zero byte that ends the query text.
                m_traced.emplace_back(body.substr(0, body.size() ? body.size() - 1 : 0));
                m_traced.emplace_back("-- round trip");
            } else if (type == 'B') {
                const std::string_view portal = cstr(0);
                const auto it = prepared.find(std::string(cstr(portal.size() + 1)));
                m_traced.emplace_back(it == prepared.end() ? std::string("(unnamed)") : it->second);
            } else if (type == 'S') {
                m_traced.emplace_back("-- round trip");
            }
        });
        std::lock_guard<std::mutex> lock(mu);
        queue.push_back({Clock::now() + std::chrono::milliseconds(m_delayMs.load()), std::string(buf, size_t(n))});
        cv.notify_one();
    }
    {
        std::lock_guard<std::mutex> lock(mu);
        closed = true;
        cv.notify_one();
    }
    // Both threads use the sockets and this function's locals, so they must end before the sockets
    // are closed.
    sender.join();
    down.join();
    ::close(server);
    ::close(client);
}
}
