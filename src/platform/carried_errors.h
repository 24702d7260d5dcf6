// Errors the program deliberately goes on after, each left as a trace. This is the one place the
// error model of the whole program is written down:
//   - an error is handled where it can be (a message, a score of 0, a fallback), passed up to
//     the caller (RunError, thrown), or, where the run must go on past it, carried on past;
//   - what is carried on past is recorded here, in the debug category "nvscore.carried": the
//     place in the source (file, line, function) and the error (its number and text);
//   - the logs the program must write (NVScore.log, pinglog.log, rubrixlog.dat, sReturn.Log) stay
//     as they are: this category adds to them, for the people who maintain the program;
//   - an end of the program from deep inside (ProgramExit, run/program_exit.h) is never carried
//     on past: attempt() and carryOn() let everything but RunError and std::exception through.
// The category is off by default. It is switched on by the environment
//   QT_LOGGING_RULES="nvscore.carried.debug=true"
// or by the setting Debug/CarriedErrors=true in nvscore.ini (applyCarriedErrorSetting), and it
// writes through Qt's message handler (standard error unless one is installed).
#pragma once
#include "platform/source_place.h"
#include <QLoggingCategory>
#include <QString>
#include <exception>
#include <functional>

namespace nv {

class RunError;

Q_DECLARE_LOGGING_CATEGORY(lcCarried)

// Records one error carried on past: where (the place that decided to go on) and what.
void noteCarriedOn(const SourcePlace& where, const QString& what);
// The same for the error being handled: a RunError's number and description, an
// std::exception's text. Call it inside a catch block.
void noteCarriedOn(const SourcePlace& where, const RunError& error);
void noteCarriedOn(const SourcePlace& where, const std::exception& error);

// Runs step; a RunError or std::exception it raises is recorded with the caller's place and
// dropped (false). Anything else passes through: a ProgramExit still ends the program.
bool carryOn(const std::function<void()>& step, SourcePlace where = SourcePlace::current());

// Switches the category on when the setting Debug/CarriedErrors is "true" (case ignored). The
// environment's QT_LOGGING_RULES still has the last word.
void applyCarriedErrorSetting();

} // namespace nv
