/*
 * Answers a language client about map files: handle sorts each message into request or
 * notification and replies go out through m_send. Opening or editing a document gives it a new
 * revision and a due time; startDueChecks hands due texts to m_worker, and collect takes the
 * outcomes back, publishes diagnostics and answers the requests held in m_waiting. A document's
 * map and lines are used for answers while its last check is of its current revision. The
 * documents and the waiting list are shared without a lock, so handle, startDueChecks and collect
 * must not run at the same time.
 */
#include "lsp/server.h"

#include "checker/map_lookup.h"
#include "cli/explain.h"
#include "lsp/diagnostics.h"
#include "lsp/map_features.h"
#include "lsp/uri.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace zq::lsp {
namespace {

using nlohmann::json;

// The protocol's error codes.
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kInternalError = -32603;
constexpr int kServerNotInitialized = -32002;

// The client then sends edits as ranges; didChange still takes a change without a range, which
// replaces the whole text.
constexpr int kSyncIncremental = 2;

// Thrown by the readers of params below. It does not derive from std::exception, so a catch of
// that type lets it through: code that runs a request needs a catch of its own for it, as handle
// and answerWaiting have.
struct InvalidParams {
    std::string reason;
};

const json &member(const json &object, const char *name)
{
    // On a const object nlohmann's operator[] has undefined behaviour for a missing key, so the
    // key is tested first. The result refers into object and must not outlive it.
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
    // The parser stores a number without sign or fraction as unsigned: 7 passes, -1 and 7.0 are
    // refused. The conversions below therefore cannot wrap a negative number or drop a fraction.
    if (!line.is_number_unsigned() || !character.is_number_unsigned())
        throw InvalidParams{"a position is not two numbers from 0"};
    return {line.get<std::size_t>(), character.get<std::size_t>()};
}

}  // namespace

// One open text with the results of its last check. collect replaces the results together and an
// edit does not clear them, so after an edit the text is newer than map and lines until the next
// outcome is taken.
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
    // When the next check may start; empty when none is waited for, which can be so while a
    // submitted check still runs.
    std::optional<Clock::time_point> due;

    // The last check of the current text, and the diagnostics it gave.
    std::uint64_t checkedRevision = 0;
    std::shared_ptr<const CheckerText> checkerText;
    std::shared_ptr<const AreaFacts> facts;
    std::shared_ptr<const ReadingMap> map;
    // Of the last check: its names resolve, and its world's other areas were read with them.
    std::shared_ptr<const BitvectorList> constants;
    std::string constantsFile;  // the list a project file named for them, or empty
    std::shared_ptr<const WorldOutcome> world;
    std::unique_ptr<CheckedLines> lines;
    json ownDiagnostics = json::array();
    json worldDiagnostics = json::array();

    // checkerText is null until the first outcome, so an unchecked document is not current
    // whatever its revision. A save asks for a check without a new revision: the document stays
    // current and is answered from the results at hand meanwhile.
    bool current() const { return checkerText && checkedRevision == revision; }
    // Dereferences the results, so the document must have been checked; for places to fit the text
    // it must also be current.
    CheckedDocument checked() const { return {text, *checkerText, *map, *lines}; }
};

// Members are initialised in the order the class declares them, so m_options has to be declared
// before m_worker, whose construction reads constantsGiven from it. The parameter itself has been
// moved from by then.
Server::Server(const BitvectorList &constants, ServerOptions options, Send send,
               std::function<void()> wake)
    : m_constants(constants)
    , m_options(std::move(options))
    , m_send(std::move(send))
    , m_worker(std::make_unique<CheckWorker>(constants, m_options.constantsGiven, std::move(wake)))
{ }

// Defaulted here, where Document is a complete type: destroying the owning pointers in m_documents
// needs its definition.
Server::~Server() = default;

void Server::handle(IncomingMessage incoming)
{
    // No message was read, so no id is known and the reply carries null in its place, as JSON-RPC
    // asks.
    if (!incoming.error.empty()) {
        replyError(nullptr, incoming.errorCode, incoming.error);
        return;
    }
    const json &message = incoming.message;
    if (!message.is_object()) {
        replyError(nullptr, kInvalidRequest, "a message is a JSON object");
        return;
    }
    // The presence of an id, not its value, makes a request: an id of null is still answered,
    // while a message with a method and no id gets no reply even when it fails.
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
    // Absent params become an empty object, so that member can report the missing field by its
    // name.
    const json params = message.value("params", json::object());
    // json::exception derives from std::exception, so its handler has to come first: a value of
    // the wrong type is then answered as invalid params, and other failures as internal errors.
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
    // Tested before the method is looked at, so that after shutdown even initialize is refused.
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
    if (method == "workspace/symbol") {
        reply(id, workspaceSymbols(params.value("query", "")));
        return;
    }
    // These concern one open document and may have to wait for its check, so they share
    // documentRequest. A name added here needs a branch in answer as well.
    static const char *const kDocumentMethods[] = {"textDocument/semanticTokens/full",
                                                   "textDocument/semanticTokens/range",
                                                   "textDocument/documentSymbol",
                                                   "textDocument/foldingRange",
                                                   "textDocument/definition",
                                                   "textDocument/references",
                                                   "textDocument/hover",
                                                   "textDocument/completion"};
    if (std::find(std::begin(kDocumentMethods), std::end(kDocumentMethods), method)
        != std::end(kDocumentMethods)) {
        documentRequest(id, method, params);
        return;
    }
    replyError(id, kMethodNotFound, "no method " + method);
}

void Server::notification(const std::string &method, const json &params)
{
    // Stands before the test of m_initialized so that exit works in any state. The status is 0
    // after a shutdown request and 1 without one, as the protocol defines it.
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
    // Each step falls back to an empty value, so a client that lists no encodings ends with
    // UTF-16, the protocol's default.
    const json encodings = params.value("capabilities", json::object())
                               .value("general", json::object())
                               .value("positionEncodings", json::array());
    m_encoding = std::find(encodings.begin(), encodings.end(), "utf-8") != encodings.end()
        ? PositionEncoding::Utf8
        : PositionEncoding::Utf16;
    // Ranges taken from files on disk have to count characters in the same unit as those of the
    // open texts.
    m_worldSymbols.setEncoding(m_encoding);
    if (params.contains("workspaceFolders") && params["workspaceFolders"].is_array()) {
        for (const json &folder : params["workspaceFolders"]) {
            if (folder.is_object() && folder.contains("uri") && folder["uri"].is_string())
                if (auto path = Path_of_uri(folder["uri"].get<std::string>()))
                    m_roots.push_back(*path);
        }
    }
    // rootUri is the older way to name the workspace and counts just when no folder above gave a
    // path.
    if (m_roots.empty() && params.contains("rootUri") && params["rootUri"].is_string())
        if (auto path = Path_of_uri(params["rootUri"].get<std::string>()))
            m_roots.push_back(*path);
    // Set after the params have been read: when a field of the wrong type throws above, the
    // request fails and the client can still send initialize again.
    m_initialized = true;
    // A client asks for what is announced here, so each provider needs its method in request and,
    // for those about a document, in answer.
    const json capabilities = {
        {"positionEncoding", m_encoding == PositionEncoding::Utf8 ? "utf-8" : "utf-16"},
        {"textDocumentSync",
         {{"openClose", true}, {"change", kSyncIncremental}, {"save", {{"includeText", false}}}}},
        {"semanticTokensProvider",
         {{"legend", Semantic_token_legend()}, {"full", true}, {"range", true}}},
        {"documentSymbolProvider", true},
        {"workspaceSymbolProvider", true},
        {"definitionProvider", true},
        {"referencesProvider", true},
        {"hoverProvider", true},
        {"completionProvider", {{"triggerCharacters", {"|"}}}},
        {"foldingRangeProvider", true},
    };
    return {{"capabilities", capabilities},
            {"serverInfo", {{"name", "zqcheck-lsp"}, {"version", ZQCHECK_VERSION}}}};
}

// Looks the uri up exactly as the client wrote it. Null means the document is not open, which
// didChange and didSave pass over; a missing uri throws.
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
    if (const auto path = Path_of_uri(uri)) {
        // Paths are compared as plain strings in applyWorld, openDocumentAt and workspaceSymbols,
        // so they are brought to one form here. A uri that is no file leaves the path empty.
        document->path = Canonical_path(*path);
        m_worldSymbols.forget(document->path);
    }
    if (item.contains("version") && item["version"].is_number_integer())
        document->version = item["version"].get<std::int64_t>();
    // One counter serves all documents, so closing and opening again cannot bring a number back: a
    // text opened as 4, closed and opened as 5 does not take the late outcome for 4.
    document->revision = m_nextRevision++;
    // The pointer is moved into the map next, but the document itself stays where it is, so this
    // reference holds. An entry already under the uri is replaced together with its results.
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
    // One new revision for the whole batch. From here the results at hand are no longer current,
    // and collect will drop the outcome of a check already running on the older text.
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
    // Requests held for this document are answered now: collect takes no outcome for a closed
    // document, so nothing would reply to them later.
    for (auto waiting = m_waiting.begin(); waiting != m_waiting.end();) {
        if (waiting->uri == uri) {
            reply(waiting->id, nullptr);
            waiting = m_waiting.erase(waiting);
        } else {
            ++waiting;
        }
    }
    // The empty list makes the client clear what it shows for the document; it is sent just when
    // the document was open.
    if (m_documents.erase(uri) > 0)
        m_send({{"jsonrpc", "2.0"},
                {"method", "textDocument/publishDiagnostics"},
                {"params", {{"uri", uri}, {"diagnostics", json::array()}}}});
}

void Server::schedule(Document &document, Clock::time_point due)
{
    // The later time wins, so steady typing keeps putting the check off. With a debounce of 200
    // ms, edits at 0 and 150 ms set it to 200 and then 350. To bring a check forward,
    // documentRequest sets due itself.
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
            // A document whose time has come but whose check still runs adds no time to wait for;
            // its due stays set, so a call made after that check is done starts the next one.
            if (*document->due > now)
                next = next ? std::min(*next, *document->due) : *document->due;
            continue;
        }
        // Cleared before the job goes out, so a due time found later stands for a further check
        // and not for this one.
        document->due.reset();
        // The document can be edited or closed while the check runs; uri and revision are what
        // collect matches the outcome by.
        CheckJob job{uri, document->revision, document->path, document->text.text(), m_roots, {}};
        // The other open documents contribute the facts of their own last check, which may be
        // older than their newest edit. Those without a path or not yet checked are left out.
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
        // The revision matches, so document.text is the text that was checked. The order below
        // matters: lines needs checkerText, the findings need map and lines, and checked() needs
        // them all in place.
        Document &document = *found->second;
        reportProjectFile(outcome);
        document.checkedRevision = outcome.revision;
        document.checkerText = outcome.text;
        document.facts = outcome.facts;
        document.map = outcome.map;
        document.constants = outcome.constants;
        document.constantsFile = outcome.constantsFile;
        document.world = outcome.world;
        document.lines = std::make_unique<CheckedLines>(document.text, *document.checkerText);
        document.ownDiagnostics = Finding_diagnostics(outcome.result.findings, *document.map,
                                                      *document.lines, m_options.helpFolder);
        if (json hint = Stop_hint(document.checked()); !hint.is_null())
            document.ownDiagnostics.push_back(std::move(hint));
        // Emptied first, so that an outcome without a world leaves none of the earlier world
        // findings behind.
        document.worldDiagnostics = json::array();
        // Fills this document's world diagnostics but leaves sending them to publish, so the
        // client gets one message with both kinds. The waiting requests come last, when the new
        // results are in place.
        applyWorld(outcome);
        publish(document);
        answerWaiting(document);
    }
}

void Server::reportProjectFile(const CheckOutcome &outcome)
{
    if (outcome.projectFile.empty())
        return;
    // A file seen for the first time starts with an empty string, so one without an error is
    // passed over. The same error is shown once, not after each check; a mended file stores the
    // empty string again, so the error would be shown anew if it came back.
    std::string &said = m_projectErrors[outcome.projectFile];
    if (said == outcome.projectError)
        return;
    said = outcome.projectError;
    if (said.empty())
        return;
    constexpr int kError = 1;
    m_send(
        {{"jsonrpc", "2.0"},
         {"method", "window/showMessage"},
         {"params",
          {{"type", kError},
           {"message", "zqcheck-lsp: " + said + "; every finding is shown until it is mended"}}}});
}

void Server::applyWorld(const CheckOutcome &outcome)
{
    if (!outcome.world)
        return;
    const WorldOutcome &world = *outcome.world;
    // Runs parallel to world.paths: members[i] is the open document of area i, or null when that
    // area is not open. The area numbers in the findings index both lists.
    std::vector<Document *> members(world.paths.size(), nullptr);
    for (auto &[uri, document] : m_documents) {
        const auto at = std::find(world.paths.begin(), world.paths.end(), document->path);
        if (!document->path.empty() && at != world.paths.end())
            members[std::size_t(at - world.paths.begin())] = document.get();
    }
    std::vector<json> found(world.paths.size(), json::array());
    for (const WorldFinding &finding : world.findings) {
        Document *document = members[finding.area];
        // Without the lines of a current text a finding cannot be placed. A document edited since
        // gets its world findings with its own next check.
        if (!document || !document->current())
            continue;
        json related;
        if (finding.related) {
            const std::size_t area = finding.related->area;
            Document *other = members[area];
            const json range = other && other->current()
                ? other->lines->lineRange(finding.related->line)
                : Range_json({std::size_t(std::max<LineNumber>(finding.related->line - 1, 0)), 0},
                             {std::size_t(std::max<LineNumber>(finding.related->line, 1)), 0});
            related = {{"uri", other ? other->uri : Uri_of_path(world.paths[area])},
                       {"range", range}};
        }
        found[finding.area].push_back(
            World_diagnostic(finding, *document->lines, m_options.helpFolder, related));
    }
    for (std::size_t area = 0; area < members.size(); ++area) {
        Document *document = members[area];
        // Unchanged lists are not sent again, which keeps a check of one area from republishing
        // every open area of its world.
        if (!document || !document->current() || document->worldDiagnostics == found[area])
            continue;
        document->worldDiagnostics = std::move(found[area]);
        // The checked document itself is left to collect, which publishes it right after this
        // call.
        if (area != world.self)
            publish(*document);
    }
}

void Server::publish(Document &document)
{
    json params = {{"uri", document.uri}};
    if (document.version)
        params["version"] = *document.version;
    // The document's own diagnostics go into the message and come back after it is sent:
    // thousands of them are too many to copy on every keystroke.
    json &diagnostics = params["diagnostics"] = std::move(document.ownDiagnostics);
    // Remembers where the document's own entries end, since the world's are appended to the same
    // array.
    const std::size_t own = diagnostics.size();
    for (const json &diagnostic : document.worldDiagnostics)
        diagnostics.push_back(diagnostic);
    json message = {{"jsonrpc", "2.0"}, {"method", "textDocument/publishDiagnostics"}};
    message["params"] = std::move(params);
    m_send(message);
    // params was moved into message, so the array is fetched from there. Cutting it back to its
    // own entries keeps the world's from piling up: 3 own and 2 of the world go out as 5, and 3
    // are kept.
    json &sent = message["params"]["diagnostics"];
    sent.get_ref<json::array_t &>().resize(own);
    document.ownDiagnostics = std::move(sent);
}

void Server::documentRequest(const json &id, const std::string &method, const json &params)
{
    const std::string uri = stringMember(member(params, "textDocument"), "uri");
    const auto found = m_documents.find(uri);
    if (found == m_documents.end()) {
        replyError(id, kInvalidParams, method + ": no open document " + uri);
        return;
    }
    Document &document = *found->second;
    if (!document.current()) {
        // Held until collect takes the outcome for the current text, or until didClose replies
        // null.
        m_waiting.push_back({id, method, params, uri});
        // Someone is waiting, so the rest of the debounce is cut off. With no due time the check
        // of this text is already submitted and there is nothing to bring forward.
        if (document.due)
            document.due = Clock::now();
        return;
    }
    reply(id, answer(document, method, params));
}

void Server::answerWaiting(Document &document)
{
    // The requests leave m_waiting before the first reply goes out, so each is answered once, in
    // the order in which they came.
    std::vector<WaitingRequest> ready;
    for (auto waiting = m_waiting.begin(); waiting != m_waiting.end();) {
        if (waiting->uri == document.uri) {
            ready.push_back(std::move(*waiting));
            waiting = m_waiting.erase(waiting);
        } else {
            ++waiting;
        }
    }
    for (WaitingRequest &waiting : ready) {
        // This runs from collect, outside the handlers in handle, so failures are caught here; one
        // bad request then does not keep the others from their replies.
        try {
            reply(waiting.id, answer(document, waiting.method, waiting.params));
        } catch (const InvalidParams &failure) {
            replyError(waiting.id, kInvalidParams, waiting.method + ": " + failure.reason);
        } catch (const std::exception &failure) {
            replyError(waiting.id, kInvalidParams, waiting.method + ": " + failure.what());
        }
    }
}

json Server::answer(Document &document, const std::string &method, const json &params)
{
    // Both callers see to it that the document is current: documentRequest tests it, and
    // answerWaiting runs after collect has stored the results.
    const CheckedDocument checked = document.checked();
    if (method == "textDocument/semanticTokens/full")
        return Semantic_tokens(checked);
    if (method == "textDocument/semanticTokens/range") {
        const json &range = member(params, "range");
        // Just the lines of the two positions are used, though positionOf demands a valid
        // character in each.
        return Semantic_tokens(checked, positionOf(member(range, "start")).line,
                               positionOf(member(range, "end")).line);
    }
    if (method == "textDocument/documentSymbol")
        return Document_symbols(checked);
    if (method == "textDocument/foldingRange")
        return Folding_ranges(checked);
    if (method == "textDocument/hover")
        return hover(document, params);
    // The requests that need no position have returned above, and hover reads its own because it
    // also needs the line.
    const std::size_t byte = checked.byteAt(positionOf(member(params, "position")));
    if (method == "textDocument/definition")
        return definition(document, byte);
    if (method == "textDocument/references")
        return references(
            document, byte,
            params.value("context", json::object()).value("includeDeclaration", true));
    // Completion is what is left, without a test of its name: a method listed in request but given
    // no branch above would be answered with completions. The document's own constants come before
    // the server's.
    return Constant_completions(checked, byte,
                                document.constants ? *document.constants : m_constants);
}

namespace {

// The range of a whole line of a file the server knows only by its facts.
json factLineRange(LineNumber line)
{
    return Range_json({std::size_t(std::max<LineNumber>(line - 1, 0)), 0},
                      {std::size_t(std::max<LineNumber>(line, 1)), 0});
}

// The first definition of a vnum in another area of the world, or null.
const DefinedVnum *worldDefinition(const WorldOutcome &world, VnumKind kind, std::int32_t vnum,
                                   std::size_t &area)
{
    // The loop counts in the caller's variable, so on success area names the place of the
    // definition in world.paths. When null is returned it equals the number of paths and must not
    // be used as an index.
    for (area = 0; area < world.paths.size(); ++area) {
        if (area == world.self)
            continue;
        for (const DefinedVnum &defined : world.facts[area]->definitions) {
            if (defined.kind == kind && defined.vnum == vnum)
                return &defined;
        }
    }
    return nullptr;
}

}  // namespace

json Server::definition(Document &document, std::size_t byte)
{
    const std::optional<VnumSpot> spot = Vnum_at(*document.map, byte);
    if (!spot)
        return nullptr;
    // A definition in the document's own text comes before any in the rest of its world.
    if (const MapRecord *record = document.map->definition(spot->kind, spot->vnum)) {
        // The range covers the token the record begins with, not the whole record; without a token
        // there it is an empty range at that place.
        const std::optional<MapToken> token = document.map->tokenAt(record->begin);
        const std::size_t end = token ? token->offset + token->length : record->begin;
        return {{"uri", document.uri}, {"range", document.lines->range(record->begin, end)}};
    }
    std::size_t area = 0;
    if (document.world) {
        if (const DefinedVnum *defined =
                worldDefinition(*document.world, spot->kind, spot->vnum, area)) {
            const std::string &path = document.world->paths[area];
            return {{"uri", Uri_of_path(path)},
                    {"range", vnumRangeIn(document, path, spot->kind, spot->vnum, defined->line)}};
        }
    }
    return nullptr;
}

Server::Document *Server::openDocumentAt(const std::string &path)
{
    // An open document edited since its last check is passed over like one that is not open, since
    // its map no longer fits its text. Callers then turn to m_worldSymbols.
    for (const auto &[uri, document] : m_documents) {
        if (document->path == path && document->current())
            return document.get();
    }
    return nullptr;
}

json Server::vnumRangeIn(const Document &from, const std::string &path, VnumKind kind,
                         std::int32_t vnum, LineNumber line)
{
    // The file is asked just when no current open text stands for it. If that text no longer
    // defines the vnum, the file is not consulted, and the line known from the facts is the
    // answer.
    if (const Document *open = openDocumentAt(path)) {
        if (const MapRecord *record = open->map->definition(kind, vnum)) {
            const std::optional<MapToken> token = open->map->tokenAt(record->begin);
            return open->lines->range(record->begin,
                                      token ? token->offset + token->length : record->begin);
        }
    } else if (const AreaSymbol *symbol = m_worldSymbols.find(path, kind, vnum, from.constants)) {
        return Range_json(symbol->begin, symbol->vnumEnd);
    }
    // The world's facts were of a text read before this one.
    return factLineRange(line);
}

json Server::references(Document &document, std::size_t byte, bool withDefinitions)
{
    json locations = json::array();
    const std::optional<VnumSpot> spot = Vnum_at(*document.map, byte);
    if (!spot)
        return locations;
    const auto named = [&](VnumKind kind, std::int32_t vnum) {
        return kind == spot->kind && vnum == spot->vnum;
    };
    // The definitions' vnums and the references in a checked text, as its map holds them.
    const auto inText = [&](const Document &text) {
        const ReadingMap &map = *text.map;
        const auto add = [&](std::size_t from, std::size_t to) {
            locations.push_back({{"uri", text.uri}, {"range", text.lines->range(from, to)}});
        };
        if (withDefinitions) {
            // recordsWithVnum goes by the number alone, so the kind is tested here: room 3001 is
            // kept apart from a record of another kind numbered 3001. A vnum defined twice is
            // listed twice.
            for (const std::size_t index : map.recordsWithVnum(spot->vnum)) {
                const MapRecord &record = map.records()[index];
                if (const std::optional<MapToken> token = map.tokenAt(record.begin);
                    token && record.kind == spot->kind)
                    add(token->offset, token->offset + token->length);
            }
        }
        for (const std::size_t index : map.referencesTo(spot->kind, spot->vnum)) {
            const MapReference &reference = map.references()[index];
            add(reference.offset, reference.offset + reference.length);
        }
    };
    inText(document);
    if (!document.world)
        return locations;
    const WorldOutcome &world = *document.world;
    for (std::size_t area = 0; area < world.paths.size(); ++area) {
        if (area == world.self)
            continue;
        const std::string &path = world.paths[area];
        // For each other area the best source wins: the open text, then the file's symbols, then
        // the lines of the facts. The continue statements keep an area from being listed from two
        // of them.
        if (const Document *open = openDocumentAt(path)) {
            inText(*open);
            continue;
        }
        const std::string uri = Uri_of_path(path);
        // Null means the references could not be had and leads to the facts below; an empty list
        // is a valid answer and stays on this path.
        if (const std::vector<AreaReference> *references =
                m_worldSymbols.referencesOf(path, document.constants)) {
            if (withDefinitions) {
                for (const AreaSymbol &record : m_worldSymbols.of(path, document.constants)) {
                    if (named(record.kind, record.vnum))
                        locations.push_back(
                            {{"uri", uri}, {"range", Range_json(record.begin, record.vnumEnd)}});
                }
            }
            for (const AreaReference &reference : *references) {
                if (named(reference.kind, reference.vnum))
                    locations.push_back(
                        {{"uri", uri}, {"range", Range_json(reference.begin, reference.end)}});
            }
            continue;
        }
        // The file cannot be read now: the lines of the world's facts, read before.
        const AreaFacts &facts = *world.facts[area];
        // The facts hold lines and no columns, so each hit becomes a whole line. Two references on
        // one line give two equal locations.
        std::vector<LineNumber> lines;
        for (const DefinedVnum &defined : facts.definitions) {
            if (withDefinitions && named(defined.kind, defined.vnum))
                lines.push_back(defined.line);
        }
        for (const ExitFact &exit : facts.exits) {
            // An exit carries no kind of its own because its target is a room.
            if (named(VnumKind::Room, exit.target))
                lines.push_back(exit.line);
        }
        for (const ResetReference &reset : facts.resets) {
            if (named(reset.kind, reset.vnum))
                lines.push_back(reset.line);
        }
        for (const Attachment &attached : facts.attachments) {
            if (named(attached.kind, attached.vnum))
                lines.push_back(attached.line);
        }
        // The lines were gathered by sort of fact; sorting puts them in the order of the file.
        std::sort(lines.begin(), lines.end());
        for (const LineNumber line : lines)
            locations.push_back({{"uri", uri}, {"range", factLineRange(line)}});
    }
    return locations;
}

std::string Server::recordNameIn(const Document &from, const std::string &path,
                                 const VnumSpot &spot)
{
    // The open text of the file when it is open, else the file.
    if (const Document *document = openDocumentAt(path)) {
        // Names in the map are Windows-1252 while JSON text must be UTF-8; nlohmann's dump throws
        // on invalid UTF-8 by default. A record not found gives an empty name, for which hover
        // shows kind and number instead.
        const MapRecord *record = document->map->definition(spot.kind, spot.vnum);
        return record ? Utf8_of_windows_1252(record->name) : std::string();
    }
    const AreaSymbol *symbol = m_worldSymbols.find(path, spot.kind, spot.vnum, from.constants);
    return symbol ? symbol->recordName() : std::string();
}

json Server::hover(Document &document, const json &params)
{
    const Position position = positionOf(member(params, "position"));
    const CheckedDocument checked = document.checked();
    const std::size_t byte = checked.byteAt(position);
    std::vector<std::string> parts;
    if (std::optional<std::string> constant = Constant_hover(
            checked, byte,
            document.constantsFile.empty() ? m_options.constantsSource : document.constantsFile))
        parts.push_back(std::move(*constant));
    if (const std::optional<VnumSpot> spot = Vnum_at(*document.map, byte)) {
        const MapRecord *record = document.map->definition(spot->kind, spot->vnum);
        std::size_t area = 0;
        // The world is searched just when this text has no such definition, so area has a meaning
        // only if elsewhere is set.
        const DefinedVnum *elsewhere = record || !document.world
            ? nullptr
            : worldDefinition(*document.world, spot->kind, spot->vnum, area);
        if (elsewhere) {
            const std::string &path = document.world->paths[area];
            const std::string name = recordNameIn(document, path, *spot);
            parts.push_back(
                Markdown_escaped(name.empty() ? std::string(Vnum_kind_name(spot->kind)) + " "
                                         + std::to_string(spot->vnum)
                                              : Describe_vnum(spot->kind, spot->vnum, &name))
                + " of " + Markdown_escaped(std::filesystem::path(path).filename().string())
                + ", line " + std::to_string(elsewhere->line));
        } else
            parts.push_back(Markdown_escaped(Utf8_of_windows_1252(
                Describe_vnum(spot->kind, spot->vnum, record ? &record->name : nullptr))));
    }
    // The findings on the place's line: their messages, what their help pages say first and
    // the way to the whole page.
    json all = document.ownDiagnostics;
    for (const json &diagnostic : document.worldDiagnostics)
        all.push_back(diagnostic);
    for (const json &diagnostic : all) {
        const json &range = diagnostic["range"];
        if (position.line < range["start"]["line"].get<std::size_t>()
            || position.line > range["end"]["line"].get<std::size_t>())
            continue;
        std::string text = Markdown_escaped(diagnostic["message"].get<std::string>());
        if (diagnostic.contains("code"))
            if (const auto help = cli::Help_for(diagnostic["code"].get<std::string>()))
                text += "\n\n" + Markdown_escaped(help->meaning);
        if (diagnostic.contains("codeDescription"))
            text += "\n\n[" + Markdown_escaped(diagnostic["code"].get<std::string>()) + "]("
                + diagnostic["codeDescription"]["href"].get<std::string>() + ")";
        parts.push_back(std::move(text));
    }
    if (parts.empty())
        return nullptr;
    std::string value;
    // The separator goes between parts, not before the first. Its blank line above the dashes is
    // needed: directly under text, Markdown would read them as the mark of a heading.
    for (const std::string &part : parts)
        value += (value.empty() ? "" : "\n\n---\n\n") + part;
    return {{"contents", {{"kind", "markdown"}, {"value", value}}}};
}

json Server::workspaceSymbols(const std::string &query)
{
    // A client shows a handful; more only slows it and the answer down.
    constexpr std::size_t kSymbolLimit = 1000;
    // Both sides are compared in lower case, so the search ignores case; an empty query is found
    // in every name and lists symbols up to the limit.
    const std::string wanted = Lowered(query);
    json symbols = json::array();
    // Adds a symbol when its name fits; false once the list is full.
    const auto add = [&](VnumKind kind, const std::string &name, const std::string &lowered,
                         const std::string &container, const std::string &uri,
                         const std::function<json()> &range) {
        // The range comes as a function so that it is worked out just for names that fit. It is
        // called before add returns, so the lambdas below may capture loop variables by reference.
        if (lowered.find(wanted) != std::string::npos)
            symbols.push_back({{"name", name},
                               {"kind", Symbol_kind_of(kind)},
                               {"containerName", container},
                               {"location", {{"uri", uri}, {"range", range()}}}});
        return symbols.size() < kSymbolLimit;
    };
    // The open documents from their texts; the other areas of their worlds from the files.
    std::vector<std::string> listed;
    // Open documents are entered even when they are not current. Their files are then not read in
    // their stead, and an edited document is missing from the answer until it is checked.
    for (const auto &[uri, document] : m_documents) {
        if (!document->path.empty())
            listed.push_back(document->path);
    }
    for (const auto &[uri, document] : m_documents) {
        // An unchecked document has no map or lines to read, and one edited since would give
        // places in the older text.
        if (!document->current())
            continue;
        const std::string file = document->path.empty()
            ? uri
            : std::filesystem::path(document->path).filename().string();
        for (const MapRecord &record : document->map->records()) {
            const std::string name =
                Record_symbol_name(record.vnum, Utf8_of_windows_1252(record.name));
            if (!add(record.kind, name, Lowered(name), file, uri,
                     [&lines = *document->lines, &record] {
                         return lines.range(record.begin, record.end);
                     }))
                return symbols;
        }
    }
    for (const auto &[uri, document] : m_documents) {
        if (!document->world)
            continue;
        for (const std::string &path : document->world->paths) {
            if (std::find(listed.begin(), listed.end(), path) != listed.end())
                continue;
            // Several open documents may share a world; noting the path here lists each of its
            // files once.
            listed.push_back(path);
            const std::string file = std::filesystem::path(path).filename().string();
            const std::string fileUri = Uri_of_path(path);
            for (const AreaSymbol &record : m_worldSymbols.of(path, document->constants)) {
                if (!add(record.kind, record.name, record.lowered, file, fileUri,
                         [&] { return Range_json(record.begin, record.end); }))
                    return symbols;
            }
        }
    }
    return symbols;
}

void Server::reply(const json &id, json result)
{
    // A null result is still written out, since JSON-RPC requires a result member in every
    // successful response.
    m_send({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

void Server::replyError(const json &id, int code, const std::string &message)
{
    // Sends error in place of result; a response must not carry both.
    m_send({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

}  // namespace zq::lsp
