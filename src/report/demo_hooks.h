// What the report layer asks of the demonstrations: whether a question has a demonstration (the
// report's "操作演示" is enabled with it), playing it, and running the multimedia explanation of
// the theory review window ("修改" and its twin button). The demonstrations are wired in by the
// program; a hook left empty means "no demonstration" and does nothing.
#pragma once
#include <QString>
#include <functional>

namespace nv {

struct DemoHooks {
    std::function<bool(int questionNo)> demoExists;
    std::function<void(int questionNo)> playDemo;
    std::function<void(const QString& mediaName)> runMultimedia;

    bool exists(int questionNo) const { return demoExists && demoExists(questionNo); }
    void play(int questionNo) const
    {
        if (playDemo)
            playDemo(questionNo);
    }
    void runMedia(const QString& mediaName) const
    {
        if (runMultimedia)
            runMultimedia(mediaName);
    }
};

} // namespace nv
