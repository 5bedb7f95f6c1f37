/*
 * Installs one responder that stores each request before answering it, so a test can inspect a box
 * after the code under test has moved on, and takes queued answers oldest first.
 */
#include "support/dialog_recorder.h"

DialogRecorder::DialogRecorder() : previous_(pf::CurrentDialogResponder())
{
    pf::SetDialogResponder([this](const pf::TDialogRequest& r, QString* value) { return Respond(r, value); });
}

DialogRecorder::~DialogRecorder()
{
    pf::SetDialogResponder(previous_);
}

void DialogRecorder::QueueAnswer(int modalResult, QString inputValue)
{
    answers_.push_back({modalResult, std::move(inputValue)});
}

const pf::TDialogRequest& DialogRecorder::Last() const
{
    static const pf::TDialogRequest none;
    return requests_.empty() ? none : requests_.back();
}

int DialogRecorder::Respond(const pf::TDialogRequest& request, QString* inputValue)
{
    requests_.push_back(request);
    const bool input = request.kind == pf::TDialogRequest::Kind::InputQuery;
    if (answers_.empty()) return input ? pf::mrOk : pf::ModalResultOf(pf::DefaultButton(request.buttons));
    // An answer is used up by whichever box comes next, so a value queued for an input query is
    // dropped if a message box gets there first.
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    if (input && inputValue && answer.result == pf::mrOk && !answer.value.isNull())
        *inputValue = answer.value;
    return answer.result;
}
