// SPDX-License-Identifier: MIT
// Streams, colours, and an answer that cannot be written.
#include "tool/ToolTest.h"

namespace dyadctx::test {

namespace {

constexpr const char* Heading = "\x1b[1mNAME\x1b[0m";

class Output : public ToolTest {
protected:
    void SetUp() override {
        WriteContexts("a.xml", R"(<Context Name="A" Parameter="/a" ParameterType="Path"/>)");
    }
    bool IsColored(const std::string& text) const { return text.find('\x1b') != std::string::npos; }
    // Runs the tool with a terminal for its standard output and error.
    std::string OnTerminal(const std::string& arguments,
                           const Environment& environment = {}) const {
        const ChildResult result = RunInShell(
            "script -qec \"$DYADCTX " + arguments + "\" /dev/null </dev/null", environment);
        EXPECT_EQ(result.status, 0) << result.standardError;
        return result.standardOutput;
    }
};

} // namespace

TEST_F(Output, IsPlainWhereThereIsNoTerminal) {
    EXPECT_FALSE(IsColored(Run({"list", "a.xml"}).standardOutput));
    EXPECT_FALSE(IsColored(Run({"list", "no.xml"}).standardError));
}

TEST_F(Output, IsColoredOnATerminalUnlessTheUserObjects) {
    if (RunInShell("command -v script").status != 0)
        GTEST_SKIP() << "the program script is not installed";
    const Environment terminal{{"TERM", "xterm"}};
    EXPECT_NE(OnTerminal("list a.xml", terminal).find(Heading), std::string::npos);
    EXPECT_FALSE(IsColored(OnTerminal("list a.xml --color never", terminal)));
    EXPECT_FALSE(IsColored(OnTerminal("list a.xml", {{"TERM", "xterm"}, {"NO_COLOR", "1"}})));
    EXPECT_TRUE(IsColored(OnTerminal("list a.xml", {{"TERM", "xterm"}, {"NO_COLOR", ""}})));
    EXPECT_FALSE(IsColored(OnTerminal("list a.xml", {{"TERM", "dumb"}})));
    EXPECT_FALSE(IsColored(OnTerminal("list a.xml --format json", terminal)));
}

TEST_F(Output, IsColoredWhenTheUserInsists) {
    const ChildResult result = Run({"list", "a.xml", "--color", "always"}, {{"NO_COLOR", "1"}});
    EXPECT_NE(result.standardOutput.find(Heading), std::string::npos);
    EXPECT_TRUE(IsColored(Run({"list", "no.xml", "--color", "always"}).standardError));
}

TEST_F(Output, JsonIsNeverColored) {
    const ChildResult result = Run({"list", "a.xml", "--color", "always", "--format", "json"});
    EXPECT_FALSE(IsColored(result.standardOutput));
    EXPECT_FALSE(Json::parse(result.standardOutput, nullptr, false).is_discarded());
}

TEST_F(Output, AnAnswerThatCannotBeWrittenIsAFailure) {
    for (const std::string command :
         {"list a.xml", "check a.xml", "list a.xml --format json", "--help", "--version"}) {
        const ChildResult result = RunInShell("\"$DYADCTX\" " + command + " > /dev/full");
        EXPECT_EQ(result.status, 6) << command;
        EXPECT_NE(result.standardError.find("could not be written"), std::string::npos) << command;
    }
    const ChildResult closed = RunInShell("\"$DYADCTX\" list a.xml >&-");
    EXPECT_EQ(closed.status, 6) << closed.standardError;
}

TEST_F(Output, WhatTheLibraryWritesToStandardOutputGoesToStandardError) {
    WriteContexts("sites.xml", R"(
        <Context Name="V" Parameter="v" ParameterType="Database" ConnectorName="KRL"
                 ServerName="north" Role="main"/>)");
    const ChildResult result = Run({"list", "sites.xml", "--db-context", "--format", "json"},
                                   {{"TE_MULTISITE_DBCONTEXT", "1"}, {"VELDyadCtxTracer", "1"}});
    EXPECT_FALSE(Json::parse(result.standardOutput, nullptr, false).is_discarded())
        << result.standardOutput;
    EXPECT_NE(result.standardError.find("DYADCTX : DyadMultiSiteHashTableElement : Costructor"),
              std::string::npos)
        << result.standardError;
}

TEST_F(Output, BytesThatAreNoTextDoNotBreakJson) {
    const Json document = VerdictOn({"check", "a\xff.xml"}, 3);
    EXPECT_EQ(document["file"], "a\xEF\xBF\xBD.xml");
    const ChildResult result = Run({"list", "a\xff.xml"});
    EXPECT_NE(result.standardError.find("a\\xff.xml cannot be read"), std::string::npos)
        << result.standardError;
}

#if !defined(DYADCTX_TEST_SANITIZED)
// The less memory there is, the earlier it runs out: while the library loads, which refuses, or
// while the answer is made, which is an internal error. Never a crash, never half an answer.
TEST_F(Output, MemoryThatRunsOutIsAFailureAndNeverACrash) {
    std::string contexts;
    for (int i = 0; i < 5000; ++i)
        contexts += "<Context Name=\"N" + std::to_string(i) +
                    "\" Parameter=\"/p\" ParameterType=\"Path\"/>";
    WriteContexts("large.xml", contexts);
    bool ranOut = false;
    int status = -1;
    for (int kilobytes = 20000; kilobytes < 400000 && status != 0; kilobytes += 2000) {
        const ChildResult result = RunInShell("ulimit -v " + std::to_string(kilobytes) +
                                              "; exec \"$DYADCTX\" list large.xml --format json");
        status = result.status;
        if (status == 70) {
            EXPECT_TRUE(result.standardError.starts_with("dyadctx: internal error: "));
        }
        if (status != 0) {
            // 127: too little to start the program at all.
            EXPECT_TRUE(status == 70 || status == 4 || status == 3 || status == 127)
                << status << " at " << kilobytes;
            EXPECT_EQ(result.standardOutput, "");
        }
        ranOut = ranOut || status == 70;
    }
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ranOut);
}

TEST_F(Output, MemoryThatRunsOutIsNoFaultOfTheFile) {
    const std::string comment = "<!--" + std::string(std::size_t{24} << 20U, ' ') + "-->";
    WriteContexts("large.xml", "<Context Name='A' Parameter='/a' ParameterType='Path'/>" + comment);
    bool ranOut = false;
    int status = -1;
    for (int kilobytes = 20000; kilobytes < 400000 && status != 0; kilobytes += 5000) {
        const ChildResult result = RunInShell("ulimit -v " + std::to_string(kilobytes) +
                                              "; exec \"$DYADCTX\" check large.xml");
        status = result.status;
        // 127: too little to start the program at all.
        EXPECT_TRUE(status == 0 || status == 70 || status == 127)
            << status << " at " << kilobytes << ": " << result.standardOutput;
        ranOut = ranOut || status == 70;
    }
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ranOut);
}
#endif

TEST_F(Output, QuietLeavesNotesOutAndKeepsErrors) {
    Expect({"note", {"scenarios", "a.xml", "-q"}, 0, "", {}, {}});
    Expect({"error", {"show", "X", "a.xml", "-q"}, 5, "", {"there is no context 'X'"}, {}});
}

TEST_F(Output, APasswordInAUrlIsMasked) {
    const std::string url = "http://user:secret@host/x";
    const std::string masked = "http://user:***@host/x";
    const std::string more = "<CtxFriends><Context Name='B'/></CtxFriends><Scenario><ScenarioID "
                             "Ident='EX1' name='P'><Option name='o' value='" +
                             url + "'/></ScenarioID></Scenario>";
    const auto contexts = [&](const std::string& parameter, const std::string& uri) {
        return "<Context Name='A' Parameter='" + parameter +
               "' ParameterType='Database' "
               "ConnectorName='KRL' ServerName='s' URI='" +
               uri + "'>" + more +
               "</Context>"
               "<Context Name='B' Parameter='/b' ParameterType='Path'/>";
    };
    WriteContexts("url.xml", contexts(url, url));
    WriteContexts("bad.xml", "<Context Name='A' Parameter='/a' ParameterType='" + url + "'/>");
    const std::vector<std::vector<std::string>> calls{
        {"list", "url.xml"},
        {"list", "url.xml", "--format", "json"},
        {"show", "A", "url.xml"},
        {"show", "A", "url.xml", "--format", "json"},
        {"show", "A", "url.xml", "--field", "provider.uri"},
        {"scenarios", "url.xml"},
        {"scenarios", "url.xml", "--format", "json"},
        {"graph", "url.xml"},
        {"graph", "url.xml", "--format", "dot"},
        {"check", "bad.xml"},
        {"check", "bad.xml", "--format", "sarif"},
        {"check", "bad.xml", "--format", "github"},
        {"list", "bad.xml"}};
    for (std::vector<std::string> call : calls) {
        SCOPED_TRACE(testing::PrintToString(call));
        call.emplace_back("--db-context");
        const ChildResult result = Run(call);
        EXPECT_EQ((result.standardOutput + result.standardError).find("secret"), std::string::npos)
            << result.standardOutput << result.standardError;
        EXPECT_NE((result.standardOutput + result.standardError).find("user:***@host"),
                  std::string::npos)
            << result.standardOutput << result.standardError;
        call.emplace_back("--show-secrets");
        const ChildResult shown = Run(call);
        EXPECT_NE((shown.standardOutput + shown.standardError).find("user:secret@host"),
                  std::string::npos)
            << shown.standardOutput << shown.standardError;
    }
}

TEST_F(Output, TheLibrarysOwnMessageIsNotMasked) {
    WriteContexts("bad.xml", "<Context Name='A' Parameter='/a' ParameterType='//u:secret@h'/>");
    const std::string text = Run({"check", "bad.xml", "--format", "json"}).standardOutput;
    const std::size_t message = text.find("\"message\": ");
    ASSERT_NE(message, std::string::npos);
    EXPECT_NE(text.find("//u:secret@h", message), std::string::npos) << text;
    EXPECT_NE(text.find("//u:***@h"), std::string::npos) << text;
}

TEST_F(Output, OnlyPasswordsAreMasked) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"//u:p@h", "//u:***@h"},
        {"a //u:p@h:80/x?y=1 ftp://v:q@g b", "a //u:***@h:80/x?y=1 ftp://v:***@g b"},
        {"//u:p@q@h", "//u:***@h"},
        {"//u:p:q@h", "//u:***@h"},
        {"///u:p@h", "///u:***@h"},
        {"//u@h", "//u@h"},
        {"//u:@h", "//u:@h"},
        {"//h:80/a:b@c", "//h:80/a:b@c"},
        {"//h:80", "//h:80"},
        {"u:p@h", "u:p@h"},
        {"//", "//"},
    };
    for (const auto& [parameter, shown] : cases) {
        WriteContexts("a.xml",
                      "<Context Name='A' Parameter='" + parameter + "' ParameterType='Path'/>");
        EXPECT_EQ(Run({"show", "A", "a.xml", "--field", "parameter"}).standardOutput, shown + "\n");
    }
}

TEST_F(Output, DiffSaysThatAPasswordDiffers) {
    const auto file = [this](const std::string& name, const std::string& password) {
        const std::string url = "//u:" + password + "@h";
        WriteContexts(name,
                      "<Context Name='A' Parameter='" + url +
                          "' ParameterType='Path'>"
                          "<Scenario><ScenarioID Ident='EX1' name='P'><Option name='o' value='" +
                          url + "'/></ScenarioID></Scenario></Context>");
    };
    file("old.xml", "one");
    file("new.xml", "two");
    Expect({"text",
            {"diff", "old.xml", "new.xml"},
            1,
            "~ A: parameter \"//u:***@h\" -> \"//u:***@h\" (a password differs)\n"
            "- scenario \"EX1\" of \"A\", profile \"P\", option \"o\" = \"//u:***@h\" (a password "
            "differs)\n"
            "+ scenario \"EX1\" of \"A\", profile \"P\", option \"o\" = \"//u:***@h\" (a password "
            "differs)\n",
            {},
            {}});
    const Json change = RunForJson({"diff", "old.xml", "new.xml"}, 1)["changed"][0]["changes"][0];
    EXPECT_EQ(change["from"], "//u:***@h");
    EXPECT_EQ(change["to"], "//u:***@h");
    EXPECT_EQ(change["passwordDiffers"], true);
    EXPECT_NE(
        Run({"diff", "old.xml", "new.xml", "--show-secrets"}).standardOutput.find("//u:two@h"),
        std::string::npos);
}

TEST_F(Output, FilesHoldWhatTheyHold) {
    WriteContexts("url.xml", "<Context Name='A' Parameter='//u:secret@h' ParameterType='Path'/>");
    EXPECT_EQ(Run({"write", "url.xml", "-o", "copy.xml"}).status, 0);
    EXPECT_NE(folder_.Read("copy.xml").find("//u:secret@h"), std::string::npos);
}

} // namespace dyadctx::test
