// The boxes the score service puts in front of the student. The controllers take this interface,
// so tests answer without a modal loop; QtServiceDialogs is the desktop's answer.
#pragma once
#include <QString>

class QWidget;

namespace nv {

class ServiceDialogs {
public:
    virtual ~ServiceDialogs() = default;
    // A box with an OK button; an empty title gives the program's own title.
    virtual void inform(const QString& title, const QString& text) = 0;
    // A box with Retry and Cancel; true for Retry.
    virtual bool retryOrCancel(const QString& title, const QString& text) = 0;
};

class QtServiceDialogs : public ServiceDialogs {
public:
    explicit QtServiceDialogs(QWidget* owner = nullptr) : owner_(owner) {}
    void setOwner(QWidget* owner) { owner_ = owner; }
    void inform(const QString& title, const QString& text) override;
    bool retryOrCancel(const QString& title, const QString& text) override;

private:
    QWidget* owner_;
};

} // namespace nv
