// A FIFO in the student folder (mkfifo KS/PIPE.TXT) where the file functions expect a file: each
// is refused at once with error 75 instead of waiting for ever for the other end.
#include "platform/file_system.h"
#include "platform/run_error.h"
#include "platform/text_file.h"
#include "temp_program_folder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace nv;

namespace {

// Pairs a case name with the call under test, which receives the FIFO and an ordinary file, both
// in backslashed form.
struct FifoCase {
    const char* name;
    std::function<void(const QString& fifo, const QString& file)> act;
};

// Lets GoogleTest print a failing parameter by its name instead of dumping the std::function.
void PrintTo(const FifoCase& c, std::ostream* os) { *os << c.name; }

class FifoTest : public testing::TestWithParam<FifoCase> {};

TEST_P(FifoTest, IsRefusedWithoutWaiting)
{
    QTemporaryDir dir;
    const QString fifo = dir.path() + "/PIPE.TXT";
    // The FIFO is made with the slash path straight through POSIX, while the code under test only
    // ever sees the backslashed spelling built below.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    test::makeFile(dir.path() + "/file.txt", "abc");
    const QString fifoText = test::backslashed(dir.path()) + "\\PIPE.TXT";
    const QString fileText = test::backslashed(dir.path()) + "\\file.txt";

    // Runs the call on its own thread so that a blocking open cannot hang the test; the lambda
    // yields the RunError number, or 0 when nothing is thrown.
    auto done = std::async(std::launch::async, [&]() -> int {
        try {
            GetParam().act(fifoText, fileText);
        } catch (const RunError& e) {
            return e.number();
        }
        return 0;
    });
    if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Opening both ends releases the waiting call, so the test ends.
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
        // The descriptor stays open until the worker has returned, so the released call can finish
        // before the test fails.
        done.wait();
        ::close(fd);
        FAIL() << "waited on the FIFO";
    }
    // A result of 0 means the call went through without throwing.
    EXPECT_EQ(done.get(), 75);
}

// The name generator turns each case into a test name such as
// Table/FifoTest.IsRefusedWithoutWaiting/CopyFrom; CopyFrom copies into file.txt2.
INSTANTIATE_TEST_SUITE_P(
    Table, FifoTest,
    testing::Values(
        FifoCase{"CopyFrom",
                 [](const QString& f, const QString& file) { copyFile(f, file + "2"); }},
        FifoCase{"CopyOnto", [](const QString& f, const QString& file) { copyFile(file, f); }},
        FifoCase{"WriteLinesOnto",
                 [](const QString& f, const QString&) { writeLines(f, {"abc"}); }},
        FifoCase{"AppendLineOnto", [](const QString& f, const QString&) { appendLine(f, "abc"); }},
        FifoCase{"WriteBytesOnto", [](const QString& f, const QString&) { writeBytes(f, "abc"); }},
        FifoCase{"ReadLines", [](const QString& f, const QString&) { readLines(f); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
