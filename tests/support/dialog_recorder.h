// Sees and answers every modal box while it lives: records each request and answers from a queue.
//
// With nothing queued it answers as a user pressing Enter would: a message box with its default button
// (OK, else Yes, else the first), an input query with OK and the value unchanged (InputQuery returns true).
#pragma once

#include "platform/app/dialogs.h"

#include <QString>

#include <deque>
#include <vector>

class DialogRecorder
{
public:
    // Installs itself as the responder; the destructor puts back whatever was installed before.
    DialogRecorder();
    ~DialogRecorder();
    DialogRecorder(const DialogRecorder&) = delete;
    DialogRecorder& operator=(const DialogRecorder&) = delete;

    // Answers the next box with modalResult. For an input query answered with mrOk, a non-null inputValue
    // becomes the returned value; a null one (the default) leaves the value unchanged.
    void QueueAnswer(int modalResult, QString inputValue = {});

    const std::vector<pf::TDialogRequest>& Requests() const { return requests_; }
    // The latest request; an empty request when none was made.
    const pf::TDialogRequest& Last() const;
    int Count() const { return static_cast<int>(requests_.size()); }

private:
    struct Answer
    {
        int result;
        QString value;
    };

    int Respond(const pf::TDialogRequest& request, QString* inputValue);

    pf::TDialogResponder previous_;
    std::deque<Answer> answers_;
    std::vector<pf::TDialogRequest> requests_;
};
