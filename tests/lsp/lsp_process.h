#pragma once
// Runs zqcheck-lsp as a client does: messages on its standard input, its answers read back
// from its standard output with a time limit, so a server that hangs fails the test.

#include "lsp/message_reader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zq::lsp {

using nlohmann::json;

class LspProcess {
public:
    // Starts the server in `folder` (so no list file of the machine is read) with `arguments`.
    explicit LspProcess(const std::string &folder = ".", std::vector<std::string> arguments = {})
    {
        int input[2];
        int output[2];
        if (::pipe(input) != 0 || ::pipe(output) != 0) {
            ADD_FAILURE() << "no pipes for the server";
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(input[0], STDIN_FILENO);
            ::dup2(output[1], STDOUT_FILENO);
            ::close(input[1]);
            ::close(output[0]);
            if (::chdir(folder.c_str()) != 0)
                ::_exit(127);
            std::vector<char *> argv{const_cast<char *>(ZQ_LSP_PATH)};
            for (std::string &argument : arguments)
                argv.push_back(argument.data());
            argv.push_back(nullptr);
            ::execv(ZQ_LSP_PATH, argv.data());
            ::_exit(127);
        }
        ::close(input[0]);
        ::close(output[1]);
        m_input = input[1];
        m_output = output[0];
        ::signal(SIGPIPE, SIG_IGN);
    }

    ~LspProcess()
    {
        closeInput();
        if (m_output >= 0)
            ::close(m_output);
        if (m_pid > 0 && !m_status) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    LspProcess(const LspProcess &) = delete;
    LspProcess &operator=(const LspProcess &) = delete;

    // Writes bytes as they are; false when the server no longer reads them.
    bool sendRaw(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t written = ::write(m_input, bytes.data(), bytes.size());
            if (written <= 0)
                return false;
            bytes.remove_prefix(std::size_t(written));
        }
        return true;
    }

    static std::string frame(const json &message)
    {
        const std::string body = message.dump();
        return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    }

    bool send(const json &message) { return sendRaw(frame(message)); }

    void request(int id, const std::string &method, json params = json::object())
    {
        send({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}});
    }

    void notify(const std::string &method, json params = json::object())
    {
        send({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
    }

    // Sends initialize with `capabilities` and `rootUri` and the initialized notification;
    // returns the result.
    json initialize(json capabilities = json::object(), json rootUri = nullptr)
    {
        request(0, "initialize",
                {{"processId", nullptr}, {"rootUri", rootUri}, {"capabilities", capabilities}});
        const json answer = responseTo(0);
        notify("initialized");
        return answer.value("result", json());
    }

    // The next message of the server, or nullopt after `limit` without one.
    std::optional<json> receive(std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            if (auto message = m_reader.next()) {
                if (!message->error.empty()) {
                    ADD_FAILURE() << "the server wrote a broken message: " << message->error;
                    continue;
                }
                return message->message;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || m_output < 0)
                return std::nullopt;
            pollfd ready{m_output, POLLIN, 0};
            if (::poll(&ready, 1, int(left.count())) <= 0)
                continue;
            char chunk[65536];
            const ssize_t count = ::read(m_output, chunk, sizeof chunk);
            if (count <= 0) {
                ::close(m_output);
                m_output = -1;
                continue;
            }
            m_reader.feed(std::string_view(chunk, std::size_t(count)));
        }
    }

    // Messages up to the first that `wanted` accepts, which is returned; the others are kept
    // in `passed` when given. Fails the test and returns null when none comes in time.
    json receiveUntil(const std::function<bool(const json &)> &wanted,
                      std::vector<json> *passed = nullptr,
                      std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (true) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            std::optional<json> message = receive(std::max(left, std::chrono::milliseconds(0)));
            if (!message) {
                ADD_FAILURE() << "the server did not answer in time";
                return nullptr;
            }
            if (wanted(*message))
                return *message;
            if (passed)
                passed->push_back(*message);
        }
    }

    json responseTo(const json &id)
    {
        return receiveUntil([&](const json &m) {
            return m.contains("id") && m["id"] == id && !m.contains("method");
        });
    }

    // The next diagnostics published for `uri`.
    json diagnosticsFor(const std::string &uri,
                        std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        return receiveUntil(
            [&](const json &m) {
                return m.value("method", "") == "textDocument/publishDiagnostics"
                    && m["params"]["uri"] == uri;
            },
            nullptr, limit)["params"];
    }

    int pid() const { return m_pid; }

    void closeInput()
    {
        if (m_input >= 0)
            ::close(m_input);
        m_input = -1;
    }

    // The exit status, or -1 when the server has not ended within `limit`.
    int waitForExit(std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!m_status) {
            int status = 0;
            const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
            if (done == m_pid) {
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            if (std::chrono::steady_clock::now() > deadline)
                return -1;
            ::usleep(10000);
        }
        return *m_status;
    }

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    std::optional<int> m_status;
    MessageReader m_reader;
};

}  // namespace zq::lsp
