#pragma once
// A TCP relay between the program and a PostgreSQL server that counts the
// round trips the program makes and can delay them like a distant link.
//
// A round trip is a message after which the client waits for the server's
// ReadyForQuery: a simple query ('Q') or the Sync ('S') that ends an
// extended-protocol exchange. Qt's driver sends everything as simple
// queries, its prepared statements too (PREPARE, EXECUTE, DEALLOCATE):
// the statements prepared or let go are counted apart, and with tracing on
// the texts are kept.
// With a delay, every byte from the program reaches the server that much
// later, in order: one delay per round trip.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bench {

class LinkProxy {
public:
    LinkProxy(std::string serverHost, int serverPort);
    ~LinkProxy();
    LinkProxy(const LinkProxy&) = delete;
    LinkProxy& operator=(const LinkProxy&) = delete;

    // Listens on 127.0.0.1; the port it took, 0 on failure.
    int start();
    void setDelayMs(int ms) { m_delayMs = ms; }

    std::int64_t roundTrips() const { return m_roundTrips; }
    // Statements prepared: Parse messages and PREPARE or DEALLOCATE texts.
    std::int64_t parses() const { return m_parses; }
    // Keeps the text of each statement run from now on (a simple query's, or
    // the prepared text a Bind names), each round trip marked after its
    // statements (cleared by the call).
    void trace(bool on);
    std::vector<std::string> traced();

private:
    void acceptLoop();
    void relay(int client);

    std::string m_host;
    int m_port;
    int m_listen = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_delayMs{0};
    std::atomic<std::int64_t> m_roundTrips{0};
    std::atomic<std::int64_t> m_parses{0};
    std::atomic<bool> m_trace{false};
    std::mutex m_traceMutex;
    std::vector<std::string> m_traced;
    std::thread m_acceptor;
    std::vector<std::thread> m_links;
};
}
