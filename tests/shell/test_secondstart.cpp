// A second start asked for a request hands it to the running copy and ends
// with the status a script or a launcher reads.
#include "platform/requestchannel.h"
#include "platform/scriptedplatform.h"
#include "shell/programplace.h"
#include "shell/secondstart.h"

#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <unistd.h>

namespace {

struct HandOverCase {
    const char *name;
    RemoteCommand command;
    const char *runningCopyReply; // null: no copy runs
    std::optional<int> status;
};

class SecondStartTable : public ::testing::TestWithParam<HandOverCase> {};

TEST_P(SecondStartTable, EndsWithTheStatusOfWhatHappened)
{
    const HandOverCase &c = GetParam();
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QString folder = RequestChannel::privateFolder(runtime.path(), QDir::tempPath(), ::geteuid());
    const QString path = RequestChannel::socketPath(folder, runtime.path() + QStringLiteral("/notes"));
    QList<QByteArray> received;
    RequestServer copy(RequestMessage::kMaxBytes, [&](const QByteArray &message) {
        received.append(message);
        return QByteArray(c.runningCopyReply);
    });
    copy.setComplaintSink([](const QString &) {});
    if (c.runningCopyReply) {
        ASSERT_TRUE(copy.listen(path));
    }
    ScriptedPlatform platform(runtime.path());
    const RemoteRequest request{c.command, "launch-7_TIME70", 0};
    // The second start waits for its answer; the running copy answers from
    // its events, here.
    std::atomic<bool> finished{false};
    std::optional<int> status;
    std::thread second([&] {
        status = handOverRequest(request, platform, path, QStringLiteral("pinvelo"));
        finished = true;
    });
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (finished)
            loop.quit();
    });
    tick.start(5);
    loop.exec();
    second.join();
    EXPECT_EQ(status, c.status);
    if (c.runningCopyReply) {
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(received.first(), RequestMessage::encode(request)) << "the launch's context goes along";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, SecondStartTable,
    ::testing::Values(HandOverCase{"DoneByTheRunningCopy", RemoteCommand::NewNote, "DONE\n", 0},
                      HandOverCase{"ShowDone", RemoteCommand::Show, "DONE\n", 0},
                      // The copy asked to quit ends before it can answer.
                      HandOverCase{"QuitEndsTheCopy", RemoteCommand::Quit, "", 0},
                      HandOverCase{"AnAnswerThatIsNotDone", RemoteCommand::Show, "NO\n", 1},
                      HandOverCase{"ClosedWithoutAnswer", RemoteCommand::NewNote, "", 1},
                      // No copy: this one starts and does it itself.
                      HandOverCase{"NewNoteStartsTheProgram", RemoteCommand::NewNote, nullptr, std::nullopt},
                      HandOverCase{"ShowStartsTheProgram", RemoteCommand::Show, nullptr, std::nullopt},
                      HandOverCase{"QuitWithNothingToQuit", RemoteCommand::Quit, nullptr, 0}),
    [](const ::testing::TestParamInfo<HandOverCase> &info) { return std::string(info.param.name); });

} // namespace
