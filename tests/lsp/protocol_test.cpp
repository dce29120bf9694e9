// zqcheck-lsp as a client meets it: the lifecycle, and every kind of broken or hurried input
// answered as the protocol says, never a crash or a hang.

#include "lsp_process.h"

#include "../../bench/area_generator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace zq::lsp {
namespace {

const std::string kUri = "file:///nowhere/zone.are";

json openParams(const std::string &text, int version = 1)
{
    return {{"textDocument",
             {{"uri", kUri}, {"languageId", "zqarea"}, {"version", version}, {"text", text}}}};
}

int errorCode(const json &response)
{
    return response.contains("error") ? response["error"].value("code", 0) : 0;
}

TEST(ProtocolTest, ShutdownThenExitEndsCleanlyExitAloneDoesNot)
{
    {
        LspProcess server;
        const json result = server.initialize();
        EXPECT_EQ(result["capabilities"]["textDocumentSync"]["change"], 2);
        EXPECT_EQ(result["serverInfo"]["name"], "zqcheck-lsp");
        server.request(1, "shutdown");
        EXPECT_EQ(server.responseTo(1)["result"], nullptr);
        server.notify("exit");
        EXPECT_EQ(server.waitForExit(), 0);
    }
    {
        LspProcess server;
        server.initialize();
        server.notify("exit");
        EXPECT_EQ(server.waitForExit(), 1);
    }
    {
        LspProcess server;  // before initialize
        server.notify("exit");
        EXPECT_EQ(server.waitForExit(), 1);
    }
    {
        LspProcess server;  // the client went away
        server.initialize();
        server.closeInput();
        EXPECT_EQ(server.waitForExit(), 1);
    }
}

TEST(ProtocolTest, RequestsOutOfTurnAreAnsweredWithTheirErrors)
{
    LspProcess server;
    server.request(1, "textDocument/hover");
    EXPECT_EQ(errorCode(server.responseTo(1)), -32002);
    server.notify("textDocument/didOpen", openParams("#$\n"));  // dropped before initialize
    server.initialize();
    server.request(2, "initialize", {{"capabilities", json::object()}});
    EXPECT_EQ(errorCode(server.responseTo(2)), -32600);
    server.request(3, "no/such/method");
    EXPECT_EQ(errorCode(server.responseTo(3)), -32601);
    server.notify("no/such/notification");
    server.notify("$/setTrace", {{"value", "off"}});
    // A string id is answered with that id.
    server.send({{"jsonrpc", "2.0"}, {"id", "seven"}, {"method", "no/such/method"}});
    EXPECT_EQ(errorCode(server.responseTo("seven")), -32601);
    server.request(4, "shutdown");
    server.responseTo(4);
    server.request(5, "shutdown");
    EXPECT_EQ(errorCode(server.responseTo(5)), -32600);
    server.notify("exit");
    EXPECT_EQ(server.waitForExit(), 0);
}

TEST(ProtocolTest, BrokenMessagesAreAnsweredAndTheServerGoesOn)
{
    LspProcess server;
    server.initialize();
    const auto nextError = [&] {
        return server.receiveUntil([](const json &m) { return m.contains("error"); });
    };
    server.sendRaw("Content-Length: 9\r\n\r\n{\"id\": 1,");
    json error = nextError();
    EXPECT_EQ(error["id"], nullptr);
    EXPECT_EQ(errorCode(error), -32700);
    server.send(json::array({1, 2}));
    EXPECT_EQ(errorCode(nextError()), -32600);
    server.send({{"jsonrpc", "2.0"}, {"id", 9}, {"method", 12}});
    EXPECT_EQ(errorCode(server.responseTo(9)), -32600);
    server.send({{"jsonrpc", "2.0"}, {"id", {{"an", "object"}}}, {"method", "x"}});
    EXPECT_EQ(errorCode(nextError()), -32600);
    server.sendRaw("Content-Type: text/plain\r\n\r\n");
    EXPECT_EQ(errorCode(nextError()), -32700);

    // A length that says more than the message holds, with the client waiting for the
    // answer: the message is read after a pause.
    const std::string body = R"({"jsonrpc":"2.0","id":10,"method":"no/such/method"})";
    server.sendRaw("Content-Length: " + std::to_string(body.size() + 40) + "\r\n\r\n" + body);
    EXPECT_EQ(errorCode(server.responseTo(10)), -32601);
    // One that says less: the message is broken, the next one is read.
    server.sendRaw("Content-Length: " + std::to_string(body.size() - 10) + "\r\n\r\n" + body);
    EXPECT_EQ(errorCode(nextError()), -32700);
    server.request(11, "shutdown");
    EXPECT_EQ(server.responseTo(11)["result"], nullptr);
    server.notify("exit");
    EXPECT_EQ(server.waitForExit(), 0);
}

TEST(ProtocolTest, NotificationsWithWrongParametersAreDropped)
{
    LspProcess server;
    server.initialize();
    server.notify("textDocument/didOpen", {{"textDocument", {{"uri", 5}}}});
    server.notify("textDocument/didChange", {{"textDocument", {{"uri", kUri}}}});
    server.notify("textDocument/didOpen", openParams("#$\n"));
    server.notify("textDocument/didChange",
                  {{"textDocument", {{"uri", kUri}, {"version", 2}}},
                   {"contentChanges", json::array({{{"range", {{"start", -1}}}, {"text", "x"}}})}});
    server.notify("textDocument/didClose", {{"textDocument", json::array()}});
    server.request(1, "shutdown");
    EXPECT_EQ(server.responseTo(1)["result"], nullptr);
}

// Peak memory of the server, from the kernel's count.
long peakKilobytes(int pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

#ifdef __SANITIZE_ADDRESS__
constexpr long kSanitizerMemoryFactor = 2;
#else
constexpr long kSanitizerMemoryFactor = 1;
#endif

TEST(ProtocolTest, AFiftyMegabyteDocumentIsCheckedInBoundedMemory)
{
    LspProcess server;
    server.initialize();
    std::string text = bench::generateArea(50u << 20, false);
    server.notify("textDocument/didOpen", openParams(text));
    text = std::string();
    // A sanitized build on a busy machine takes many times longer than a release build.
    const json diagnostics = server.diagnosticsFor(kUri, std::chrono::seconds(100));
    EXPECT_EQ(diagnostics["diagnostics"], json::array());
    const long peak = peakKilobytes(server.pid());
    EXPECT_GT(peak, 0);
    // The text is held a few times over while it is read, kept and checked, and its reading
    // map beside it; AddressSanitizer's shadow memory and quarantine add to that.
    EXPECT_LT(peak, 600L * 1024 * kSanitizerMemoryFactor);
    server.request(1, "shutdown");
    EXPECT_EQ(server.responseTo(1)["result"], nullptr);
}

}  // namespace
}  // namespace zq::lsp
