#include "text/commandline.h"
#include "text/requestmessage.h"

#include <gtest/gtest.h>

namespace {

using Action = CommandLine::Action;

struct LineCase {
    const char *name;
    QStringList arguments;
    Action action;
    RemoteCommand request;
    bool startSwitch;
};

class CommandLineTable : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTable, ReadsWhatItIsAsked)
{
    const LineCase &c = GetParam();
    const CommandLine line = parseCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.request, c.request);
    EXPECT_EQ(line.startSwitch, c.startSwitch);
    // A refusal always says why, in one line; anything else says nothing.
    EXPECT_EQ(line.error.isEmpty(), c.action != Action::Refuse) << line.error.toStdString();
    EXPECT_FALSE(line.error.contains(QLatin1Char('\n')));
}

const QString D = QStringLiteral("/D");

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineTable,
    ::testing::Values(
        LineCase{"Nothing", {}, Action::Start, RemoteCommand::None, false},
        LineCase{"NewNote", {"--new-note"}, Action::Start, RemoteCommand::NewNote, false},
        LineCase{"Show", {"--show"}, Action::Start, RemoteCommand::Show, false},
        LineCase{"Quit", {"--quit"}, Action::Start, RemoteCommand::Quit, false},
        LineCase{"SameRequestTwice", {"--show", "--show"}, Action::Start, RemoteCommand::Show, false},
        LineCase{"Help", {"--help"}, Action::PrintHelp, RemoteCommand::None, false},
        LineCase{"Version", {"--version"}, Action::PrintVersion, RemoteCommand::None, false},
        LineCase{"HelpWinsOverARequest", {"--new-note", "--help"}, Action::PrintHelp, RemoteCommand::NewNote, false},
        LineCase{"FirstOfHelpAndVersion", {"--version", "--help"}, Action::PrintVersion, RemoteCommand::None, false},
        LineCase{"StartSwitch", {"/D"}, Action::Start, RemoteCommand::None, true},
        LineCase{"StartSwitchAnyCase", {"/d"}, Action::Start, RemoteCommand::None, true},
        LineCase{"StartSwitchWithARequest", {"/D", "--new-note"}, Action::Refuse, RemoteCommand::None, false},
        LineCase{"StartSwitchTwice", {"/D", "/D"}, Action::Refuse, RemoteCommand::None, false},
        LineCase{"TwoRequests", {"--new-note", "--quit"}, Action::Refuse, RemoteCommand::None, false},
        LineCase{"UnknownOption", {"--new"}, Action::Refuse, RemoteCommand::None, false},
        LineCase{"UnknownShortOption", {"-n"}, Action::Refuse, RemoteCommand::None, false},
        LineCase{"OptionInWrongCase", {"--SHOW"}, Action::Refuse, RemoteCommand::None, false},
        LineCase{"StrayArgument", {"notes.txt"}, Action::Refuse, RemoteCommand::None, false},
        LineCase{"StrayAfterARequest", {"--show", "now"}, Action::Refuse, RemoteCommand::None, false},
        LineCase{"UnknownAfterHelp", {"--help", "--bogus"}, Action::Refuse, RemoteCommand::None, false},
        // The toolkit's options, as a session manager restarts the program.
        LineCase{"ToolkitSession", {"-session", "10d3f", "--show"}, Action::Start, RemoteCommand::Show, false},
        LineCase{"ToolkitPlatform", {"--platform", "xcb"}, Action::Start, RemoteCommand::None, false},
        LineCase{"ToolkitFlagBeforeSwitch", {"-reverse", "/D"}, Action::Start, RemoteCommand::None, true}),
    [](const ::testing::TestParamInfo<LineCase> &info) { return std::string(info.param.name); });

TEST(CommandLineText, RefusalsNameTheArgument)
{
    EXPECT_TRUE(parseCommandLine({QStringLiteral("--bogus")}).error.contains(QStringLiteral("--bogus")));
    EXPECT_TRUE(parseCommandLine({QStringLiteral("stray")}).error.contains(QStringLiteral("stray")));
}

TEST(CommandLineText, HelpNamesEveryOption)
{
    const QString help = commandLineHelp(QStringLiteral("pinvelo"));
    for (const char *option : {"/D", "--new-note", "--show", "--quit", "--help", "--version"})
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
    EXPECT_EQ(commandLineVersion(QStringLiteral("pinvelo"), QStringLiteral("1.5.0")), QStringLiteral("pinvelo 1.5.0\n"));
}

// ---- the messages a second start sends ---------------------------------------

struct MessageCase {
    const char *name;
    QByteArray bytes;
    bool valid;
    RemoteCommand command;
    unsigned long time;
    QByteArray startupId;
};

class RequestMessageTable : public ::testing::TestWithParam<MessageCase> {};

TEST_P(RequestMessageTable, DecodesOnlyWholeRequests)
{
    const MessageCase &c = GetParam();
    const std::optional<RemoteRequest> request = RequestMessage::decode(c.bytes);
    ASSERT_EQ(request.has_value(), c.valid);
    if (!c.valid)
        return;
    EXPECT_EQ(request->command, c.command);
    EXPECT_EQ(request->userTime, c.time);
    EXPECT_EQ(request->startupId, c.startupId);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, RequestMessageTable,
    ::testing::Values(
        MessageCase{"NewNote", "PINVELO-REQUEST 1 new-note 0 -\n", true, RemoteCommand::NewNote, 0, ""},
        MessageCase{"ShowWithContext", "PINVELO-REQUEST 1 show 4294967295 kde-123_TIME77\n", true,
                    RemoteCommand::Show, 4294967295UL, "kde-123_TIME77"},
        MessageCase{"Quit", "PINVELO-REQUEST 1 quit 12 -\n", true, RemoteCommand::Quit, 12, ""},
        MessageCase{"Empty", "", false, RemoteCommand::None, 0, ""},
        MessageCase{"JustALineFeed", "\n", false, RemoteCommand::None, 0, ""},
        MessageCase{"NoLineFeed", "PINVELO-REQUEST 1 show 0 -", false, RemoteCommand::None, 0, ""},
        MessageCase{"TwoLines", "PINVELO-REQUEST 1 show 0 -\nPINVELO-REQUEST 1 quit 0 -\n", false,
                    RemoteCommand::None, 0, ""},
        MessageCase{"UnknownVerb", "PINVELO-REQUEST 1 destroy-all 0 -\n", false, RemoteCommand::None, 0, ""},
        MessageCase{"OtherVersion", "PINVELO-REQUEST 2 show 0 -\n", false, RemoteCommand::None, 0, ""},
        MessageCase{"NotOurs", "GET / HTTP/1.0\n", false, RemoteCommand::None, 0, ""},
        MessageCase{"SignedTime", "PINVELO-REQUEST 1 show -1 -\n", false, RemoteCommand::None, 0, ""},
        MessageCase{"TimeWithLeadingZero", "PINVELO-REQUEST 1 show 007 -\n", false, RemoteCommand::None, 0, ""},
        MessageCase{"TimeTooLarge", "PINVELO-REQUEST 1 show 4294967296 -\n", false, RemoteCommand::None, 0, ""},
        MessageCase{"ControlInId", QByteArray("PINVELO-REQUEST 1 show 0 a\x01z\n"), false, RemoteCommand::None, 0, ""},
        MessageCase{"NulInside", QByteArray("PINVELO-REQUEST 1 show 0 -\0\n", 28), false, RemoteCommand::None, 0, ""},
        MessageCase{"Oversized", "PINVELO-REQUEST 1 show 0 " + QByteArray(600, 'x') + "\n", false,
                    RemoteCommand::None, 0, ""}),
    [](const ::testing::TestParamInfo<MessageCase> &info) { return std::string(info.param.name); });

TEST(RequestMessageText, WhatIsSentIsWhatIsRead)
{
    for (RemoteCommand command : {RemoteCommand::NewNote, RemoteCommand::Show, RemoteCommand::Quit}) {
        const RemoteRequest sent{command, "xfce4-launcher-5-host_TIME99", 12345};
        const std::optional<RemoteRequest> read = RequestMessage::decode(RequestMessage::encode(sent));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->command, command);
        EXPECT_EQ(read->startupId, sent.startupId);
        EXPECT_EQ(read->userTime, sent.userTime);
    }
    // A startup id we could not pass on safely is left out, not the request.
    const QByteArray withSpace = RequestMessage::encode({RemoteCommand::Show, "two words", 0});
    ASSERT_TRUE(RequestMessage::decode(withSpace));
    EXPECT_TRUE(RequestMessage::decode(withSpace)->startupId.isEmpty());
    EXPECT_TRUE(RequestMessage::encode({RemoteCommand::None, "", 0}).isEmpty());
}

} // namespace
