#include "lsp/server.h"

#include "lsp/diagnostics.h"
#include "lsp/uri.h"

#include <algorithm>

namespace zq::lsp {
namespace {

using nlohmann::json;

// The protocol's error codes.
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kInternalError = -32603;
constexpr int kServerNotInitialized = -32002;

constexpr int kSyncIncremental = 2;

struct InvalidParams {
    std::string reason;
};

const json &member(const json &object, const char *name)
{
    if (!object.is_object() || !object.contains(name))
        throw InvalidParams{std::string("\"") + name + "\" is missing"};
    return object[name];
}

std::string stringMember(const json &object, const char *name)
{
    const json &value = member(object, name);
    if (!value.is_string())
        throw InvalidParams{std::string("\"") + name + "\" is not a string"};
    return value.get<std::string>();
}

Position positionOf(const json &value)
{
    const json &line = member(value, "line");
    const json &character = member(value, "character");
    if (!line.is_number_unsigned() || !character.is_number_unsigned())
        throw InvalidParams{"a position is not two numbers from 0"};
    return {line.get<std::size_t>(), character.get<std::size_t>()};
}

}  // namespace

struct Server::Document {
    Document(std::string uri, TextDocument text)
        : uri(std::move(uri))
        , text(std::move(text))
    { }

    std::string uri;
    std::string path;  // canonical; empty for a document that is no file
    std::optional<std::int64_t> version;
    TextDocument text;
    std::uint64_t revision = 0;
    std::optional<Clock::time_point> due;

    // The last check of the current text, and what was published from it.
    std::uint64_t checkedRevision = 0;
    std::shared_ptr<const CheckerText> checkerText;
    std::shared_ptr<const AreaFacts> facts;
    json ownDiagnostics = json::array();
    json worldDiagnostics = json::array();
    json published;

    bool current() const { return checkerText && checkedRevision == revision; }
};

Server::Server(const BitvectorList &constants, ServerOptions options, Send send,
               std::function<void()> wake)
    : m_constants(constants)
    , m_options(std::move(options))
    , m_send(std::move(send))
    , m_worker(std::make_unique<CheckWorker>(constants, std::move(wake)))
{ }

Server::~Server() = default;

void Server::handle(IncomingMessage incoming)
{
    if (!incoming.error.empty()) {
        replyError(nullptr, incoming.errorCode, incoming.error);
        return;
    }
    const json &message = incoming.message;
    if (!message.is_object()) {
        replyError(nullptr, kInvalidRequest, "a message is a JSON object");
        return;
    }
    const bool hasId = message.contains("id");
    const json id = hasId ? message["id"] : json();
    if (hasId && !id.is_string() && !id.is_number_integer() && !id.is_null()) {
        replyError(nullptr, kInvalidRequest, "an id is a number or a string");
        return;
    }
    if (!message.contains("method")) {
        // A response to a request of ours: the server sends none that await an answer.
        if (!hasId || !(message.contains("result") || message.contains("error")))
            replyError(id, kInvalidRequest, "a message without a method");
        return;
    }
    if (!message["method"].is_string()) {
        if (hasId)
            replyError(id, kInvalidRequest, "the method is not a string");
        return;
    }
    const std::string method = message["method"].get<std::string>();
    const json params = message.value("params", json::object());
    try {
        if (hasId)
            request(id, method, params);
        else
            notification(method, params);
    } catch (const InvalidParams &failure) {
        if (hasId)
            replyError(id, kInvalidParams, method + ": " + failure.reason);
    } catch (const json::exception &failure) {
        if (hasId)
            replyError(id, kInvalidParams, method + ": " + failure.what());
    } catch (const std::exception &failure) {
        if (hasId)
            replyError(id, kInternalError, method + ": " + failure.what());
    }
}

void Server::request(const json &id, const std::string &method, const json &params)
{
    if (m_shutDown) {
        replyError(id, kInvalidRequest, "the server is shutting down");
        return;
    }
    if (method == "initialize") {
        if (m_initialized) {
            replyError(id, kInvalidRequest, "initialize was already sent");
            return;
        }
        reply(id, initialize(params));
        return;
    }
    if (!m_initialized) {
        replyError(id, kServerNotInitialized, "the first request must be initialize");
        return;
    }
    if (method == "shutdown") {
        m_shutDown = true;
        reply(id, nullptr);
        return;
    }
    replyError(id, kMethodNotFound, "no method " + method);
}

void Server::notification(const std::string &method, const json &params)
{
    if (method == "exit") {
        m_exitStatus = m_shutDown ? 0 : 1;
        return;
    }
    // Before initialize and after shutdown, notifications are dropped; so are those the
    // server does not know ("$/" ones among them).
    if (!m_initialized || m_shutDown)
        return;
    if (method == "textDocument/didOpen")
        didOpen(params);
    else if (method == "textDocument/didChange")
        didChange(params);
    else if (method == "textDocument/didSave")
        didSave(params);
    else if (method == "textDocument/didClose")
        didClose(params);
}

json Server::initialize(const json &params)
{
    const json encodings = params.value("capabilities", json::object())
                               .value("general", json::object())
                               .value("positionEncodings", json::array());
    m_encoding = std::find(encodings.begin(), encodings.end(), "utf-8") != encodings.end()
        ? PositionEncoding::Utf8
        : PositionEncoding::Utf16;
    if (params.contains("workspaceFolders") && params["workspaceFolders"].is_array()) {
        for (const json &folder : params["workspaceFolders"]) {
            if (folder.is_object() && folder.contains("uri") && folder["uri"].is_string())
                if (auto path = Path_of_uri(folder["uri"].get<std::string>()))
                    m_roots.push_back(*path);
        }
    }
    if (m_roots.empty() && params.contains("rootUri") && params["rootUri"].is_string())
        if (auto path = Path_of_uri(params["rootUri"].get<std::string>()))
            m_roots.push_back(*path);
    m_initialized = true;
    const json capabilities = {
        {"positionEncoding", m_encoding == PositionEncoding::Utf8 ? "utf-8" : "utf-16"},
        {"textDocumentSync",
         {{"openClose", true}, {"change", kSyncIncremental}, {"save", {{"includeText", false}}}}},
    };
    return {{"capabilities", capabilities},
            {"serverInfo", {{"name", "zqcheck-lsp"}, {"version", ZQCHECK_VERSION}}}};
}

Server::Document *Server::find(const json &textDocument)
{
    const auto found = m_documents.find(stringMember(textDocument, "uri"));
    return found == m_documents.end() ? nullptr : found->second.get();
}

void Server::didOpen(const json &params)
{
    const json &item = member(params, "textDocument");
    const std::string uri = stringMember(item, "uri");
    auto document =
        std::make_unique<Document>(uri, TextDocument(stringMember(item, "text"), m_encoding));
    if (const auto path = Path_of_uri(uri))
        document->path = Canonical_path(*path);
    if (item.contains("version") && item["version"].is_number_integer())
        document->version = item["version"].get<std::int64_t>();
    document->revision = m_nextRevision++;
    Document &opened = *document;
    m_documents[uri] = std::move(document);
    schedule(opened, Clock::now());
}

void Server::didChange(const json &params)
{
    Document *document = find(member(params, "textDocument"));
    if (!document)
        return;
    const json &changes = member(params, "contentChanges");
    if (!changes.is_array())
        throw InvalidParams{"\"contentChanges\" is not a list"};
    for (const json &change : changes) {
        std::string text = stringMember(change, "text");
        if (change.contains("range")) {
            const json &range = change["range"];
            document->text.replace(positionOf(member(range, "start")),
                                   positionOf(member(range, "end")), text);
        } else {
            document->text.replaceAll(std::move(text));
        }
    }
    const json &identifier = params["textDocument"];
    if (identifier.contains("version") && identifier["version"].is_number_integer())
        document->version = identifier["version"].get<std::int64_t>();
    document->revision = m_nextRevision++;
    schedule(*document, Clock::now() + m_options.debounce);
}

void Server::didSave(const json &params)
{
    // Other files of its world may have been saved with it: check now.
    if (Document *document = find(member(params, "textDocument")))
        schedule(*document, Clock::now());
}

void Server::didClose(const json &params)
{
    const std::string uri = stringMember(member(params, "textDocument"), "uri");
    if (m_documents.erase(uri) > 0)
        m_send({{"jsonrpc", "2.0"},
                {"method", "textDocument/publishDiagnostics"},
                {"params", {{"uri", uri}, {"diagnostics", json::array()}}}});
}

void Server::schedule(Document &document, Clock::time_point due)
{
    document.due = document.due ? std::max(*document.due, due) : due;
}

std::optional<Clock::time_point> Server::startDueChecks(Clock::time_point now)
{
    std::optional<Clock::time_point> next;
    for (auto &[uri, document] : m_documents) {
        if (!document->due)
            continue;
        // One check of a document at a time: the newest text goes when the last is done.
        if (*document->due > now || m_worker->busyWith(uri)) {
            if (*document->due > now)
                next = next ? std::min(*next, *document->due) : *document->due;
            continue;
        }
        document->due.reset();
        CheckJob job{uri, document->revision, document->path, document->text.text(), m_roots, {}};
        for (const auto &[otherUri, other] : m_documents) {
            if (other.get() != document.get() && !other->path.empty() && other->facts)
                job.openFacts.emplace(other->path, other->facts);
        }
        m_worker->submit(std::move(job));
    }
    return next;
}

void Server::collect()
{
    for (CheckOutcome &outcome : m_worker->take()) {
        const auto found = m_documents.find(outcome.uri);
        // A result for text that changed since, or for a closed document, is never shown.
        if (found == m_documents.end() || found->second->revision != outcome.revision)
            continue;
        Document &document = *found->second;
        document.checkedRevision = outcome.revision;
        document.checkerText = outcome.text;
        document.facts = outcome.facts;
        const CheckedLines lines(document.text, *document.checkerText);
        document.ownDiagnostics =
            Finding_diagnostics(outcome.result.findings, lines, m_options.helpFolder);
        document.worldDiagnostics = json::array();
        document.published = nullptr;
        applyWorld(outcome);
        publish(document);
    }
}

void Server::applyWorld(const CheckOutcome &outcome)
{
    if (!outcome.world)
        return;
    const WorldOutcome &world = *outcome.world;
    std::vector<Document *> members(world.paths.size(), nullptr);
    for (auto &[uri, document] : m_documents) {
        const auto at = std::find(world.paths.begin(), world.paths.end(), document->path);
        if (!document->path.empty() && at != world.paths.end())
            members[std::size_t(at - world.paths.begin())] = document.get();
    }
    std::vector<json> found(world.paths.size(), json::array());
    for (const WorldFinding &finding : world.findings) {
        Document *document = members[finding.area];
        if (!document || !document->current())
            continue;
        json related;
        if (finding.related) {
            const std::size_t area = finding.related->area;
            Document *other = members[area];
            const json range = other && other->current()
                ? CheckedLines(other->text, *other->checkerText).lineRange(finding.related->line)
                : Range_json({std::size_t(std::max<LineNumber>(finding.related->line - 1, 0)), 0},
                             {std::size_t(std::max<LineNumber>(finding.related->line, 1)), 0});
            related = {{"uri", other ? other->uri : Uri_of_path(world.paths[area])},
                       {"range", range}};
        }
        found[finding.area].push_back(
            World_diagnostic(finding, CheckedLines(document->text, *document->checkerText),
                             m_options.helpFolder, related));
    }
    for (std::size_t area = 0; area < members.size(); ++area) {
        Document *document = members[area];
        if (!document || !document->current() || document->worldDiagnostics == found[area])
            continue;
        document->worldDiagnostics = std::move(found[area]);
        if (area != world.self)
            publish(*document);
    }
}

void Server::publish(Document &document)
{
    json diagnostics = document.ownDiagnostics;
    for (const json &diagnostic : document.worldDiagnostics)
        diagnostics.push_back(diagnostic);
    if (diagnostics == document.published)
        return;
    document.published = diagnostics;
    json params = {{"uri", document.uri}, {"diagnostics", std::move(diagnostics)}};
    if (document.version)
        params["version"] = *document.version;
    m_send({{"jsonrpc", "2.0"},
            {"method", "textDocument/publishDiagnostics"},
            {"params", std::move(params)}});
}

void Server::reply(const json &id, json result)
{
    m_send({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

void Server::replyError(const json &id, int code, const std::string &message)
{
    m_send({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

}  // namespace zq::lsp
