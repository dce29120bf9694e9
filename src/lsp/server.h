#pragma once
// The language server's answers: the lifecycle, the documents the client opens, and the
// check results it publishes as diagnostics. Messages are handled one at a time on the
// caller's thread; checks run on a worker that wakes the caller through `wake`.

#include "checker/bitvector_list.h"
#include "checker/map_lookup.h"
#include "lsp/check_worker.h"
#include "lsp/message_reader.h"
#include "lsp/text_document.h"
#include "lsp/world_symbols.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace zq::lsp {

using Clock = std::chrono::steady_clock;

struct ServerOptions {
    // How long a document must stay unchanged before it is checked.
    std::chrono::milliseconds debounce{30};
    // The folder of the message kinds' help pages, for the links of diagnostics; empty when
    // none was found.
    std::string helpFolder;
    // Where the named constants came from, as a hover names it.
    std::string constantsSource = "the built-in list";
    // Whether they were named on the command line, which goes over a project file's.
    bool constantsGiven = false;
};

class Server {
public:
    using Send = std::function<void(const nlohmann::json &)>;

    // `send` writes one message to the client; `wake` is called from the worker's thread when
    // a check is done, after which the caller calls collect() on its own.
    Server(const BitvectorList &constants, ServerOptions options, Send send,
           std::function<void()> wake);
    ~Server();

    void handle(IncomingMessage incoming);
    // Starts the checks that are due; returns when the next one falls due.
    std::optional<Clock::time_point> startDueChecks(Clock::time_point now);
    // Publishes the results of finished checks that are still current.
    void collect();

    bool exited() const { return m_exitStatus.has_value(); }
    // 0 after shutdown then exit, 1 after an exit without shutdown.
    int exitStatus() const { return m_exitStatus.value_or(1); }
    bool shutDown() const { return m_shutDown; }

private:
    struct Document;

    void request(const nlohmann::json &id, const std::string &method, const nlohmann::json &params);
    void notification(const std::string &method, const nlohmann::json &params);
    nlohmann::json initialize(const nlohmann::json &params);
    void didOpen(const nlohmann::json &params);
    void didChange(const nlohmann::json &params);
    void didSave(const nlohmann::json &params);
    void didClose(const nlohmann::json &params);

    // A request about a document: answered from its last check of its current text, so a
    // request that comes while a check is due waits for that check.
    void documentRequest(const nlohmann::json &id, const std::string &method,
                         const nlohmann::json &params);
    nlohmann::json answer(Document &document, const std::string &method,
                          const nlohmann::json &params);
    nlohmann::json definition(Document &document, std::size_t byte);
    nlohmann::json references(Document &document, std::size_t byte, bool withDefinitions);
    nlohmann::json hover(Document &document, const nlohmann::json &params);
    // The document open at `path` whose check is of its current text, or null.
    Document *openDocumentAt(const std::string &path);
    // The range of the vnum of the record defining `kind` `vnum` in the file at `path` of the
    // world of `from`: in its open text, else in the file as it is now; the whole `line` when
    // neither defines it.
    nlohmann::json vnumRangeIn(const Document &from, const std::string &path, VnumKind kind,
                               std::int32_t vnum, LineNumber line);
    // The name (UTF-8) of the record a vnum names in another file of the world of `from`;
    // empty when it has none.
    std::string recordNameIn(const Document &from, const std::string &path, const VnumSpot &spot);
    nlohmann::json workspaceSymbols(const std::string &query);
    void answerWaiting(Document &document);

    void reply(const nlohmann::json &id, nlohmann::json result);
    void replyError(const nlohmann::json &id, int code, const std::string &message);
    void publish(Document &document);
    Document *find(const nlohmann::json &textDocument);
    void schedule(Document &document, Clock::time_point due);
    void applyWorld(const CheckOutcome &outcome);
    // Says what is wrong with a project file once, until it changes.
    void reportProjectFile(const CheckOutcome &outcome);

    const BitvectorList &m_constants;
    ServerOptions m_options;
    Send m_send;
    bool m_initialized = false;
    bool m_shutDown = false;
    std::optional<int> m_exitStatus;
    PositionEncoding m_encoding = PositionEncoding::Utf16;
    std::vector<std::string> m_roots;
    std::map<std::string, std::unique_ptr<Document>> m_documents;  // by uri
    std::uint64_t m_nextRevision = 1;
    std::unique_ptr<CheckWorker> m_worker;
    std::map<std::string, std::string> m_projectErrors;  // said last, by project file
    WorldSymbols m_worldSymbols;

    struct WaitingRequest {
        nlohmann::json id;
        std::string method;
        nlohmann::json params;
        std::string uri;
    };
    std::vector<WaitingRequest> m_waiting;
};

}  // namespace zq::lsp
