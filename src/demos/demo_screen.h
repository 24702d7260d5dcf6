// The look-up's boxes as message boxes and its player as the FrmPlayFlash window.
#pragma once
#include "demos/demo_lookup.h"

class QWidget;

namespace nv {

class WidgetDemoScreen : public DemoScreen {
public:
    // ksPath: the student's folder, for "%user%" in the question text.
    WidgetDemoScreen(QString ksPath, QWidget* owner = nullptr)
        : ksPath_(std::move(ksPath)), owner_(owner)
    {}
    void errorBox(const QString& text, const QString& title) override;
    void informationBox(const QString& text, const QString& title) override;
    void play(const QString& moviePath, const QString& questionTitle) override;

private:
    QString ksPath_;
    QWidget* owner_;
};

} // namespace nv
