// The exam-client link run beside the window thread: serving the clipboard takes up to 5 seconds
// when no client fetches the text (no exam client at all, for one), and the program's windows keep
// being painted and answering meanwhile.
#pragma once
#include "grading/hand_in.h"

namespace nv {

// A sender that runs the given one on a thread of its own and lets window events run until it is
// done; it returns when the text was delivered or served out.
ExamClientSender WithoutFreezing(ExamClientSender send);

} // namespace nv
